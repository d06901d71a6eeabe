#include "DrawingPage.h"

#include "OrientationFit.h"
#include "PlannerEntry.h"
#include "SaveToPlanner2.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/BitmapClip.h"
#include "platform/BitmapView.h"
#include "platform/Camera.h"
#include "platform/ClipPicture.h"
#include "platform/FilledRect.h"
#include "platform/Gallery.h"
#include "platform/ImageCodec.h"
#include "platform/MappedPixels.h"
#include "platform/PackedImage.h"
#include "platform/TextField.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/Tweener.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The drawing last stored or read, packed, with the bytes it was stored as. A visit that reads
// those very bytes unpacks it, where decoding the PNG was the longest part of coming in.
struct LastStoredDrawing {
    QByteArray png;
    PackedImage board;
};

LastStoredDrawing& LastStored() {
    static LastStoredDrawing last;
    return last;
}

constexpr double kDropletVolume = 0.3;
constexpr double kPaperVolume = 0.1;
constexpr double kShutterVolume = 0.1;
constexpr double kPhotoFadeSeconds = 0.5;
constexpr double kSelectedToolOpacity = 0.3;
constexpr double kVeilOpacity = 0.5;
constexpr double kVeilFadeSeconds = 0.5;
constexpr double kPageCentreX = 512;
constexpr double kPageCentreY = 384;
constexpr QSizeF kPageSize(1024, 768);
// The window's corner radius, as the art of Mask draws it.
constexpr double kMaskRadius = 18;

struct Colour {
    const char* button;
    const char* tick;
    const char* brush;
};
// In the order of the page's colour handlers.
constexpr std::array<Colour, 9> kColours = {{{"black", "blacktick", "Cursor"},
                                             {"purple", "purpletick", "Cursor2"},
                                             {"orange", "orangetick", "Cursor3"},
                                             {"green", "greentick", "Cursor4"},
                                             {"blue", "bluetick", "Cursor5"},
                                             {"red", "redtick", "Cursor6"},
                                             {"white", "whitetick", "Cursor7"},
                                             {"yellow", "yellowtick", "Cursor8"},
                                             {"pink", "pinktick", "Cursor9"}}};
constexpr std::array<void (DrawingPage::*)(), 9> kColourHandlers = {
    &DrawingPage::CursorBlack, &DrawingPage::CursorPurple, &DrawingPage::CursorOrange,
    &DrawingPage::CursorGreen, &DrawingPage::CursorBlue,   &DrawingPage::CursorRed,
    &DrawingPage::CursorWhite, &DrawingPage::CursorYellow, &DrawingPage::CursorPink};

// The controls that take no input while a stroke is drawn: all but black, camera and back.
constexpr std::array<const char*, 15> kStrokeControls = {"save",  "clear", "eraser", "purple",    "orange",
                                                         "green", "blue",  "red",    "white",     "yellow",
                                                         "pink",  "pen",   "importpic", "planer", "undo"};
// Brought to the top at set-up, in this order, above the board's display.
constexpr std::array<const char*, 10> kOnTop = {"frame", "eraser", "pen", "clear", "save",
                                                "importpic", "planer", "back", "camera", "undo"};

QPointF Truncated(QPointF p) { return QPointF(std::trunc(p.x()), std::trunc(p.y())); }

}  // namespace

DrawingPage::DrawingPage(Services& services) : Page(services, QStringLiteral("DrawingPage")) {}

std::vector<QPointF> DrawingPage::StrokeStamps(QPointF last, QPointF next) {
    const QPointF step = next - last;
    const double d = std::hypot(step.x(), step.y());
    const int n = int(std::ceil(std::max(d / kStampSpacing, double(kMinStamps))));
    std::vector<QPointF> points;
    points.reserve(size_t(n));
    for (int i = 0; i < n; ++i) points.push_back(last + step * (double(i) / n));
    return points;
}

void DrawingPage::Initialize() {
    // 1. Sounds.
    camerasound = Sound(services_.sound, QStringLiteral("CameraSound"));
    un_droplet = Sound(services_.sound, QStringLiteral("UN_Droplet"));
    papersound = Sound(services_.sound, QStringLiteral("PaperSound"));
    papersound.Play(kPaperVolume);

    // 2. The pen, the way back, the black brush.
    erasermode = false;
    if (Clip* back = Child(QStringLiteral("back")))
        back->SetHandler(PointerType::Tap, [this](PointerEvent&) { GoBack(); });
    SetBrush(QString::fromLatin1(kColours[0].brush));

    // 3. The veil, which stops every press that lands on it, and the clear dialog.
    backgroundsprite = new FilledRect(kPageSize, Qt::black);
    backgroundsprite->SetName(QStringLiteral("backgroundsprite"));
    backgroundsprite->setParent(this);
    backgroundsprite->SetHandler(PointerType::Press, [](PointerEvent& e) { e.StopPropagation(); });
    eraserdialog = new Clip(services_.assets, QStringLiteral("EraseDialog"));
    eraserdialog->SetName(QStringLiteral("eraserdialog"));
    eraserdialog->setParent(this);
    if (Clip* yes = eraserdialog->Child(QStringLiteral("yes")))
        yes->SetHandler(PointerType::Tap, [this](PointerEvent&) { YesPressed(); });
    if (Clip* no = eraserdialog->Child(QStringLiteral("no")))
        no->SetHandler(PointerType::Tap, [this](PointerEvent&) { NoPressed(); });

    // 4. Presses reach the pad through the frame.
    if (Clip* frame = Child(QStringLiteral("frame"))) frame->SetMouseEnabled(false);
    undoflag = false;

    // 5. The board, its undo buffer and its display through the mask.
    const Clip* pad = Child(QStringLiteral("pad"));
    const QRectF padBox = pad ? pad->Bounds() : QRectF();
    const QSize size(std::max(1, int(padBox.width())), std::max(1, int(padBox.height())));
    // Unpremultiplied, so the stored drawing keeps every pixel's colour and alpha exactly.
    // Both clear, their memory not handed over yet: a stored drawing of the board's size becomes
    // the board itself, and the undo buffer is replaced whole at the first press.
    const auto pages = MappedPixels::Pages::ByParts;
    boardbitmapdata = MappedPixels::ClearImage(size, QImage::Format_ARGB32, nullptr, pages);
    boardbitmapdatabuffer = MappedPixels::ClearImage(size, QImage::Format_ARGB32, nullptr, pages);
    boardbitmap = new BitmapView(&boardbitmapdata);
    boardbitmap->SetName(QStringLiteral("boardbitmap"));
    boardbitmap->SetMouseEnabled(false);
    boardbitmap->SetAlpha(kBoardOpacity);
    boardbitmap->SetPosition(BoardOrigin().x(), BoardOrigin().y());
    if (Clip* mask = Child(QStringLiteral("mymask"))) {
        // The mask is a window, not a picture of its own.
        mask->SetVisible(false);
        QPainterPath window;
        window.addRoundedRect(mask->Bounds().translated(-BoardOrigin()), kMaskRadius, kMaskRadius);
        boardbitmap->SetWindow(window);
    }
    AddChild(boardbitmap);

    // 6. The stored drawing, decoded now, so nothing drawn or stored can come before it.
    DrawStoredDrawing();
    // A board that is not the stored drawing itself has its memory handed over all at once,
    // rather than faulted in page by page as strokes fill it.
    if (storedKey_ == 0) MappedPixels::Populate(boardbitmapdata.bits(), size_t(boardbitmapdata.sizeInBytes()));

    // 7. The pad and the tools.
    ListenForPress();
    const std::array<std::pair<const char*, void (DrawingPage::*)()>, 8> wired = {{{"save", &DrawingPage::TakePhoto},
                                                                                  {"importpic", &DrawingPage::ImportPicture},
                                                                                  {"camera", &DrawingPage::ImportPictureFromCamera},
                                                                                  {"planer", &DrawingPage::SaveToPlaner},
                                                                                  {"eraser", &DrawingPage::EraserMode},
                                                                                  {"pen", &DrawingPage::PenMode},
                                                                                  {"clear", &DrawingPage::ErasePicture},
                                                                                  {"undo", &DrawingPage::UndoStep}}};
    for (const auto& [name, handler] : wired)
        if (Clip* c = Child(QString::fromLatin1(name)))
            c->SetHandler(PointerType::Tap, [this, handler = handler](PointerEvent&) { (this->*handler)(); });

    // 8. The pen looks selected.
    if (Clip* pen = Child(QStringLiteral("pen"))) pen->SetAlpha(kSelectedToolOpacity);
    if (Clip* tick = Child(QStringLiteral("erasertick"))) tick->SetVisible(false);

    // 9. Stacking.
    AddChild(boardbitmap);
    for (const char* name : kOnTop)
        if (Clip* c = Child(QString::fromLatin1(name))) AddChild(c);

    // 10, 11. The colours, black ticked; the save-to-planner dialog, in the display language.
    savetoplaner = new SaveToPlanner2(services_);
    savetoplaner->SetName(QStringLiteral("savetoplaner"));
    savetoplaner->setParent(this);
    savetoplaner->ShowLanguage(services_.address.Parameter(QStringLiteral("language")));
    if (Clip* yes = savetoplaner->Child(QStringLiteral("yes")))
        yes->SetHandler(PointerType::Tap, [this](PointerEvent&) { YesToSave(); });
    if (Clip* no = savetoplaner->Child(QStringLiteral("no")))
        no->SetHandler(PointerType::Tap, [this](PointerEvent&) { NoToSave(); });
    for (size_t i = 0; i < kColours.size(); ++i) {
        if (Clip* button = Child(QString::fromLatin1(kColours[i].button)))
            button->SetHandler(PointerType::Tap, [this, h = kColourHandlers[i]](PointerEvent&) { (this->*h)(); });
        if (Clip* tick = Child(QString::fromLatin1(kColours[i].tick))) tick->SetVisible(i == 0);
    }
}

QPointF DrawingPage::BoardOrigin() const {
    const Clip* pad = Child(QStringLiteral("pad"));
    return pad ? pad->Bounds().topLeft() : QPointF();
}

QPointF DrawingPage::BoardPosition(QPointF stagePos) const { return mapFromScene(stagePos) - BoardOrigin(); }

void DrawingPage::DrawStoredDrawing() {
    const QString name = QString::fromLatin1(kNotepadImage);
    if (!services_.storage.Exists(name)) return;
    const std::optional<QByteArray> bytes = services_.storage.Read(name);
    storedUnreadable_ = !bytes;
    // Through the guarded decoder, at its own size: a stored picture larger than the board is cut,
    // never scaled.
    QImage stored;
    LastStoredDrawing& last = LastStored();
    if (bytes && !last.png.isEmpty() && *bytes == last.png) stored = last.board.Unpack();
    if (bytes && stored.isNull()) {
        stored = ImageCodec::DecodeNow(PictureSource{QString(), *bytes}).convertToFormat(QImage::Format_ARGB32);
        if (!stored.isNull()) last = {*bytes, PackedImage(stored)};
    }
    if (stored.isNull()) {
        services_.trace.Line(QStringLiteral("image failed to load"));
        return;
    }
    // The board is still empty here, so the stored pixels are taken as they are, alpha included:
    // a drawing of the board's size becomes the board; another is laid from the top-left corner,
    // and what lies beyond the board is cut off.
    if (stored.size() == boardbitmapdata.size() && stored.format() == boardbitmapdata.format()) {
        boardbitmapdata = stored;
    } else {
        const int rows = std::min(stored.height(), boardbitmapdata.height());
        const size_t rowBytes = size_t(std::min(stored.width(), boardbitmapdata.width())) * sizeof(QRgb);
        for (int y = 0; y < rows; ++y) std::memcpy(boardbitmapdata.scanLine(y), stored.constScanLine(y), rowBytes);
    }
    BoardChanged();
    if (stored.size() == boardbitmapdata.size()) storedKey_ = boardbitmapdata.cacheKey();
}

void DrawingPage::BoardChanged(const QRect& rect) {
    if (boardbitmap) boardbitmap->Changed(rect);
}

void DrawingPage::PlayDroplet() const { un_droplet.Play(kDropletVolume); }

// --- tools and colours

void DrawingPage::ShowTool() {
    const std::array<std::pair<const char*, bool>, 2> tools = {{{"pen", !erasermode}, {"eraser", erasermode}}};
    for (const auto& [name, selected] : tools) {
        const QString button = QString::fromLatin1(name);
        if (Clip* c = Child(button)) c->SetAlpha(selected ? kSelectedToolOpacity : 1.0);
        if (Clip* tick = Child(button + QStringLiteral("tick"))) tick->SetVisible(selected);
    }
}

void DrawingPage::PenMode() {
    erasermode = false;
    ShowTool();
    PlayDroplet();
}

void DrawingPage::EraserMode() {
    erasermode = true;
    ShowTool();
    PlayDroplet();
}

void DrawingPage::SetBrush(const QString& className) {
    delete cursor;
    cursor = new Clip(services_.assets, className);
    cursor->SetName(QStringLiteral("cursor"));
    cursor->setParent(this);
    const QRectF box = cursor->Bounds(cursor);
    const QSize size(std::max(1, int(std::ceil(box.right()))), std::max(1, int(std::ceil(box.bottom()))));
    brush_ = PictureOf(*cursor, size);
}

void DrawingPage::SetColour(int index) {
    SetBrush(QString::fromLatin1(kColours[size_t(index)].brush));
    for (size_t i = 0; i < kColours.size(); ++i)
        if (Clip* tick = Child(QString::fromLatin1(kColours[i].tick))) tick->SetVisible(int(i) == index);
    PlayDroplet();
}

// --- strokes

void DrawingPage::ListenForPress() {
    if (Clip* pad = Child(QStringLiteral("pad")))
        pad->SetHandler(PointerType::Press, [this](PointerEvent& e) { MouseDownHandler(e.StagePos()); });
}

void DrawingPage::SetStrokeControlsEnabled(bool on) {
    for (const char* name : kStrokeControls)
        if (Clip* c = Child(QString::fromLatin1(name))) c->SetMouseEnabled(on);
}

void DrawingPage::MouseDownHandler(QPointF stagePos) {
    mousedown = true;
    SetStrokeControlsEnabled(false);
    boardbitmapdatabuffer = boardbitmapdata.copy();
    const QPointF at = BoardPosition(stagePos);
    lastpositionx = at.x();
    lastpositiony = at.y();
    Clip* pad = Child(QStringLiteral("pad"));
    if (!pad) return;
    pad->ClearHandler(PointerType::Press);
    pad->SetHandler(PointerType::Move, [this](PointerEvent& e) { MouseMoveHandler(e.StagePos()); });
    // The finger may lift anywhere, or the grab be lost: both end the stroke.
    if (auto* stage = dynamic_cast<Stage*>(scene()))
        stage->Dispatcher().SetStageHandler(this, PointerType::Release, [this](PointerEvent& e) { MouseUpHandler(e.StagePos()); });
}

void DrawingPage::Stamp(QPainter& p, QPointF at, QRect& changed) const {
    if (erasermode) {
        const QRect square(int(std::floor(at.x())) - kEraserSize / 2, int(std::floor(at.y())) - kEraserSize / 2,
                           kEraserSize, kEraserSize);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(square, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        changed |= square;
        return;
    }
    const QPointF topLeft(at.x() - brush_.width() / 2.0, at.y() - brush_.height() / 2.0);
    const QPoint pixel(int(std::floor(topLeft.x())), int(std::floor(topLeft.y())));
    p.drawImage(pixel, brush_);
    changed |= QRect(pixel, brush_.size());
}

void DrawingPage::MouseMoveHandler(QPointF stagePos) {
    if (!mousedown) return;
    undoflag = true;
    const QPointF next = Truncated(BoardPosition(stagePos));
    QRect changed;
    QPainter p(&boardbitmapdata);
    for (const QPointF& s : StrokeStamps(QPointF(lastpositionx, lastpositiony), next)) Stamp(p, s, changed);
    p.end();
    lastpositionx = next.x();
    lastpositiony = next.y();
    BoardChanged(changed);
}

void DrawingPage::MouseUpHandler(QPointF stagePos) {
    // A page already left hears no more of its stroke.
    if (!mousedown || !scene()) return;
    mousedown = false;
    const QPointF at = Truncated(BoardPosition(stagePos));
    if (at == QPointF(lastpositionx, lastpositiony) && !erasermode) {
        QRect changed;
        QPainter p(&boardbitmapdata);
        Stamp(p, at, changed);
        p.end();
        BoardChanged(changed);
    }
    if (auto* stage = dynamic_cast<Stage*>(scene())) stage->Dispatcher().ClearStageHandler(this, PointerType::Release);
    if (Clip* pad = Child(QStringLiteral("pad"))) pad->ClearHandler(PointerType::Move);
    ListenForPress();
    SetStrokeControlsEnabled(true);
}

// --- undo, clear, back

void DrawingPage::UndoStep() {
    if (!undoflag) return;
    undoflag = false;
    boardbitmapdata = boardbitmapdatabuffer.copy();
    BoardChanged();
}

void DrawingPage::OpenDialog(Clip* dialog, QPointF at) {
    backgroundsprite->SetAlpha(0);
    AddChild(backgroundsprite);
    dialog->SetPosition(at.x(), at.y());
    AddChild(dialog);
    Tweener::KillTweensOf(backgroundsprite);
    Tweener::To(backgroundsprite, Tweener::Property::Alpha, kVeilOpacity, kVeilFadeSeconds);
}

void DrawingPage::CloseDialog(Clip* dialog) {
    if (dialog == savetoplaner && savetoplaner->writetext) savetoplaner->writetext->Unfocus();
    RemoveChild(dialog);
    RemoveChild(backgroundsprite);
}

void DrawingPage::ErasePicture() {
    const QRectF box = eraserdialog->Bounds(eraserdialog);
    OpenDialog(eraserdialog, QPointF(kPageCentreX - box.width() / 2, kPageCentreY - box.height() / 2));
}

void DrawingPage::YesPressed() {
    undoflag = true;
    boardbitmapdatabuffer = boardbitmapdata.copy();
    boardbitmapdata.fill(Qt::transparent);
    BoardChanged();
    CloseDialog(eraserdialog);
}

void DrawingPage::NoPressed() { CloseDialog(eraserdialog); }

void DrawingPage::GoBack() {
    // A drawing that cannot be stored leaves a trace (storage leaves its own) and keeps the file
    // of the last visit; the child still leaves, since the board has no other way out.
    // A stored drawing that could not be read is kept as it is rather than replaced by a board
    // that never showed it.
    // A board left as it was read needs no encoding, the longest part of leaving.
    if (storedUnreadable_) services_.trace.Line(QStringLiteral("kept the stored drawing that could not be read"));
    else if (storedKey_ != 0 && boardbitmapdata.cacheKey() == storedKey_) {}
    else if (const QByteArray png = ImageCodec::EncodePng(boardbitmapdata); !png.isEmpty()) {
        if (services_.storage.Write(QString::fromLatin1(kNotepadImage), png)) LastStored() = {png, PackedImage(boardbitmapdata)};
    }
    else services_.trace.Line(QStringLiteral("could not encode the drawing"));
    services_.address.Set(QStringLiteral("page01b?") + services_.address.QueryString());
}

// --- the snapshot for the gallery

void DrawingPage::TakePhoto() {
    camerasound.Play(kShutterVolume);
    SetAlpha(0);
    Tweener::KillTweensOf(this);
    // Runs to its end also when the page has been left meanwhile: the page as it then stands
    // still goes to the gallery.
    Tweener::To(this, Tweener::Property::Alpha, 1, kPhotoFadeSeconds, [this] { BangBang(); });
    if (Clip* save = Child(QStringLiteral("save"))) save->ClearHandler(PointerType::Tap);
}

void DrawingPage::BangBang() {
    Clip* save = Child(QStringLiteral("save"));
    if (services_.gallery.SupportsAdd()) {
        if (save) save->SetVisible(false);
        services_.gallery.Add(Picture());
        if (save) save->SetVisible(true);
    }
    if (save) save->SetHandler(PointerType::Tap, [this](PointerEvent&) { TakePhoto(); });
}

QImage DrawingPage::Picture() const { return PictureOf(*this, QSize(kPhotoWidth, kPhotoHeight)); }

// --- pictures brought onto the board

void DrawingPage::ImportPicture() {
    Import(services_.gallery.SupportsBrowse(),
           [this](Gallery::Picked picked, Gallery::Canceled canceled) { services_.gallery.Browse(this, picked, canceled); });
}

void DrawingPage::ImportPictureFromCamera() {
    Import(services_.camera.SupportsCapture(),
           [this](Camera::Picked picked, Camera::Canceled canceled) { services_.camera.Capture(this, picked, canceled); });
}

void DrawingPage::Import(bool supported, const std::function<void(Gallery::Picked, Gallery::Canceled)>& pick) {
    // Without the device's picker the library's own picture is placed at once.
    if (!supported) {
        ImageIsReady(PictureOf(Clip(services_.assets, QStringLiteral("RandomImage")), LibraryPictureSize()));
        return;
    }
    pick([this](const PictureSource& source) { imageSelected(source); }, [this] { browseCanceled(); });
}

QSize DrawingPage::LibraryPictureSize() const {
    const Clip picture(services_.assets, QStringLiteral("RandomImage"));
    const QRectF box = picture.Bounds(&picture);
    return QSize(std::max(1, int(box.right())), std::max(1, int(box.bottom())));
}

void DrawingPage::imageSelected(const PictureSource& source) {
    // Decoded no larger than it will be drawn; each picture lands when its own decoding ends.
    services_.images.Decode(
        this, source, OrientationFit::DrawnIn(MaskArea().size()), [this](const QImage& picture) { ImageIsReady(picture); },
        [this] { imageLoadFailed(); });
}

void DrawingPage::imageLoadFailed() { services_.trace.Line(QStringLiteral("image failed to load")); }

void DrawingPage::browseCanceled() { services_.trace.Line(QStringLiteral("browse canceled")); }

QRectF DrawingPage::MaskArea() const {
    const Clip* mask = Child(QStringLiteral("mymask"));
    if (!mask) return QRectF(QPointF(), QSizeF(BoardSize()));
    // Taken relative to the pad, so the picture lands in the window wherever the pad stands.
    return mask->Bounds().translated(-BoardOrigin());
}

QRectF DrawingPage::ImportPlace(QSizeF picture) const {
    const QRectF area = MaskArea();
    return OrientationFit::Place(picture, area.size(), OrientationFit::Align::Centred).translated(area.topLeft());
}

void DrawingPage::ImageIsReady(const QImage& picture) {
    if (picture.isNull()) return;
    const QRectF at = ImportPlace(QSizeF(picture.size()));
    if (at.isEmpty()) return;
    // Over the drawing, which stays; no undo point, and the undo buffer is left alone.
    QPainter p(&boardbitmapdata);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(at, picture);
    p.end();
    BoardChanged(at.toAlignedRect());
}

// --- saving into the planner

void DrawingPage::SaveToPlaner() {
    savetoplaner->Initialize();
    const Clip* back = savetoplaner->Child(QStringLiteral("back"));
    const QSizeF box = back ? back->Bounds().size() : savetoplaner->Bounds(savetoplaner).size();
    OpenDialog(savetoplaner, QPointF(kPageCentreX - box.width() / 2, kPageCentreY - box.height() / 2));
}

void DrawingPage::NoToSave() {
    services_.trace.Line(QStringLiteral("no"));
    CloseDialog(savetoplaner);
}

QImage DrawingPage::EntryPicture(QSize size) const {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const Clip paper(services_.assets, QStringLiteral("Paper"));
    p.drawImage(QPointF(), PictureOf(paper, size));
    // The whole board with its own alpha: the display's 0.9 is not the drawing's.
    OrientationFit::Draw(p, boardbitmapdata, QRectF(QPointF(), QSizeF(size)), OrientationFit::Align::TopCentred);
    p.end();
    return picture;
}

void DrawingPage::YesToSave() {
    const int d = savetoplaner->ReturnSelectedDay();
    const int m = savetoplaner->ReturnSelectedMonth();
    const QString text = savetoplaner->ReturnText();
    const std::optional<PlannerDay> day = PlannerDay::Of(m, d);
    if (!day) {
        services_.trace.Line(QStringLiteral("you need to select a valid day, month"));
        return;
    }
    PlayDroplet();
    // A panel made for the save alone and never shown: its picture and note make the thumbnail.
    Clip dialog(services_.assets, QStringLiteral("ItemDialog"));
    Clip* panel = dialog.Child(QStringLiteral("itemdialog"));
    const Clip* blue = panel ? panel->Child(QStringLiteral("blue")) : nullptr;
    const QSizeF blueSize = blue ? blue->OwnBounds().size() : QSizeF();
    const QImage picture = EntryPicture(PlannerEntry::PictureSize(blueSize));
    if (panel) {
        if (const Clip* art = panel->Child(QStringLiteral("writetext")))
            panel->Install(QStringLiteral("writetext"), new TextField(services_.assets, art->ClassName()))->SetText(text);
        if (Clip* holder = panel->Child(QStringLiteral("picture"))) {
            auto* shown = new BitmapClip;
            shown->SetImage(picture);
            holder->AddChild(shown);
        }
    }
    const QImage thumbnail = panel ? PlannerEntry::Thumbnail(*panel, blueSize) : QImage();
    PlannerEntry::Write(services_.storage, *day, picture, thumbnail, text);
    CloseDialog(savetoplaner);
}
