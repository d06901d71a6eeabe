// Decodes a picture file from outside through the guarded decoder, from memory and from a file,
// at its natural size and drawn smaller. Aborts when a decoded bitmap is empty, exceeds the
// decoder's limits or is larger than it was asked to be drawn.
#include "FuzzApp.h"
#include "platform/ImageCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

namespace {

// A drawn size that records what the decoder asked it about.
struct Asked {
    QSize natural;
    QSize wanted;
};

ImageCodec::DrawnSize Recording(Asked& asked, QSize (*drawn)(QSize)) {
    return [&asked, drawn](QSize natural) {
        asked.natural = natural;
        asked.wanted = drawn(natural);
        return asked.wanted;
    };
}

QSize Half(QSize natural) { return natural / 2; }
// A planner-sized box, whatever the picture.
QSize Box(QSize) { return {40, 30}; }

void Check(const QImage& image, const Asked* asked) {
    if (image.isNull()) return;
    if (image.width() <= 0 || image.height() <= 0) std::abort();
    if (image.width() > ImageCodec::kMaxSide || image.height() > ImageCodec::kMaxSide) std::abort();
    if (qint64(image.width()) * image.height() > ImageCodec::kMaxPixels) std::abort();
    if (!asked) return;
    // Never larger than its natural size, and no larger than drawn when drawn smaller.
    const QSize limit = asked->wanted.width() < asked->natural.width() && asked->wanted.height() < asked->natural.height() &&
                                !asked->wanted.isEmpty()
                            ? asked->wanted
                            : asked->natural;
    if (image.width() > limit.width() || image.height() > limit.height()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(ImageCodec::DecodeNow(PictureSource{{}, bytes}), nullptr);
    for (QSize (*drawn)(QSize) : {&Half, &Box}) {
        Asked asked;
        Check(ImageCodec::DecodeNow(PictureSource{{}, bytes}, Recording(asked, drawn)), &asked);
    }
    // The same from a file, as a picture picked in the gallery is read.
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("picked"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    file.close();
    Asked asked;
    Check(ImageCodec::DecodeNow(PictureSource{path, {}}, Recording(asked, &Half)), &asked);
    return 0;
}
