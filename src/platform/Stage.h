#pragma once

#include "PointerDispatcher.h"

#include <QGraphicsScene>

class Clip;

// The scene that shows the clip tree in screen pixels and owns the pointer dispatcher.
class Stage : public QGraphicsScene {
    Q_OBJECT
public:
    explicit Stage(QObject* parent = nullptr);
    void SetRoot(Clip* root);
    Clip* Root() const { return root_; }
    PointerDispatcher& Dispatcher() { return dispatcher_; }

private:
    Clip* root_ = nullptr;
    PointerDispatcher dispatcher_;
};
