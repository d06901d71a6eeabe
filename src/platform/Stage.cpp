#include "Stage.h"

#include "Clip.h"

Stage::Stage(QObject* parent) : QGraphicsScene(parent) {
    // Clips move every frame during glides; an index would only be rebuilt over and over.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

void Stage::SetRoot(Clip* root) {
    root_ = root;
    addItem(root);
    dispatcher_.SetRoot(root);
}
