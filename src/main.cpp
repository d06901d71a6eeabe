#include "app/AppRoot.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/DeviceClock.h"
#include "platform/FolderGallery.h"
#include "platform/ImageCodec.h"
#include "platform/LoadedMedia.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Trace.h"
#include "routes/RouteTable.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Pictures and frame drawings are large blocks, made and freed as pages come and go. Given
// memory of their own, each goes back to the system when freed; by default the allocator raises
// that threshold after the first such free and keeps later ones in its heap, which then grows
// with every tour and never shrinks.
constexpr int kOwnMappingBytes = 256 * 1024;
// The threads that render a page's pictures ahead share the main thread's heap: by default each
// thread gets a heap of its own, which keeps what the thread freed and grows over tours.
constexpr int kHeaps = 1;

void KeepLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepLargeBlocksApart();
    // The library is read on a thread of its own while the application connects to the screen.
    AssetLibrary assets;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DayTiles"));
    QApplication::setOrganizationName(QStringLiteral("DayTiles"));

    StderrTrace trace;
    AddressStore address;
    SystemClock clock;
    AppStorage storage(AppStorage::DefaultFolder(), trace);
    LoadedMedia media(QApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(LoadedMedia::kModuleName));
    // A desktop window opens at a tablet's landscape size, or smaller when the desktop is
    // smaller, and may be resized.
    QSize size(1280, 800);
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
        size = size.boundedTo(desktop->availableGeometry().size());
    ViewScreen screen{QSizeF(size)};
    SystemRandom random;
    FolderGallery gallery(FolderGallery::DefaultFolder(), clock, trace);
    QtImageCodec images;
    Services services{assets, address, clock, storage, media.Sound(), screen, trace, random, gallery, images, media.Cameras()};

    Stage stage;
    AppRoot root(services, RouteTable());
    stage.SetRoot(&root);
    StageView view(stage, screen);
    view.setWindowTitle(QStringLiteral("DayTiles"));
    view.resize(size);
    view.show();
    media.LoadAfterFirstPaint(view.viewport());
    // A geometry given on the command line is the window's from the start, but the view hears
    // of it only once the window system confirms it: the first page is laid out, and its
    // pictures are rendered ahead, at the size it is shown at.
    if (const QWindow* window = view.windowHandle(); window && window->geometry().size() != view.size())
        view.resize(window->geometry().size());
    for (const QString& e : assets.Errors()) trace.Line(e);
    root.StartNow();
    const int status = app.exec();
    assets.StopRenderingAhead();
    return status;
}
