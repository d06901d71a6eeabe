#pragma once

#include "PointerDispatcher.h"

#include <QGraphicsScene>
#include <memory>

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

private:
    Clip* root_ = nullptr;
    PointerDispatcher dispatcher_;
    std::unique_ptr<VeilBackdrop> backdrop_;
};
