// render-clip: draws one clip class of the asset library to a PNG, as the app draws it.
// Usage: render-clip CLASS OUT.png [--frame N] [--lang fr|en|ar|lb] [--scale S]
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "platform/ClipPicture.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// Shows every four-frame child (a language clip) on the language's frame.
void ShowLanguage(Clip* clip, int frame) {
    for (Clip* c : clip->ChildClips()) {
        if (c->TotalFrames() == 4) c->ShowFrame(frame);
        ShowLanguage(c, frame);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: render-clip CLASS OUT.png [--frame N] [--lang fr|en|ar|lb] [--scale S]\n");
        return 2;
    }
    AssetLibrary library;
    for (const QString& e : library.Errors()) std::fprintf(stderr, "%s\n", qPrintable(e));
    if (!library.HasClass(args[1])) {
        std::fprintf(stderr, "no class %s\n", qPrintable(args[1]));
        return 2;
    }
    auto* clip = new Clip(library, args[1]);
    double scale = 1;
    for (int i = 3; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--frame")) clip->ShowFrame(args[i + 1].toInt());
        else if (args[i] == QLatin1String("--scale")) scale = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--lang")) {
            const int frame = QStringList{"fr", "en", "ar", "lb"}.indexOf(args[i + 1]) + 1;
            if (clip->TotalFrames() == 4) clip->ShowFrame(frame);
            ShowLanguage(clip, frame);
        }
    }
    // The clip is drawn at the given scale on a grey ground, its box starting at the picture's corner.
    const QRectF box = clip->Bounds(clip);
    auto* holder = new Clip(QStringLiteral("Holder"));
    holder->AddChild(clip);
    clip->SetScale(scale);
    clip->SetPosition(-box.x() * scale, -box.y() * scale);
    const QSize size = (box.size() * scale).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 200, 200));
    QPainter p(&image);
    p.drawImage(0, 0, PictureOf(*holder, size));
    p.end();
    const bool saved = image.save(args[2], "PNG");
    delete holder;
    return saved ? 0 : 1;
}
