#pragma once

#include "app/Page.h"
#include "platform/Sound.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <functional>
#include <vector>

class BitmapView;
class FilledRect;
class SaveToPlanner2;
struct PictureSource;
class QPainter;

// The drawing board: the child paints on the paper with a pen in nine colours or with an
// eraser, undoes the last step, clears the board after a question, and leaves by the back
// button, which stores the drawing so that it is there again at the next visit.
class DrawingPage : public Page {
    Q_OBJECT
public:
    // The stored drawing in app storage.
    static constexpr const char* kNotepadImage = "drawingpageimage.png";
    // The eraser's square, centred on each stamp point.
    static constexpr int kEraserSize = 20;
    // Stamps per move: never fewer than this, and one for every kStampSpacing units beyond.
    static constexpr int kMinStamps = 10;
    static constexpr double kStampSpacing = 4;
    // The display opacity of the board; the stored pixels do not have it.
    static constexpr double kBoardOpacity = 0.9;
    // The snapshot's size, whatever the screen's.
    static constexpr int kPhotoWidth = 1024;
    static constexpr int kPhotoHeight = 768;

    explicit DrawingPage(Services& services);
    void Initialize() override;
    // The day-change watch leaves this page alone and asks again a minute later.
    bool DefersDayChange() const override { return true; }

    // The stamp points of one move from the last point to the new one: n of them from the last
    // point on, n = ceil(max(distance / kStampSpacing, kMinStamps)); the new point is not one.
    static std::vector<QPointF> StrokeStamps(QPointF last, QPointF next);

    // Pointer handlers, positions on the stage.
    void MouseDownHandler(QPointF stagePos);
    void MouseMoveHandler(QPointF stagePos);
    void MouseUpHandler(QPointF stagePos);
    // Tools and colours.
    void PenMode();
    void EraserMode();
    void CursorBlack() { SetColour(0); }
    void CursorPurple() { SetColour(1); }
    void CursorOrange() { SetColour(2); }
    void CursorGreen() { SetColour(3); }
    void CursorBlue() { SetColour(4); }
    void CursorRed() { SetColour(5); }
    void CursorWhite() { SetColour(6); }
    void CursorYellow() { SetColour(7); }
    void CursorPink() { SetColour(8); }
    void UndoStep();
    // The clear dialog.
    void ErasePicture();
    void YesPressed();
    void NoPressed();
    void GoBack();
    // The snapshot for the gallery: the shutter and a fade, then the page's picture.
    void TakePhoto();
    void BangBang();
    // The page alone at its design size, as the gallery gets it.
    QImage Picture() const;

    // Pictures brought onto the board: from the gallery, from the camera, or the library's own
    // picture where the device offers neither; each placed once its decoding completes.
    void ImportPicture();
    void ImportPictureFromCamera();
    void imageSelected(const PictureSource& source);
    void ImageIsReady(const QImage& picture);
    void imageLoadFailed();
    void browseCanceled();
    // Where a picture of this size lands on the board: fitted into the mask's window, centred.
    QRectF ImportPlace(QSizeF picture) const;
    // The mask's window in board coordinates.
    QRectF MaskArea() const;

    // Saving the drawing into the planner.
    void SaveToPlaner();
    void YesToSave();
    void NoToSave();
    // The entry picture: the paper, then the board fitted in, centred and top-aligned.
    QImage EntryPicture(QSize size) const;

    // The board's size in design units (the pad's, truncated) and where it stands on the page.
    QSize BoardSize() const { return boardbitmapdata.size(); }
    QPointF BoardOrigin() const;
    // A board position from a stage position.
    QPointF BoardPosition(QPointF stagePos) const;

    QImage boardbitmapdata;
    QImage boardbitmapdatabuffer;
    BitmapView* boardbitmap = nullptr;
    Clip* cursor = nullptr;
    bool erasermode = false;
    bool undoflag = false;
    bool mousedown = false;
    // The stored drawing is there but the device refused to read it: it is not stored over.
    bool storedUnreadable_ = false;
    // The board as read whole from the stored drawing, which holds it already while the board's
    // pixels stay as they are (any change to them changes the key): leaving stores nothing.
    qint64 storedKey_ = 0;
    double lastpositionx = 0;
    double lastpositiony = 0;
    FilledRect* backgroundsprite = nullptr;
    Clip* eraserdialog = nullptr;
    Sound papersound;
    Sound un_droplet;
    Sound camerasound;
    SaveToPlanner2* savetoplaner = nullptr;

protected:
    // Opens a dialog over the veil at a place on the page, fading the veil in.
    void OpenDialog(Clip* dialog, QPointF at);
    void CloseDialog(Clip* dialog);
    void PlayDroplet() const;
    // The board changed within this rectangle (all of it for a null one).
    void BoardChanged(const QRect& rect = QRect());

private:
    void SetColour(int index);
    void SetBrush(const QString& className);
    void Stamp(QPainter& painter, QPointF at, QRect& changed) const;
    void SetStrokeControlsEnabled(bool on);
    void ListenForPress();
    void DrawStoredDrawing();
    void ShowTool();
    QSize LibraryPictureSize() const;
    void Import(bool supported, const std::function<void(std::function<void(PictureSource)>, std::function<void()>)>& pick);

    QImage brush_;  // the brush's art as a stamp
};
