#pragma once

#include "app/Page.h"
#include "platform/ImageCodec.h"
#include "platform/Sound.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <array>

class BitmapClip;
class FilledRect;
class TextField;

// The planner (route "planer"): a board of one month's days, January first, paged by two arrows
// that speak the month's name in the display language; a day that has an entry shows its
// thumbnail. A tap on a day opens the day editor over the board: the day's picture and note,
// a picture from the gallery or the camera (the library picture where the device has neither),
// save, close, or delete after a question. The back button returns to the home menu.
class PlanerPage : public Page {
    Q_OBJECT
public:
    static constexpr int kDayCells = 31;
    // "Write your text here": the note field's text until its first tap, saved as it stands.
    static const QString kPlaceholder;

    explicit PlanerPage(Services& services);
    ~PlanerPage() override;
    void Initialize() override;
    // The day-change watch leaves the planner alone and asks again a minute later.
    bool DefersDayChange() const override { return true; }

    // The month board.
    void LoadMonth(int month);
    void Next();
    void Previous();
    void GoBack();
    void SetMonthsToInvisible();
    // AddToDay1 ... AddToDay31: the click on a wired day cell.
    void AddToDay(int day);

    // The day editor.
    void InitializeItemAdder();
    void DeleteInitialText();
    void ImportPicture();
    void ImportPictureFromCamera();
    void SaveInfoToStorage();
    void BackLayerMouseDown();
    void DeleteFromStorage();
    void YesPressed();
    void NoPressed();
    // Whether the editor is open (itemadder shown).
    bool EditorOpen() const;
    // The picture area as it is now.
    const QImage& PictureArea() const;
    // The size of the picture area: the panel's blue, cut to whole pixels.
    QSize PictureAreaSize() const { return areaSize_; }

    int currentmonth = 1;
    int currentday = -1;
    QList<QPointer<BitmapClip>> itemarray;
    // The month names by language (in the language table's order) and month, January first.
    std::array<std::array<Sound, 12>, 4> monthsounds;
    Sound un_droplet;
    Clip* itemadder = nullptr;
    Clip* itemdialog = nullptr;
    TextField* writetext = nullptr;
    BitmapClip* boardbitmap = nullptr;
    FilledRect* backgroundsprite = nullptr;
    Clip* trashdialog = nullptr;

private:
    void SpeakAndLoadMonth();
    Clip* Cell(int day) const;
    Clip* DayNumber(int day) const;
    void WireCell(int day, bool on);
    void ShowThumbnail(int day, const QPointF& at);
    void ClearPictureArea();
    void DrawPicture(const QImage& picture);
    void DrawRandomImage();
    // The editor's openings and closings are counted, so a picture picked or decoded for an
    // earlier one is dropped.
    void StartPick(bool camera);
    void imageSelected(const PictureSource& source, int opening);
    void browseCanceled();
    void ImageIsReady(const QImage& picture, int opening);
    void imageLoadFailed();
    void CloseEditor();
    void CloseTrashDialog();

    QSize areaSize_;
    int editorGeneration_ = 0;
};
