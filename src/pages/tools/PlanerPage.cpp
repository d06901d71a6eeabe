/*
 * Runs the month board and the day editor on one page. LoadMonth rebuilds the board from storage,
 * a cell tap goes through AddToDay to InitializeItemAdder, and a finished save or delete closes
 * the editor and loads the month again. The shared currentmonth and currentday name the entry that
 * opening, saving and deleting work on. Picked pictures come back through callbacks, from
 * StartPick by way of imageSelected to ImageIsReady, and carry the number of the editor opening
 * they belong to. Initialize has to run before the editor is used, as it makes the delete question
 * and the bitmap the editor paints into.
 */
#include "PlanerPage.h"

#include "OrientationFit.h"
#include "PlannerEntry.h"
#include "pages/board/DayRecord.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/BitmapClip.h"
#include "platform/Camera.h"
#include "platform/ClipPicture.h"
#include "platform/DeviceClock.h"
#include "platform/FilledRect.h"
#include "platform/Gallery.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "platform/Tweener.h"

#include <QPainter>

const QString PlanerPage::kPlaceholder = QStringLiteral("Write your text here");

namespace {

constexpr int kMonths = 12;
constexpr double kDropletVolume = 0.3;
// The editor's veil over the board.
constexpr double kBackLayerAlpha = 0.5;
constexpr double kBackLayerSeconds = 0.5;
// The delete question's veil: the whole design page, invisible, taking every press.
constexpr QSizeF kPageSize(1024, 768);
constexpr QPointF kPageCentre(512, 384);
// The map's frames, by season name.
constexpr std::array<const char*, 4> kMapFrames = {"spring", "summer", "fall", "winter"};

// A missing parent gives a missing child, so lookups can be chained with one null check at the
// end.
Clip* Named(const Clip* parent, const QString& name) { return parent ? parent->Child(name) : nullptr; }

}  // namespace

// Clips the artwork lacks stay null here, which is why the editor's methods test itemadder,
// itemdialog and writetext before use.
PlanerPage::PlanerPage(Services& services) : Page(services, QStringLiteral("PlanerPage")) {
    itemadder = Child(QStringLiteral("itemadder"));
    itemdialog = Named(itemadder, QStringLiteral("itemdialog"));
    if (Clip* backlayer = Named(itemadder, QStringLiteral("backlayer"))) backlayer->SetVeil(true);
    if (itemdialog) {
        if (const Clip* art = itemdialog->Child(QStringLiteral("writetext")))
            writetext = itemdialog->Install(QStringLiteral("writetext"), new TextField(services.assets, art->ClassName()));
    }
}

PlanerPage::~PlanerPage() {
    // The delete question and its veil belong to the page also while they are off it.
    for (Clip* c : {static_cast<Clip*>(trashdialog), static_cast<Clip*>(backgroundsprite)})
        if (c && !c->parentItem()) delete c;
}

Clip* PlanerPage::Cell(int day) const { return Child(QStringLiteral("s%1").arg(day)); }
Clip* PlanerPage::DayNumber(int day) const { return Child(QStringLiteral("d%1").arg(day)); }

void PlanerPage::Initialize() {
    // What the day editor uses: the gallery and the camera are services; the drop sound.
    un_droplet = Sound(services_.sound, QStringLiteral("UN_Droplet"));
    // Months count from 0 in this table but from 1 in currentmonth, hence the minus one in
    // SpeakAndLoadMonth.
    for (const Language& l : kLanguages)
        for (int m = 0; m < kMonths; ++m)
            monthsounds[l.Index()][size_t(m)] = Sound(services_.sound, DayRecord::MonthNarration(m, l));

    const QString season = services_.address.Parameter(QStringLiteral("season"));
    const Language* language = Language::Find(services_.address.Parameter(QStringLiteral("language")));
    // With an unknown language the titles and day numbers keep their frames and the arrows get no
    // handler here.
    if (language) {
        const int numbers = language->digits == DigitGlyphs::Western ? 1 : 2;
        for (int m = 1; m <= kMonths; ++m)
            if (Clip* title = Child(QStringLiteral("month%1").arg(m))) title->ShowFrame(language->frame);
        for (int d = 1; d <= kDayCells; ++d)
            if (Clip* number = DayNumber(d)) number->ShowFrame(numbers);
        // Right to left, the arrows swap: the one on the left goes forward.
        if (Clip* next = Child(QStringLiteral("next")))
            next->SetHandler(PointerType::Tap, [this, rtl = language->rightToLeft](PointerEvent&) {
                rtl ? Previous() : Next();
            });
        if (Clip* previous = Child(QStringLiteral("previous")))
            previous->SetHandler(PointerType::Tap, [this, rtl = language->rightToLeft](PointerEvent&) {
                rtl ? Next() : Previous();
            });
        if (writetext) writetext->SetRightToLeft(language->rightToLeft);
    }
    if (Clip* map = Child(QStringLiteral("map"))) {
        // "fall" has index 2 and so shows frame 3; a season not in the list leaves the map's frame
        // alone.
        for (size_t i = 0; i < kMapFrames.size(); ++i)
            if (season == QLatin1String(kMapFrames[i])) map->ShowFrame(int(i) + 1);
    }

    itemarray.clear();
    // The delete question and its veil, put on the page only while the question is asked.
    backgroundsprite = new FilledRect(kPageSize, Qt::black);
    backgroundsprite->SetName(QStringLiteral("backgroundsprite"));
    backgroundsprite->SetHandler(PointerType::Press, [](PointerEvent& e) { e.StopPropagation(); });
    trashdialog = new Clip(services_.assets, QStringLiteral("TrashDialog"));
    trashdialog->SetName(QStringLiteral("trashdialog"));
    if (language) trashdialog->ShowFrame(language->frame);
    if (Clip* yes = trashdialog->Child(QStringLiteral("yes")))
        yes->SetHandler(PointerType::Tap, [this](PointerEvent&) { YesPressed(); });
    if (Clip* no = trashdialog->Child(QStringLiteral("no")))
        no->SetHandler(PointerType::Tap, [this](PointerEvent&) { NoPressed(); });

    if (Clip* back = Child(QStringLiteral("back")))
        back->SetHandler(PointerType::Tap, [this](PointerEvent&) { GoBack(); });
    // LoadMonth adds the grid after the day cells, so it must let the pointer through for the
    // cells to get their taps.
    if (Clip* grid = Child(QStringLiteral("grid"))) grid->SetMouseEnabled(false);

    // The picture area: as wide and as high as blue, fully transparent.
    const Clip* blue = Named(itemdialog, QStringLiteral("blue"));
    // Kept for the page's lifetime: decoding a pick, reading a stored picture and drawing all fit
    // to this one size.
    areaSize_ = PlannerEntry::PictureSize(blue ? blue->OwnBounds().size() : QSizeF());
    QImage area(areaSize_, QImage::Format_ARGB32_Premultiplied);
    area.fill(Qt::transparent);
    // The bitmap gets its full-size image now, because ClearPictureArea and DrawPicture only paint
    // into existing pixels and never allocate them.
    if (Clip* holder = Named(itemdialog, QStringLiteral("picture"))) {
        boardbitmap = new BitmapClip;
        boardbitmap->SetName(QStringLiteral("boardbitmap"));
        boardbitmap->SetImage(area);
        holder->AddChild(boardbitmap);
    }
    if (itemadder) itemadder->SetVisible(false);
    SetMonthsToInvisible();

    currentmonth = 1;
    currentday = -1;
    LoadMonth(currentmonth);

    if (itemdialog) {
        // The yes in this table is the editor's save button; the delete question has a yes of its
        // own.
        const std::pair<const char*, void (PlanerPage::*)()> buttons[] = {
            {"fromlibrary", &PlanerPage::ImportPicture}, {"fromcamera", &PlanerPage::ImportPictureFromCamera},
            {"yes", &PlanerPage::SaveInfoToStorage},     {"cancel", &PlanerPage::BackLayerMouseDown},
            {"trash", &PlanerPage::DeleteFromStorage}};
        // The init capture copies the member pointer into the lambda, so the handler does not
        // depend on this local table after Initialize returns.
        for (const auto& [name, handler] : buttons)
            if (Clip* button = itemdialog->Child(QString::fromLatin1(name)))
                button->SetHandler(PointerType::Tap, [this, handler = handler](PointerEvent&) { (this->*handler)(); });
    }
}

void PlanerPage::WireCell(int day, bool on) {
    Clip* cell = Cell(day);
    if (!cell) return;
    // One handler a cell: wiring it again changes nothing.
    if (on) cell->SetHandler(PointerType::Tap, [this, day](PointerEvent&) { AddToDay(day); });
    else cell->ClearHandler(PointerType::Tap);
}

void PlanerPage::SetMonthsToInvisible() {
    for (int m = 1; m <= kMonths; ++m)
        if (Clip* title = Child(QStringLiteral("month%1").arg(m))) title->SetVisible(false);
}

// Rebuilds the board from storage. Besides paging, it runs after a save or a delete, so that the
// thumbnails follow what is stored.
void PlanerPage::LoadMonth(int month) {
    // The year is the device's current one, so February has 29 cells only when this year is a leap
    // year. Cells past the month's length lose their tap handler and their number.
    const int length = DaysInMonth(month, services_.clock.Now().date().year());
    for (int d = 1; d <= kDayCells; ++d) {
        WireCell(d, d <= length);
        if (Clip* number = DayNumber(d)) number->SetVisible(d <= length);
    }
    SetMonthsToInvisible();
    if (Clip* title = Child(QStringLiteral("month%1").arg(month))) title->SetVisible(true);

    // The thumbnails of the month shown before go, with any decode still running for them.
    for (const QPointer<BitmapClip>& holder : itemarray) {
        // The list holds guarded pointers: a thumbnail already destroyed elsewhere reads as null
        // and is skipped.
        if (!holder) continue;
        if (holder->ParentClip() == this) RemoveChild(holder);
        // The holder leaves the page at once but is destroyed later from the event loop. In
        // between, its guard is not yet null, so the decode callback below checks the parent clip
        // as well.
        holder->deleteLater();
    }
    itemarray.clear();
    for (int d = 1; d <= length; ++d) {
        const auto day = PlannerDay::Of(month, d);
        Clip* cell = Cell(d);
        if (!day || !cell || !PlannerEntry::HasThumbnail(services_.storage, *day)) continue;
        auto* holder = new BitmapClip(QStringLiteral("Thumbnail"));
        holder->SetName(QStringLiteral("thumb%1").arg(d));
        holder->SetMouseEnabled(false);
        // Listed before its file is read, so a holder that stays without an image is still removed
        // by the next load.
        itemarray.append(holder);
        AddChild(holder);
        holder->SetPosition(cell->X(), cell->Y());
        // Adding the cell and then its number again puts them after the thumbnail in the child
        // order, so the picture lies behind both.
        AddChild(cell);
        if (Clip* number = DayNumber(d)) AddChild(number);
        const auto bytes = services_.storage.Read(PlannerEntry::ThumbnailFile(*day));
        // An unreadable thumbnail leaves an empty holder; the day can still be opened.
        if (!bytes) continue;
        QPointer<BitmapClip> guard = holder;
        services_.images.Decode(
            holder, PictureSource{{}, *bytes}, {},
            [this, guard](const QImage& thumbnail) {
                // A holder taken off the page never shows its thumbnail.
                if (guard && guard->ParentClip() == this) guard->SetImage(thumbnail);
            },
            {});
    }
    // The grid goes last, so its lines stay above the thumbnails just added.
    if (Clip* grid = Child(QStringLiteral("grid"))) AddChild(grid);
}

void PlanerPage::Next() {
    // Wraps at the year's end: 11 gives 12, and 12 gives 12 % 12 + 1 = 1.
    currentmonth = currentmonth % kMonths + 1;
    SpeakAndLoadMonth();
}

void PlanerPage::Previous() {
    // Adding 10 instead of subtracting 2 keeps the remainder from going negative: 1 gives 11 % 12
    // + 1 = 12, and 5 gives 15 % 12 + 1 = 4.
    currentmonth = (currentmonth + kMonths - 2) % kMonths + 1;
    SpeakAndLoadMonth();
}

void PlanerPage::SpeakAndLoadMonth() {
    // The month's name in the display language, not the narration language.
    const Language* language = Language::Find(services_.address.Parameter(QStringLiteral("language")));
    if (language) monthsounds[language->Index()][size_t(currentmonth - 1)].Play();
    LoadMonth(currentmonth);
}

void PlanerPage::GoBack() {
    // The query string goes along, so the parameters this page was opened with reach the next one.
    services_.address.Set(QStringLiteral("page01b?") + services_.address.QueryString());
}

void PlanerPage::AddToDay(int day) {
    currentday = day;
    InitializeItemAdder();
}

bool PlanerPage::EditorOpen() const { return itemadder && itemadder->Visible(); }

const QImage& PlanerPage::PictureArea() const {
    // The function returns a reference, so the empty image must outlive the call.
    static const QImage none;
    return boardbitmap ? boardbitmap->Image() : none;
}

void PlanerPage::InitializeItemAdder() {
    if (!itemadder) return;
    // Counted up before anything is shown, so a picture still under way for an earlier opening no
    // longer matches.
    ++editorGeneration_;
    itemadder->SetVisible(true);
    // LoadMonth has added thumbnails, cells and the grid since the last opening, so the editor is
    // added again to lie above them.
    AddChild(itemadder);
    if (writetext) {
        writetext->Unfocus();
        // Set at each opening, because DeleteInitialText takes the handler off at the first tap.
        writetext->SetHandler(PointerType::Tap, [this](PointerEvent&) { DeleteInitialText(); });
    }
    // The bitmap is shared by all days; without this, a day with no picture would show the one
    // edited before it.
    ClearPictureArea();
    if (Clip* backlayer = itemadder->Child(QStringLiteral("backlayer"))) {
        backlayer->SetAlpha(0);
        // A fade left over from a quick reopening would otherwise run against the new one.
        Tweener::KillTweensOf(backlayer);
        Tweener::To(backlayer, Tweener::Property::Alpha, kBackLayerAlpha, kBackLayerSeconds);
    }
    const auto day = PlannerDay::Of(currentmonth, currentday);
    if (!day || !PlannerEntry::Exists(services_.storage, *day)) {
        if (writetext) writetext->SetText(kPlaceholder);
        return;
    }
    // The stored picture is decoded before anything else can happen: no save can come first and
    // write an empty picture over it.
    const QImage stored = PlannerEntry::ReadPicture(services_.storage, *day, QSizeF(areaSize_));
    if (!stored.isNull()) DrawPicture(stored);
    if (writetext) writetext->SetText(PlannerEntry::ReadNote(services_.storage, *day));
}

void PlanerPage::DeleteInitialText() {
    if (!writetext) return;
    writetext->SetText(QString());
    // Later taps must only place the cursor, not wipe what has been typed since.
    writetext->ClearHandler(PointerType::Tap);
}

void PlanerPage::ClearPictureArea() {
    if (!boardbitmap) return;
    boardbitmap->Pixels().fill(Qt::transparent);
    boardbitmap->Refresh();
}

void PlanerPage::DrawPicture(const QImage& picture) {
    if (!boardbitmap) return;
    // A picture narrower than the area does not cover it, so the remains of the previous one would
    // show at its sides.
    ClearPictureArea();
    QPainter painter(&boardbitmap->Pixels());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    OrientationFit::Draw(painter, picture, QRectF(QPointF(0, 0), QSizeF(areaSize_)), OrientationFit::Align::TopCentred);
    // Painting has to be finished before Refresh shows the pixels.
    painter.end();
    boardbitmap->Refresh();
}

void PlanerPage::DrawRandomImage() {
    const Clip random(services_.assets, QStringLiteral("RandomImage"));
    // The clip is rendered at its own size; DrawPicture then scales it like any picked picture.
    DrawPicture(PictureOf(random, random.OwnBounds().size().toSize()));
}

void PlanerPage::ImportPicture() { StartPick(false); }
void PlanerPage::ImportPictureFromCamera() { StartPick(true); }

void PlanerPage::StartPick(bool camera) {
    const bool supported = camera ? services_.camera.SupportsCapture() : services_.gallery.SupportsBrowse();
    if (!supported) {
        DrawRandomImage();
        return;
    }
    // The number is taken when the pick starts, not when it returns. If the editor opens as 1, is
    // closed (2) and opened again (3), a picture picked during the first opening still carries 1
    // and is dropped.
    const int opening = editorGeneration_;
    auto picked = [this, opening](PictureSource source) { imageSelected(source, opening); };
    auto canceled = [this] { browseCanceled(); };
    if (camera) services_.camera.Capture(this, picked, canceled);
    else services_.gallery.Browse(this, picked, canceled);
}

void PlanerPage::imageSelected(const PictureSource& source, int opening) {
    services_.images.Decode(
        this, source, OrientationFit::DrawnIn(QSizeF(areaSize_)),
        [this, opening](const QImage& picture) { ImageIsReady(picture, opening); }, [this] { imageLoadFailed(); });
}

void PlanerPage::browseCanceled() { services_.trace.Line(QStringLiteral("browse canceled")); }

// A failed decode leaves the picture area as it was, since clearing happens only in DrawPicture.
void PlanerPage::imageLoadFailed() { services_.trace.Line(QStringLiteral("image failed to load")); }

void PlanerPage::ImageIsReady(const QImage& picture, int opening) {
    // A picture for an editor that has closed, or opened again since, is dropped.
    if (opening != editorGeneration_ || !EditorOpen()) return;
    DrawPicture(picture);
}

void PlanerPage::SaveInfoToStorage() {
    // The sound answers the tap itself and plays before it is known whether the save succeeds.
    un_droplet.Play(kDropletVolume);
    const auto day = PlannerDay::Of(currentmonth, currentday);
    if (!day || !itemdialog || !boardbitmap) return;
    // The field gives up focus first, because the thumbnail is made from the dialog that contains
    // it.
    if (writetext) writetext->Unfocus();
    const Clip* blue = itemdialog->Child(QStringLiteral("blue"));
    const QImage thumbnail = PlannerEntry::Thumbnail(*itemdialog, blue ? blue->OwnBounds().size() : QSizeF());
    const QString note = writetext ? writetext->Text() : QString();
    // A save that does not finish keeps the editor open with everything in it.
    if (!PlannerEntry::Write(services_.storage, *day, boardbitmap->Image(), thumbnail, note)) return;
    CloseEditor();
    LoadMonth(currentmonth);
}

void PlanerPage::BackLayerMouseDown() { CloseEditor(); }

// Closing only hides the editor; its picture and text stay until the next opening replaces them.
// The count goes up here too, so a pick begun in this opening cannot draw after it.
void PlanerPage::CloseEditor() {
    ++editorGeneration_;
    if (writetext) writetext->Unfocus();
    if (itemadder) itemadder->SetVisible(false);
}

void PlanerPage::DeleteFromStorage() {
    if (writetext) writetext->Unfocus();
    backgroundsprite->SetAlpha(0);
    backgroundsprite->SetPosition(0, 0);
    // The veil is added before the question, so that it covers the page and the editor but not the
    // question's own buttons.
    AddChild(backgroundsprite);
    // Measured in the dialog's own coordinates, so an earlier placement does not count. A box of
    // 300 x 200 goes to 512 - 150 = 362 and 384 - 100 = 284.
    const QRectF box = trashdialog->Bounds(trashdialog);
    trashdialog->SetPosition(kPageCentre.x() - box.width() / 2, kPageCentre.y() - box.height() / 2);
    AddChild(trashdialog);
}

// Takes both clips off the page without deleting them, as the next question uses them again. The
// parent checks make a call with no question showing do nothing.
void PlanerPage::CloseTrashDialog() {
    if (trashdialog->ParentClip() == this) RemoveChild(trashdialog);
    if (backgroundsprite->ParentClip() == this) RemoveChild(backgroundsprite);
}

void PlanerPage::YesPressed() {
    // The question goes away first, whether or not the delete then succeeds.
    CloseTrashDialog();
    const auto day = PlannerDay::Of(currentmonth, currentday);
    if (!day) return;
    // A delete that does not finish keeps the editor open: what is left stays as it was.
    if (!PlannerEntry::Remove(services_.storage, *day)) return;
    CloseEditor();
    LoadMonth(currentmonth);
}

void PlanerPage::NoPressed() { CloseTrashDialog(); }
