#pragma once

#include "PointerDispatcher.h"

#include <QGraphicsScene>

class AssetLibrary;
class Clip;

// The scene that shows the clip tree in screen pixels and owns the pointer dispatcher.
class Stage : public QGraphicsScene {
    Q_OBJECT
public:
    explicit Stage(QObject* parent = nullptr);
    void SetRoot(Clip* root);
    Clip* Root() const { return root_; }
    PointerDispatcher& Dispatcher() { return dispatcher_; }

    // The library whose pictures the stage renders ahead of a frame that needs many new ones
    // (a new page, a new screen size), when asked to.
    void RenderPicturesWith(const AssetLibrary& library) { library_ = &library; }
    void RenderAheadOfNextFrame() { renderAhead_ = true; }
    // Called by the view before it draws a frame.
    void BeforeFrame(double pixelRatio);

private:
    Clip* root_ = nullptr;
    const AssetLibrary* library_ = nullptr;
    bool renderAhead_ = false;
    PointerDispatcher dispatcher_;
};
