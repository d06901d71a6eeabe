#include "Stage.h"

#include "Clip.h"
#include "CoverSet.h"
#include "VeilBackdrop.h"

#include <QGraphicsView>
#include <algorithm>

Stage::Stage(QObject* parent) : QGraphicsScene(parent) {
    // Clips move every frame during glides; an index would only be rebuilt over and over.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

Stage::~Stage() = default;

void Stage::SetVeilFading(Clip* veil, bool fading) {
    const bool has = backdrop_ && backdrop_->Veil() == veil;
    if (fading == has) return;
    backdrop_.reset(fading ? new VeilBackdrop(veil) : nullptr);
    // The picture is drawn with a paint of the veil's box. Once it goes, the screen already
    // shows what drawing every item shows: nothing more is drawn for it.
    if (fading) update(veil->mapRectToScene(veil->boundingRect() | veil->childrenBoundingRect()));
}

VeilBackdrop* Stage::Backdrop() {
    if (backdrop_ && (!backdrop_->Veil() || backdrop_->Veil()->scene() != this)) backdrop_.reset();
    return backdrop_.get();
}

namespace {

// A page shows one background picture, the stage one behind the panels: a few notes at most.
constexpr size_t kMaxCovers = 4;

}  // namespace

void Stage::NoteCover(Clip* clip, const QWidget* viewport, const QRect& pixels) {
    // One note a clip: a clip that took over another's note may note its own.
    std::erase_if(covers_, [&](const CoverNote& n) { return n.clip == clip && n.viewport == viewport; });
    if (pixels.isEmpty()) return;
    if (covers_.size() >= kMaxCovers) covers_.erase(covers_.begin());
    covers_.push_back(NoteOf(clip, viewport, pixels));
}

Stage::CoverNote Stage::NoteOf(Clip* clip, const QWidget* viewport, const QRect& pixels) {
    return {clip, clip->ClassName(), viewport, pixels, clip->sceneTransform(), clip->CurrentFrame()};
}

bool Stage::StillCovers(const CoverNote& note) const {
    const Clip* clip = note.clip;
    if (!clip || clip->scene() != this || !clip->isVisible() || clip->effectiveOpacity() < 1 ||
        clip->CurrentFrame() != note.frame || clip->sceneTransform() != note.at)
        return false;
    // A layer's cover (a veil's, a swing layer's) draws its item as it stands wherever the
    // layer's own picture does not stand in for it.
    for (const QGraphicsItem* i = clip; i; i = i->parentItem())
        if ((i->graphicsEffect() && !dynamic_cast<const ItemCover*>(i->graphicsEffect())) ||
            (i != clip && (i->flags() & QGraphicsItem::ItemClipsChildrenToShape)))
            return false;
    return true;
}

Clip* Stage::Successor(const CoverNote& note) const {
    if (!root_) return nullptr;
    std::vector<Clip*> pending{root_};
    while (!pending.empty()) {
        Clip* clip = pending.back();
        pending.pop_back();
        if (clip->ClassName() == note.className && clip->CurrentFrame() == note.frame &&
            clip->sceneTransform() == note.at)
            return clip;
        const QList<Clip*> kids = clip->ChildClips();
        pending.insert(pending.end(), kids.begin(), kids.end());
    }
    return nullptr;
}

QRegion Stage::Foresee(const QWidget* viewport) {
    // A page comes in on the first paint after the tap, its background over the whole view: the
    // view's own background, filled beneath it before it is drawn, took 1.7 ms at 2560x1600.
    const auto* view = viewport ? qobject_cast<const QGraphicsView*>(viewport->parentWidget()) : nullptr;
    QRegion foreseen;
    if (!root_ || !view) return foreseen;
    for (Clip* page : root_->ChildClips()) {
        const bool noted = std::any_of(covers_.begin(), covers_.end(), [&](const CoverNote& n) {
            return n.clip == page && n.viewport == viewport;
        });
        if (noted) continue;
        const QRect landed = page->OpaqueLandingOn(*view);
        // Drawn straight on the view, as a cover it notes itself (not inside a layer).
        if (landed.isEmpty() || !StillCovers(NoteOf(page, viewport, landed))) continue;
        NoteCover(page, viewport, landed);
        foreseen += landed;
    }
    return foreseen;
}

QRegion Stage::Cover(const QWidget* viewport) {
    QRegion cover;
    for (auto it = covers_.begin(); it != covers_.end();) {
        // The page that drew it has gone: the page that replaced it may draw the same picture
        // in the same place, and then covers the view from its first paint on.
        if (!it->clip || it->clip->scene() != this) it->clip = Successor(*it);
        if (!StillCovers(*it)) {
            it = covers_.erase(it);
            continue;
        }
        if (it->viewport == viewport) cover += it->pixels;
        ++it;
    }
    return cover + Foresee(viewport);
}

void Stage::SetRoot(Clip* root) {
    root_ = root;
    addItem(root);
    dispatcher_.SetRoot(root);
}
