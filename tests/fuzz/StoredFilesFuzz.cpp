// Opens the drawing board and reads a planner entry on stored files from outside: the input is
// the stored drawing and each of the planner entry's files. Aborts unless the board opens, takes
// a stroke and stores a whole drawing on the way back, and the entry reads as a bounded picture
// and the note's text.
#include "FuzzApp.h"
#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/tools/PlannerEntry.h"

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

void Store(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const PlannerDay day = *PlannerDay::Of(3, 7);
    QTemporaryDir folder;
    for (const QString& name : {QStringLiteral("drawingpageimage.png"), PlannerEntry::PictureFile(day),
                                PlannerEntry::ThumbnailFile(day), PlannerEntry::NoteFile(day)})
        Store(folder.path(), name, input);

    Harness::Options options;
    options.storage = folder.path();
    Harness h(options);
    h.Start();
    h.Address().Set(QStringLiteral("notepad?language=english&audio=english"));
    if (h.PageClass() != QLatin1String("DrawingPage")) std::abort();
    h.Advance(50);
    const Clip* pad = h.Find(QStringLiteral("pad"));
    if (!pad) std::abort();
    const QPointF centre = h.CentreOf(pad);
    h.DragStage(centre, centre + QPointF(30, 20));
    h.TapClip(QStringLiteral("back"));
    if (h.PageClass() != QLatin1String("Page01B")) std::abort();
    const auto stored = h.Storage().Read(QStringLiteral("drawingpageimage.png"));
    if (!stored || QImage::fromData(*stored, "PNG").isNull()) std::abort();

    const QSizeF area(300, 200);
    const QImage picture = PlannerEntry::ReadPicture(h.Storage(), day, area);
    if (!picture.isNull() && (picture.width() > ImageCodec::kMaxSide || picture.height() > ImageCodec::kMaxSide))
        std::abort();
    if (PlannerEntry::ReadNote(h.Storage(), day) != QString::fromUtf8(input)) std::abort();
    return 0;
}
