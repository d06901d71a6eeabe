#include "Stage.h"

#include "Clip.h"
#include "VeilBackdrop.h"

Stage::Stage(QObject* parent) : QGraphicsScene(parent) {
    // Clips move every frame during glides; an index would only be rebuilt over and over.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

Stage::~Stage() = default;

void Stage::SetVeilFading(Clip* veil, bool fading) {
    const bool has = backdrop_ && backdrop_->Veil() == veil;
    if (fading == has) return;
    backdrop_.reset(fading ? new VeilBackdrop(veil) : nullptr);
    // The picture is drawn with a paint of the whole view; without it, the view draws as ever.
    update();
}

VeilBackdrop* Stage::Backdrop() {
    if (backdrop_ && (!backdrop_->Veil() || backdrop_->Veil()->scene() != this)) backdrop_.reset();
    return backdrop_.get();
}

void Stage::SetRoot(Clip* root) {
    root_ = root;
    addItem(root);
    dispatcher_.SetRoot(root);
}
