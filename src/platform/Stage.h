#pragma once

#include "PointerDispatcher.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <memory>
#include <vector>

class Clip;
class VeilBackdrop;

// The scene that shows the clip tree in screen pixels and owns the pointer dispatcher.
class Stage : public QGraphicsScene {
    Q_OBJECT
public:
    explicit Stage(QObject* parent = nullptr);
    ~Stage() override;
    void SetRoot(Clip* root);
    Clip* Root() const { return root_; }
    PointerDispatcher& Dispatcher() { return dispatcher_; }
    // While a veil fades, what lies beneath it is drawn as one picture (VeilBackdrop); the
    // latest veil to start fading has it.
    void SetVeilFading(Clip* veil, bool fading);
    // The backdrop of the veil fading now, dropped first when its veil has left the stage.
    VeilBackdrop* Backdrop();
    // A clip drew opaque pixels over this box of a view's pixels (an empty box: none).
    void NoteCover(Clip* clip, const QWidget* viewport, const QRect& pixels);
    // Where clips that still stand as they were drawn cover the view with opaque pixels: the
    // view's background need not be filled there.
    QRegion Cover(const QWidget* viewport);

private:
    struct CoverNote {
        QPointer<Clip> clip;
        QString className;
        const QWidget* viewport = nullptr;
        QRect pixels;
        QTransform at;
        int frame = 0;
    };
    static CoverNote NoteOf(Clip* clip, const QWidget* viewport, const QRect& pixels);
    // Whether the clip still draws those pixels: on the stage, shown whole, not moved, turned,
    // masked, layered or on another frame.
    bool StillCovers(const CoverNote& note) const;
    // A clip on the stage of the note's class and frame standing where its clip stood: a page
    // made again draws its background there, with the same pixels.
    Clip* Successor(const CoverNote& note) const;
    // Notes the cover of each page shown now that has none noted (one not drawn yet), drawn
    // from a picture kept from an earlier visit; where they cover.
    QRegion Foresee(const QWidget* viewport);
    std::vector<CoverNote> covers_;

    Clip* root_ = nullptr;
    PointerDispatcher dispatcher_;
    std::unique_ptr<VeilBackdrop> backdrop_;
};
