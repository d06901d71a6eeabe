#include "Clip.h"

#include "AssetLibrary.h"
#include "FadeLayer.h"
#include "FrameTicker.h"
#include "Stage.h"
#include "Timer.h"
#include "Tweener.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kPaintMargin = 4;

}  // namespace

QPointF PointerEvent::LocalPos(const Clip* clip) const { return clip ? clip->mapFromScene(stagePos_) : stagePos_; }

Clip::Clip(QString className) : className_(std::move(className)) {
    setFlag(QGraphicsItem::ItemHasNoContents, true);
}

Clip::Clip(const AssetLibrary& library, const QString& className) : className_(className), library_(&library) {
    def_ = library.Class(className);
    if (!def_) {
        setFlag(QGraphicsItem::ItemHasNoContents, true);
        return;
    }
    ownBounds_ = def_->bounds;
    ChooseCache();
    for (const ClipChildDef& c : def_->children) {
        auto* child = new Clip(library, c.className);
        child->SetName(c.name);
        child->setPos(c.place.x, c.place.y);
        child->setScale(c.place.scale);
        child->setRotation(c.place.rotation);
        child->SetMouseEnabled(c.mouse);
        if (c.frame != 1) child->ShowFrame(c.frame);
        AddChild(child);
    }
    ApplyFramePlacement();
}

Clip::~Clip() = default;

int Clip::TotalFrames() const { return def_ ? static_cast<int>(def_->frames.size()) : 1; }

void Clip::ShowFrame(int frame) {
    frame = std::clamp(frame, 1, TotalFrames());
    if (frame == frame_) return;
    if (BoxedToWhatShows()) prepareGeometryChange();
    frame_ = frame;
    ChooseCache();
    ApplyFramePlacement();
    update();
}

void Clip::ChooseCache() {
    // The asset library keeps each frame's drawing at screen scale for every clip of its class,
    // across pages, so that a glide, a fade or a page visited again only blits; a turned picture
    // (a clock's hand) keeps its latest turned drawing (PaintTurned), since Qt draws a turned
    // item's cache again on every paint. A clip that draws itself keeps its own drawing in Qt's
    // cache instead.
    if (!def_) return;
    setCacheMode(keepsOwnCache_ ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
}

void Clip::KeepOwnCache() {
    keepsOwnCache_ = true;
    ChooseCache();
}

bool Clip::TurnedPicture() const {
    if (!def_ || frame_ < 1 || frame_ > int(def_->frames.size())) return false;
    const std::vector<ClipLayer>& layers = def_->frames[size_t(frame_ - 1)];
    return layers.size() == 1 && (layers[0].kind == ClipLayer::Kind::Svg || layers[0].kind == ClipLayer::Kind::Icon) &&
           layers[0].rotation != 0;
}

bool Clip::BoxedToWhatShows() const {
    if (!library_ || drawsItself_ || !def_ || frame_ < 1 || frame_ > int(def_->frames.size())) return false;
    const std::vector<ClipLayer>& layers = def_->frames[size_t(frame_ - 1)];
    if (layers.size() != 1 || (layers[0].kind != ClipLayer::Kind::Svg && layers[0].kind != ClipLayer::Kind::Icon))
        return false;
    // Qt calls prepareGeometryChange before a turn or a transform changes: the box may follow them.
    return turning_ || layers[0].rotation != 0 || rotation() != 0 || transform().type() > QTransform::TxScale;
}

void Clip::SetTurning(bool turning) {
    if (turning == turning_) return;
    prepareGeometryChange();
    turning_ = turning;
    update();
}

void Clip::ApplyFramePlacement() {
    if (!def_) return;
    // Every child the art lays out stands where this frame places it, or in its own place when
    // the frame gives it none: never where the previous frame left it.
    for (const ClipChildDef& c : def_->children) {
        const auto it = c.at.find(frame_);
        const ChildPlacement& place = it == c.at.end() ? c.place : it->second;
        if (Clip* child = Child(c.name)) {
            child->setPos(place.x, place.y);
            child->setScale(place.scale);
            child->setRotation(place.rotation);
        }
    }
}

void Clip::AddChild(Clip* child) {
    if (!child || child == this) return;
    // Re-adding raises the child to the top of the stacking order.
    child->setParentItem(nullptr);
    if (child->scene() && !scene()) child->scene()->removeItem(child);
    child->setParentItem(this);
}

void Clip::RemoveChild(Clip* child) {
    if (!child || child->parentItem() != this) return;
    if (child->IsDragged()) child->StopDrag();
    QGraphicsScene* s = child->scene();
    child->setParentItem(nullptr);
    if (s) s->removeItem(child);
}

void Clip::RemoveFromParent() {
    if (Clip* p = ParentClip()) p->RemoveChild(this);
    else if (scene()) scene()->removeItem(this);
}

Clip* Clip::ParentClip() const { return dynamic_cast<Clip*>(parentItem()); }

bool Clip::Contains(const Clip* other) const {
    for (const QGraphicsItem* i = other; i; i = i->parentItem())
        if (i == this) return true;
    return false;
}

QList<Clip*> Clip::ChildClips() const {
    const QList<QGraphicsItem*> items = childItems();
    QList<Clip*> out;
    out.reserve(items.size());
    for (QGraphicsItem* i : items)
        if (auto* c = dynamic_cast<Clip*>(i)) out << c;
    return out;
}

void Clip::ReplaceChild(const QString& name, Clip* replacement) {
    Clip* old = Child(name);
    replacement->SetName(name);
    if (!old) {
        AddChild(replacement);
        return;
    }
    replacement->setParentItem(this);
    replacement->setPos(old->pos());
    replacement->setScale(old->scale());
    replacement->setRotation(old->rotation());
    replacement->SetAlpha(old->Alpha());
    replacement->setVisible(old->isVisible());
    replacement->SetMouseEnabled(old->MouseEnabled());
    replacement->stackBefore(old);
    delete old;
}

Clip* Clip::Child(const QString& name) const {
    // Looked up by the thousand while a page is made: no list of the children is made for it.
    const QList<QGraphicsItem*> items = childItems();
    for (QGraphicsItem* i : items)
        if (auto* c = dynamic_cast<Clip*>(i); c && c->Name() == name) return c;
    return nullptr;
}

Clip* Clip::Find(const QString& path) const {
    const Clip* at = this;
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        at = at->Child(part);
        if (!at) return nullptr;
    }
    return const_cast<Clip*>(at);
}

bool Clip::HasOwnArt() const {
    if (ownBounds_.isEmpty()) return false;
    if (drawsItself_) return true;
    // A class clip has art of its own on a frame that has layers; a pure container has none.
    return def_ && frame_ <= int(def_->frames.size()) && !def_->frames[size_t(frame_ - 1)].empty();
}

QRectF Clip::Bounds(const Clip* space) const {
    QRectF local = HasOwnArt() ? ownBounds_ : QRectF();
    for (const Clip* c : ChildClips()) {
        if (!c->isVisible()) continue;
        const QRectF r = c->Bounds(this);
        if (r.isNull()) continue;
        local = local.isNull() ? r : local.united(r);
    }
    if (local.isNull()) return QRectF(space ? mapToItem(space, QPointF()) : mapToParent(QPointF()), QSizeF());
    if (space) return mapRectToItem(space, local);
    if (parentItem()) return mapRectToParent(local);
    return mapRectToScene(local);
}

QPointF Clip::Centre() const { return Bounds().center(); }

bool Clip::HitTestObject(const Clip* other) const {
    if (!other) return false;
    const QRectF a = mapRectToScene(Bounds(this));
    const QRectF b = other->mapRectToScene(other->Bounds(other));
    return a.intersects(b);
}

void Clip::SetHandler(PointerType type, Handler handler) {
    if (handler) handlers_[type] = std::move(handler);
    else handlers_.erase(type);
}

void Clip::ClearHandler(PointerType type) { handlers_.erase(type); }

bool Clip::HasHandler(PointerType type) const { return handlers_.count(type) != 0; }

void Clip::Handle(PointerEvent& event) {
    const auto it = handlers_.find(event.Type());
    if (it == handlers_.end()) return;
    // Copy: the handler may replace itself or remove this clip.
    Handler h = it->second;
    h(event);
}

void Clip::StartDrag() {
    if (auto* stage = dynamic_cast<Stage*>(scene())) stage->Dispatcher().StartDrag(this);
}

void Clip::StopDrag() {
    if (auto* stage = dynamic_cast<Stage*>(scene())) stage->Dispatcher().StopDrag(this);
}

bool Clip::IsDragged() const {
    auto* stage = dynamic_cast<Stage*>(scene());
    return stage && stage->Dispatcher().Dragged() == this;
}

void Clip::SetStageHandler(PointerType type, Handler handler) {
    if (auto* stage = dynamic_cast<Stage*>(scene())) stage->Dispatcher().SetStageHandler(this, type, std::move(handler));
}

void Clip::ClearStageHandler(PointerType type) {
    if (auto* stage = dynamic_cast<Stage*>(scene())) stage->Dispatcher().ClearStageHandler(this, type);
}

bool Clip::HasStageHandler(PointerType type) const {
    auto* stage = dynamic_cast<Stage*>(scene());
    return stage && stage->Dispatcher().HasStageHandler(this, type);
}

void Clip::SetAlpha(double a) {
    alpha_ = a;
    ApplyAlpha();
}

void Clip::SetFading(bool fading) {
    if (fading == fading_) return;
    fading_ = fading;
    layerRefused_ = false;
    ApplyAlpha();
}

void Clip::SetVeil(bool veil) {
    veil_ = veil;
    ShowBackdrop();
}

void Clip::SetAlphaTweened(bool tweened) {
    if (tweened == alphaTweened_) return;
    alphaTweened_ = tweened;
    ShowBackdrop();
}

void Clip::ShowBackdrop() {
    auto* stage = dynamic_cast<Stage*>(scene());
    if (!stage || (!veil_ && !alphaTweened_)) return;
    stage->SetVeilFading(this, veil_ && alphaTweened_ && alpha_ > 0 && alpha_ < 1);
}

bool Clip::DrawnAsLayer() const { return dynamic_cast<FadeLayer*>(graphicsEffect()) != nullptr; }

void Clip::ApplyAlpha() {
    if (veil_) ShowBackdrop();
    // Only during a fade: a group that rests half shown (a disabled button) keeps the look of
    // its pictures blended one by one. At 0 and 1 the layer is dropped with its memory.
    auto* layer = dynamic_cast<FadeLayer*>(graphicsEffect());
    // A layer drawn anew on every frame costs more than it saves: not for the rest of this fade.
    if (layer && layer->Thrashes()) layerRefused_ = true;
    const bool layered = fading_ && !layerRefused_ && alpha_ > 0 && alpha_ < 1 && !childItems().isEmpty();
    if (!layered) {
        if (layer) setGraphicsEffect(nullptr);
        setOpacity(alpha_);
        return;
    }
    if (!layer) {
        layer = new FadeLayer;
        setGraphicsEffect(layer);
    }
    setOpacity(1);
    if (layer->Opacity() == alpha_) return;
    layer->SetOpacity(alpha_);
    // The views draw the group's box again; nothing inside it changed.
    if (scene()) scene()->update(mapRectToScene(boundingRect() | childrenBoundingRect()));
}

void Clip::SetMask(const QRectF& box) {
    prepareGeometryChange();
    mask_ = box;
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, !box.isEmpty());
    update();
}

QPainterPath Clip::shape() const {
    if (mask_.isEmpty()) return QGraphicsObject::shape();
    QPainterPath path;
    path.addRect(mask_);
    return path;
}

void Clip::RenderPicturesAhead(const AssetLibrary& library) const {
    const QGraphicsScene* s = scene();
    if (!s) return;
    // What a view shows of the stage, at its pixel ratio.
    const QList<QGraphicsView*> views = s->views();
    const QGraphicsView* view = views.isEmpty() ? nullptr : views.first();
    const double ratio = view ? view->viewport()->devicePixelRatioF() : 1.0;
    const QRectF shown = view ? view->mapToScene(view->viewport()->rect()).boundingRect() : s->sceneRect();
    // Frame drawings are made ahead only for a view, whose painting is known.
    const std::optional<QPainter::RenderHints> hints =
        view ? std::optional<QPainter::RenderHints>(view->renderHints()) : std::nullopt;
    std::vector<PictureRequest> pictures;
    CollectPictures(library, shown, ratio, hints, pictures);
    library.RenderAhead(pictures);
}

QRect Clip::OpaqueLandingOn(const QGraphicsView& view) const {
    // Drawn as paint() notes its cover: from its picture, through no cache of Qt's, on a view
    // of one pixel a point that does not move the stage.
    if (!def_ || !library_ || !isVisible() || effectiveOpacity() < 1 || cacheMode() != QGraphicsItem::NoCache ||
        TurnedPicture() || view.viewport()->devicePixelRatioF() != 1 || !view.viewportTransform().isIdentity())
        return QRect();
    return library_->OpaqueLanding(*def_, frame_, sceneTransform(), 1);
}

void Clip::CollectPictures(const AssetLibrary& library, const QRectF& shown, double ratio,
                           std::optional<QPainter::RenderHints> hints, std::vector<PictureRequest>& out) const {
    // Hidden and fully transparent clips are not drawn on the next frame, nor what stands off
    // the screen.
    if (!isVisible() || effectiveOpacity() <= 0) return;
    // A clip in Qt's own cache of items, or turned, draws its frame layer by layer.
    const bool keepsDrawing = hints && cacheMode() == QGraphicsItem::NoCache && !TurnedPicture();
    if (def_ && shown.intersects(sceneBoundingRect()))
        library.PicturesOf(*def_, frame_, sceneTransform(), ratio, boundingRect(), hints.value_or(QPainter::RenderHints()),
                           keepsDrawing, out);
    for (const Clip* c : ChildClips()) c->CollectPictures(library, shown, ratio, hints, out);
}

void Clip::StopRepeatingWork() {
    for (Timer* t : findChildren<Timer*>(Qt::FindDirectChildrenOnly))
        if (t->Repeats()) t->Stop();
    for (FrameTicker* f : findChildren<FrameTicker*>(Qt::FindDirectChildrenOnly)) f->Stop();
    for (Clip* c : ChildClips()) c->StopRepeatingWork();
}

QRectF Clip::boundingRect() const {
    if (ownBounds_.isEmpty()) return ownBounds_;
    // Room for what the art draws just outside its box: the cards' shadow and antialiased edges.
    const QRectF box = ownBounds_.adjusted(-kPaintMargin, -kPaintMargin, kPaintMargin, kPaintMargin + 4);
    if (!BoxedToWhatShows()) return box;
    if (shownFrame_ != frame_) {
        shownBox_ = library_->ShownBox(*def_, frame_, box);
        shownFrame_ = frame_;
    }
    return shownBox_;
}

void Clip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    if (!def_ || !library_) return;
    if (cacheMode() == QGraphicsItem::NoCache &&
        (painter->worldTransform().type() > QTransform::TxScale || TurnedPicture() || (turning_ && BoxedToWhatShows()))) {
        PaintTurned(*painter);
        return;
    }
    library_->PaintFrameCached(*painter, *def_, frame_, boundingRect());
    // A picture drawn straight on the view with opaque pixels only (a page's background) hides
    // the view's own background beneath it, as long as it stands as it was drawn.
    auto* stage = dynamic_cast<Stage*>(scene());
    if (stage && widget && painter->device() == widget && widget->devicePixelRatioF() == 1 &&
        AssetLibrary::IsPicture(*def_, frame_))
        stage->NoteCover(this, widget, library_->LatestOpaqueBlit());
}

void Clip::PaintTurned(QPainter& painter) {
    // A turned picture (a clock's hand) is turned once into a pixmap of screen pixels, and that
    // pixmap is blitted until the turn, the scale or the frame changes: Qt's own cache of an
    // item draws a turned item again on every frame.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform toScreen = painter.worldTransform() * QTransform::fromScale(ratio, ratio);
    QRect box = toScreen.mapRect(boundingRect()).toAlignedRect();
    const QTransform into = toScreen * QTransform::fromTranslate(-box.x(), -box.y());
    // While a tween moves the picture (the settings page's leaves gliding out), the copy turned
    // at one fraction of a pixel is blitted at the whole pixel nearest to where it stands now,
    // as frame drawings glide; once the picture rests it is turned again where it stands.
    const bool sameTurn = !turned_.isNull() && turnedFrame_ == frame_ && into.m11() == turnedBy_.m11() &&
                          into.m12() == turnedBy_.m12() && into.m21() == turnedBy_.m21() &&
                          into.m22() == turnedBy_.m22();
    if (sameTurn && into != turnedBy_ && Tweener::IsTweening(this)) {
        box.moveTopLeft(QPoint(int(std::lround(toScreen.dx() - turnedBy_.dx())),
                               int(std::lround(toScreen.dy() - turnedBy_.dy()))));
    } else if (!sameTurn || into != turnedBy_) {
        turned_ = library_->TurnedFrame(*def_, frame_, into, box.size(), ratio, painter.renderHints());
        turnedBy_ = into;
        turnedFrame_ = frame_;
    }
    painter.save();
    painter.resetTransform();
    painter.drawPixmap(QPointF(box.topLeft()) / ratio, turned_);
    painter.restore();
}
