#include "VeilBackdrop.h"

#include "BlitRecorder.h"
#include "Clip.h"
#include "FadeLayer.h"
#include "MappedPixels.h"
#include "OverBlend.h"

#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <algorithm>
#include <cstring>

// Put on each group beneath a veil: draws nothing while the backdrop's picture shows, draws the
// group into the picture as well as onto the screen while the picture is drawn, and tells the
// backdrop when something inside the group changed.
class CoverEffect : public ItemCover {
public:
    explicit CoverEffect(VeilBackdrop* owner) : owner_(owner) {}

    void Release() { owner_ = nullptr; }

protected:
    void draw(QPainter* painter) override {
        if (owner_ && owner_->state_ == VeilBackdrop::State::Showing) return;
        if (owner_ && owner_->state_ == VeilBackdrop::State::Recording) {
            // Qt draws the group with the painter as it set it up for the group.
            QPainter* recorder = owner_->recorder_;
            recorder->save();
            recorder->setWorldTransform(painter->worldTransform() * owner_->shift_);
            recorder->setOpacity(painter->opacity());
            drawSource(recorder);
            recorder->restore();
            // The marked veil puts the picture on the screen.
            if (owner_->recordOnly_) return;
        }
        drawSource(painter);
    }
    void sourceChanged(ChangeFlags flags) override {
        if (owner_ && (flags & (SourceInvalidated | SourceBoundingRectChanged | SourceDetached))) owner_->Stale();
    }

private:
    VeilBackdrop* owner_;
};

// Put on the veil while the backdrop is on: when the picture has been drawn along with a paint,
// everything beneath went into the picture alone, and the veil puts the picture on the screen
// before it is drawn itself. Everything beneath is then drawn once, not twice.
// While the picture shows, the veil's blits may be blended over it straight into the window's
// pixels, where the background left them (VeilBackdrop::Blend).
class VeilMark : public QGraphicsEffect {
public:
    explicit VeilMark(VeilBackdrop* owner) : owner_(owner) {}

    void Release() { owner_ = nullptr; }

protected:
    void draw(QPainter* painter) override {
        if (owner_ && owner_->state_ == VeilBackdrop::State::Recording) {
            const bool blit = owner_->recordOnly_;
            owner_->EndRecording();
            // The picture goes on the screen as the background of a frame that shows it would
            // put it: with the veil blended over it in the same pass where it can be.
            if (blit) owner_->ShowPicture(painter);
        }
        if (owner_ && owner_->state_ == VeilBackdrop::State::Showing && owner_->Blend(painter)) {
            const QRegion edges = owner_->BlendEdges();
            if (edges.isEmpty()) return;
            // The edges, in the view's pixels.
            painter->save();
            const QTransform at = painter->worldTransform();
            painter->resetTransform();
            painter->setClipRegion(edges);
            painter->setWorldTransform(at);
            drawSource(painter);
            painter->restore();
            return;
        }
        drawSource(painter);
    }

private:
    VeilBackdrop* owner_;
};

VeilBackdrop::VeilBackdrop(Clip* veil) : veil_(veil) {
    // The covers go on at once: Qt tells each of its group before the next paint, which can
    // then draw the picture.
    QList<QGraphicsItem*> groups, parents;
    bool between = false;
    if (!Beneath(groups, parents, between)) {
        refused_ = true;
        return;
    }
    Cover(groups);
    groups_ = groups;
    // A veil that is drawn through an effect of its own (a fading group), or with a parent's art
    // drawn between it and the picture, draws the page beneath twice for the picture: into it
    // and onto the screen.
    if (!veil_->graphicsEffect() && !between) {
        mark_ = new VeilMark(this);
        veil_->setGraphicsEffect(mark_);
    }
    Lift();
}

VeilBackdrop::~VeilBackdrop() {
    ReleaseLayer();
    delete recorder_;
    Uncover();
    Unlift();
}

bool VeilBackdrop::Marked() const { return mark_ && veil_ && veil_->graphicsEffect() == mark_; }

void VeilBackdrop::Lift() {
    // What the veil's fade repaints on every frame.
    const QRectF repainted = veil_->mapRectToScene(veil_->boundingRect() | veil_->childrenBoundingRect());
    for (QGraphicsItem* at = veil_.data(); at; at = at->parentItem()) {
        QList<QGraphicsItem*> siblings;
        if (QGraphicsItem* parent = at->parentItem()) {
            siblings = parent->childItems();
        } else {
            for (QGraphicsItem* i : at->scene()->items(Qt::AscendingOrder))
                if (!i->parentItem()) siblings << i;
        }
        // The groups stacked above, in the veil's box: a picture alone gains nothing from a layer.
        for (qsizetype i = siblings.indexOf(at) + 1; i > 0 && i < siblings.size(); ++i) {
            QGraphicsItem* s = siblings[i];
            if (!s->isVisible() || s->graphicsEffect() || s->childItems().isEmpty()) continue;
            if (!repainted.contains(s->mapRectToScene(s->boundingRect() | s->childrenBoundingRect()))) continue;
            auto* layer = new FadeLayer;
            s->setGraphicsEffect(layer);
            Lifted lifted;
            lifted.item = s;
            lifted.layer = layer;
            layers_ << lifted;
        }
    }
}

void VeilBackdrop::Unlift() {
    for (const Lifted& l : layers_)
        if (l.layer && l.item->graphicsEffect() == l.layer) l.item->setGraphicsEffect(nullptr);
    layers_.clear();
}

QList<QGraphicsItem*> VeilBackdrop::Layered() const {
    QList<QGraphicsItem*> out;
    for (const Lifted& l : layers_)
        if (l.layer && l.item->graphicsEffect() == l.layer) out << l.item;
    return out;
}

bool VeilBackdrop::OnlyBeneathAnd(const QGraphicsItem* group, const QRectF& box) const {
    const auto within = [](const QGraphicsItem* item, const QGraphicsItem* in) { return item == in || in->isAncestorOf(item); };
    for (const QGraphicsItem* i : veil_->scene()->items(box, Qt::IntersectsItemBoundingRect)) {
        if (within(i, group) || within(i, veil_) || i->isAncestorOf(veil_)) continue;
        if (std::any_of(groups_.begin(), groups_.end(), [&](const QGraphicsItem* g) { return within(i, g); })) continue;
        return false;
    }
    return true;
}

void VeilBackdrop::FindUnchanged(QWidget* viewport) {
    unchanged_ = QRegion();
    auto* view = qobject_cast<QGraphicsView*>(viewport->parentWidget());
    if (!onScreen_ || state_ != State::Showing || !view || viewport->devicePixelRatioF() != 1) return;
    for (const Lifted& l : layers_) {
        if (!l.shown || !l.layer || l.item->graphicsEffect() != l.layer || !l.layer->Holds()) continue;
        if (l.layer->Drawings() != l.drawings || l.item->sceneTransform() != l.at || l.layer->Opaque() != l.opaque) continue;
        const QRect box = l.opaque.translated(-origin_);
        if (OnlyBeneathAnd(l.item, view->mapToScene(box).boundingRect())) unchanged_ += box;
    }
    if (!unchanged_.isEmpty()) ++keepings_;
}

QRectF VeilBackdrop::Reach() const {
    // What the veil's fade repaints on every frame, with the few pixels a view adds about a
    // change for antialiasing (the view shows the stage one to one).
    const QRectF box = veil_->mapRectToScene(veil_->boundingRect() | veil_->childrenBoundingRect());
    return box.adjusted(-kReachMargin, -kReachMargin, kReachMargin, kReachMargin);
}

bool VeilBackdrop::Beneath(QList<QGraphicsItem*>& groups, QList<QGraphicsItem*>& parents, bool& between) const {
    QGraphicsItem* at = veil_.data();
    between = false;
    if (!at || !at->scene()) return false;
    const QRectF reach = Reach();
    for (; at; at = at->parentItem()) {
        // A child drawn behind its parent lies beneath the parent's own art.
        if (at->flags() & QGraphicsItem::ItemStacksBehindParent) return false;
        QGraphicsItem* parent = at->parentItem();
        QList<QGraphicsItem*> siblings;
        bool draws = false;
        if (parent) {
            // A parent drawn as a layer draws the veil with its page.
            if (parent->graphicsEffect()) return false;
            const auto* clip = dynamic_cast<const Clip*>(parent);
            draws = !(parent->flags() & QGraphicsItem::ItemHasNoContents) && (!clip || clip->HasOwnArt());
            siblings = parent->childItems();  // in stacking order, bottom first
            parents << parent;
        } else {
            for (QGraphicsItem* i : at->scene()->items(Qt::AscendingOrder))
                if (!i->parentItem()) siblings << i;
        }
        for (QGraphicsItem* s : siblings) {
            if (s == at) break;
            // A group the fade does not reach needs no cover: it never shows where the picture does.
            if (!reach.intersects(s->mapRectToScene(s->boundingRect() | s->childrenBoundingRect()))) continue;
            // A group with an effect of its own (a fading group) cannot take a cover.
            if (s->graphicsEffect() && !dynamic_cast<CoverEffect*>(s->graphicsEffect())) return false;
            groups << s;
        }
        // A parent's own art (the card of a widget whose panel fades) is drawn over everything
        // stacked below the parent and under its children: the parent and what lies inside it
        // beneath the veil are drawn as ever, over the picture of what lies below the parent.
        if (draws) {
            groups.clear();
            between = true;
        }
    }
    return true;
}

void VeilBackdrop::Cover(const QList<QGraphicsItem*>& groups) {
    covers_.Cover(groups, [this] { return new CoverEffect(this); });
}

void VeilBackdrop::Uncover() {
    covers_.Clear();
    groups_.clear();
    if (Marked()) {
        mark_->Release();
        veil_->setGraphicsEffect(nullptr);
    }
}

void VeilBackdrop::Refuse() {
    refused_ = true;
    state_ = State::PassThrough;
    Uncover();
    picture_ = QImage();
}

void VeilBackdrop::BeginPaint(QWidget* viewport, const QRegion& region, QPainter::RenderHints hints, bool onScreen) {
    state_ = State::PassThrough;
    record_ = false;
    again_ = false;
    unchanged_ = QRegion();
    blendsFound_ = false;
    onScreen_ = onScreen;
    origin_ = viewport->mapTo(viewport->window(), QPoint());
    // A layer drawn anew on frame after frame (something above moves all the time) only adds a
    // blend: that group is drawn as ever for the rest of the fade.
    for (const Lifted& l : layers_)
        if (l.layer && l.layer->Thrashes() && l.item->graphicsEffect() == l.layer) l.item->setGraphicsEffect(nullptr);
    if (refused_) return;
    QList<QGraphicsItem*> groups, parents;
    bool between = false;
    // The mark would put the picture on the screen over a parent's art drawn since.
    if (!Beneath(groups, parents, between) || (between && Marked())) {
        Refuse();
        return;
    }
    auto* view = qobject_cast<QGraphicsView*>(viewport->parentWidget());
    box_ = view ? view->viewportTransform().mapRect(Reach()).toAlignedRect() & viewport->rect() : viewport->rect();
    if (groups != groups_) {
        Cover(groups);
        groups_ = groups;
        stale_ = true;
        // Qt tells a new cover of its group once it has handled the change; the picture is
        // drawn after that, on the next paint.
        viewport->update(box_);
        return;
    }
    // The picture holds the groups where they stood: a move of one of them or of a parent
    // needs a new one.
    QList<QTransform> placed;
    for (const QGraphicsItem* i : parents) placed << i->sceneTransform();
    for (const QGraphicsItem* i : groups) placed << i->sceneTransform();
    if (placed != placed_) {
        placed_ = placed;
        stale_ = true;
    }
    const double ratio = viewport->devicePixelRatioF();
    const QSize size = (QSizeF(box_.size()) * ratio).toSize();
    if (picture_.size() != size || drawnBox_ != box_) stale_ = true;
    ++paints_;
    if (!stale_) {
        state_ = State::Showing;
        FindUnchanged(viewport);
        return;
    }
    if (box_.isEmpty()) return;
    while (!drawnAt_.isEmpty() && drawnAt_.first() <= paints_ - kThrashingPaints) drawnAt_.removeFirst();
    if (drawnAt_.size() >= kThrashingDrawings) {
        Refuse();
        return;
    }
    // The picture is drawn along with a paint of its whole box.
    if (!region.contains(box_)) {
        viewport->update(box_);
        return;
    }
    // The stale picture goes before the new one is made: the two never take memory at once.
    picture_ = QImage();
    // Written whole at once: its pages are handed over together, not faulted in one by one (a
    // screen's picture is four thousand pages, which cost more than the drawing into it).
    picture_ = MappedPixels::ClearImage(size, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    hints_ = hints;
    record_ = true;
}

void VeilBackdrop::BeginPart(const QRect& part) {
    if (record_ && part.contains(box_)) {
        record_ = false;
        recorder_ = new QPainter(&picture_);
        recorder_->setRenderHints(hints_);
        shift_ = QTransform::fromTranslate(-box_.x(), -box_.y());
        drawnBox_ = box_;
        // Drawn into the picture alone when the part is the picture's box and the marked veil
        // puts the picture on the screen; otherwise onto the screen as well.
        recordOnly_ = Marked() && box_.contains(part);
        state_ = State::Recording;
        stale_ = false;
        ++drawings_;
        drawnAt_ << paints_;
        return;
    }
    // The picture shows only within its box; elsewhere the page is drawn as ever.
    state_ = Holds() && drawnBox_.contains(part) ? State::Showing : State::PassThrough;
}

void VeilBackdrop::EndPart() {
    if (state_ != State::Recording) return;
    // The marked veil was not drawn: the screen lacks what lies beneath, which the picture holds.
    if (recordOnly_) again_ = true;
    EndRecording();
}

bool VeilBackdrop::EndPaint(const QRegion& painted) {
    const bool again = again_;
    again_ = false;
    record_ = false;
    EndRecording();
    state_ = State::Outside;
    if (onScreen_ && !again) {
        // What each layer's opaque middle shows on the screen now.
        const QRegion shown = painted + unchanged_;
        for (Lifted& l : layers_) {
            l.shown = false;
            if (!l.layer || l.item->graphicsEffect() != l.layer || !l.layer->Holds()) continue;
            l.opaque = l.layer->Opaque();
            l.drawings = l.layer->Drawings();
            l.at = l.item->sceneTransform();
            l.shown = !l.opaque.isEmpty() && (QRegion(l.opaque.translated(-origin_)) - shown).isEmpty();
        }
    }
    unchanged_ = QRegion();
    blendsFound_ = false;
    ReleaseLayer();
    return again;
}

void VeilBackdrop::EndRecording() {
    delete recorder_;
    recorder_ = nullptr;
    recordOnly_ = false;
    state_ = State::Showing;
}

void VeilBackdrop::BlitPicture(QPainter* painter) {
    painter->save();
    // The whole view: no clip of a parent of the veil, no turn or opacity of the veil's.
    painter->setClipping(false);
    painter->resetTransform();
    painter->setOpacity(1);
    painter->drawImage(QPointF(drawnBox_.topLeft()), picture_);
    painter->restore();
}

namespace {

// The window's own pixels that a painter draws on, when it draws on an image Qt blends
// pixel for pixel as OverBlend does.
QImage* WindowPixels(QPainter* painter) {
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || engine->type() != QPaintEngine::Raster) return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return nullptr;
    return image->devicePixelRatio() == 1 ? image : nullptr;
}

}  // namespace

std::shared_ptr<const VeilBackdrop::Runs> VeilBackdrop::RunsOf(const QImage& image) {
    // A veil's picture stays in the library's cache from one fade to the next: the runs of the
    // latest one are kept as well.
    static std::pair<qint64, std::shared_ptr<const Runs>> latest;
    if (latest.second && latest.first == image.cacheKey()) return latest.second;
    auto runs = std::make_shared<Runs>();
    const int width = image.width();
    runs->rows.reserve(size_t(image.height()) + 1);
    for (int y = 0; y < image.height(); ++y) {
        const int first = int(runs->runs.size());
        runs->rows.push_back(first);
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // Most rows of a fill are the row above again.
        if (y > 0 && std::memcmp(line, image.constScanLine(y - 1), size_t(width) * 4) == 0) {
            const int above = runs->rows[size_t(y) - 1];
            for (int i = above; i < first; ++i) {
                const Run same = runs->runs[size_t(i)];
                runs->runs.push_back(same);
            }
            continue;
        }
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && line[end] == line[x]) ++end;
            if (end - x >= kRunPixels) runs->runs.push_back({x, end, line[x]});
            x = end;
        }
    }
    runs->rows.push_back(int(runs->runs.size()));
    latest = {image.cacheKey(), runs};
    return runs;
}

QRegion VeilBackdrop::PaintClip(QPainter* painter) const {
    const QRegion clip = painter->paintEngine()->systemClip();
    return clip.isEmpty() ? QRegion(drawnBox_) : clip.translated(-origin_);
}

void VeilBackdrop::FindBlends(QPainter* painter) {
    blendsFound_ = true;
    std::vector<Blit> earlier;
    earlier.swap(blits_);
    blended_ = QRegion();
    edges_ = QRegion();
    ReleaseLayer();
    // The veil, drawn by its own paint or as one layer (no cache or clip of Qt's), on the
    // window's pixels at one pixel a pixel.
    if (!onScreen_ || !WindowPixels(painter) || picture_.devicePixelRatio() != 1) return;
    QPaintDevice* device = painter->device();
    auto* view = device && device->devType() == QInternal::Widget
                     ? qobject_cast<QGraphicsView*>(static_cast<QWidget*>(device)->parentWidget())
                     : nullptr;
    if (!view || !view->viewportTransform().isIdentity()) return;
    if (!veil_->isVisible() || veil_->cacheMode() != QGraphicsItem::NoCache) return;
    for (const QGraphicsItem* i = veil_; i; i = i->parentItem())
        if (i->flags() & (QGraphicsItem::ItemClipsToShape | QGraphicsItem::ItemClipsChildrenToShape)) return;
    if (auto* layer = dynamic_cast<FadeLayer*>(veil_->graphicsEffect())) {
        FindLayerBlend(layer);
        return;
    }
    if (!Marked()) return;
    for (const QGraphicsItem* child : veil_->childItems())
        if (child->isVisible()) return;
    // Qt draws nothing of a clip this faint.
    const double opacity = veil_->effectiveOpacity();
    if (opacity < 0.001) return;
    const QTransform at = veil_->sceneTransform();
    BlitRecorder recorder(view->viewport()->size(), 1);
    recorder.KeepPictures();
    {
        QPainter p(&recorder);
        p.setRenderHints(painter->renderHints());
        p.setWorldTransform(at);
        p.setOpacity(opacity);
        QStyleOptionGraphicsItem option;
        veil_->paint(&p, &option, nullptr);
    }
    // Unturned, unscaled blits of whole pictures at whole pixels, and unturned fills of one
    // colour, none over another.
    std::vector<Blit> blits;
    QRegion covered, edges;
    for (qsizetype i = 0; i < recorder.Calls().size(); ++i) {
        const BlitRecorder::Call& call = recorder.Calls()[i];
        if (call.fill) {
            std::optional<Blit> fill = FillOf(call, opacity);
            const QRect box = call.at.toAlignedRect();
            if (!fill || covered.intersects(box)) return;
            covered += box;
            const QRegion edge = QRegion(box) - fill->at;
            if (!edge.isEmpty() && qAlpha(call.colour) == 255) {
                for (const Blit& e : earlier)
                    if (e.fill && e.edges && SameFill(e.call, call)) fill->edges = e.edges;
                if (!fill->edges) fill->edges = EdgesOf(painter->renderHints(), at, edge);
            } else {
                edges += edge;
            }
            blits.push_back(std::move(*fill));
            continue;
        }
        const QImage& image = recorder.Pictures()[i];
        const QRect box = call.at.toRect();
        if (call.picture < 0 || image.format() != QImage::Format_ARGB32_Premultiplied || image.devicePixelRatio() != 1 ||
            !call.transform.isIdentity() || QRectF(box) != call.at || box.size() != image.size() ||
            call.source != QRectF(image.rect()) || call.opacity != opacity ||
            call.mode != int(QPainter::CompositionMode_SourceOver) || covered.intersects(box))
            return;
        covered += box;
        Blit blit;
        blit.image = image;
        blit.at = box;
        for (Blit& e : earlier)
            if (!e.fill && e.image.cacheKey() == image.cacheKey()) blit.runs = e.runs;
        if (!blit.runs) blit.runs = RunsOf(image);
        blits.push_back(std::move(blit));
    }
    if (blits.empty()) return;
    blits_ = std::move(blits);
    blendOpacity_ = opacity;
    blendTransform_ = at;
    // Qt draws the veil in every part of the paint that reaches its box: the background leaves
    // the window's pixels there to the blend.
    const QRect bounds = at.mapRect(veil_->boundingRect()).toAlignedRect();
    for (const Blit& b : blits_) {
        blended_ += b.at & bounds;
        if (b.edges)
            for (const Edge& e : *b.edges) blended_ += e.at & bounds;
    }
    edges_ = edges & bounds;
}

bool VeilBackdrop::SameFill(const BlitRecorder::Call& a, const BlitRecorder::Call& b) {
    return a.at == b.at && a.source == b.source && a.transform == b.transform && a.antialiased == b.antialiased;
}

std::shared_ptr<const std::vector<VeilBackdrop::Edge>> VeilBackdrop::EdgesOf(QPainter::RenderHints hints, const QTransform& at,
                                                                              const QRegion& edge) const {
    // The veil drawn by its own paint at full strength over clear pixels, each strip of its edge
    // apart: an opaque colour leaves there how much of each pixel the fill covers, as Qt's
    // rasterizer covered it, in the pixels' alpha.
    auto edges = std::make_shared<std::vector<Edge>>();
    for (const QRect& strip : edge) {
        Edge e{strip, QImage(strip.size(), QImage::Format_ARGB32_Premultiplied)};
        e.coverage.fill(Qt::transparent);
        QPainter p(&e.coverage);
        p.setRenderHints(hints);
        p.setWorldTransform(at * QTransform::fromTranslate(-strip.x(), -strip.y()));
        QStyleOptionGraphicsItem option;
        veil_->paint(&p, &option, nullptr);
        p.end();
        edges->push_back(std::move(e));
    }
    return edges;
}

std::optional<VeilBackdrop::Blit> VeilBackdrop::FillOf(const BlitRecorder::Call& call, double opacity) {
    if (call.opacity != opacity || call.mode != int(QPainter::CompositionMode_SourceOver)) return std::nullopt;
    // The pixels the fill covers whole: within an antialiased rectangle's edges, or all of one
    // at whole pixels.
    const QRectF r = call.at;
    const bool whole = QRectF(r.toRect()) == r;
    if (!whole && !call.antialiased) return std::nullopt;
    const QRect inside = whole ? r.toRect()
                               : QRect(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
                                       QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    // What Qt's fill at this opacity writes over a clear pixel is the colour it blends there.
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    {
        QPainter p(&pixel);
        p.setOpacity(opacity);
        p.fillRect(QRect(0, 0, 1, 1), QColor::fromRgba(call.colour));
    }
    Blit fill;
    fill.at = inside;
    fill.fill = true;
    fill.colour = reinterpret_cast<const quint32*>(pixel.constBits())[0];
    fill.call = call;
    return fill;
}

void VeilBackdrop::FindLayerBlend(FadeLayer* layer) {
    // The layer as it was last blended; a frame that draws it again, or blends it elsewhere,
    // is drawn as ever.
    if (!layer->Holds()) return;
    const QImage image = layer->Picture().toImage();
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.devicePixelRatio() != 1) return;
    const QRect at(layer->BlendedAt(), image.size());
    QRegion blended = QRegion(at) & drawnBox_;
    // What is drawn between the picture and the veil there (a parent's card, the parent's other
    // children) stays drawn as ever, and the layer is blended over it as ever.
    for (const QGraphicsItem* i : veil_->scene()->items(QRectF(at), Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
        if (i == veil_) break;
        if (!i->isVisible() || std::any_of(groups_.begin(), groups_.end(), [&](const QGraphicsItem* g) { return g == i || g->isAncestorOf(i); }))
            continue;
        // An effect may draw beyond its group's box.
        if (i->graphicsEffect()) return;
        const auto* clip = dynamic_cast<const Clip*>(i);
        if ((i->flags() & QGraphicsItem::ItemHasNoContents) || (clip && !clip->HasOwnArt())) continue;
        blended -= i->sceneBoundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    if (blended.isEmpty()) return;
    Blit blit;
    blit.image = image;
    blit.at = at;
    blits_.push_back(std::move(blit));
    blendOpacity_ = layer->Opacity();
    blended_ = blended;
    blendLayer_ = layer;
    layer->SetBlender([this](QPainter* painter, const QImage& picture, const QPoint& where, double opacity) {
        return BlendLayer(painter, picture, where, opacity);
    });
}

void VeilBackdrop::ReleaseLayer() {
    if (blendLayer_) blendLayer_->SetBlender({});
    blendLayer_ = nullptr;
}

void VeilBackdrop::ShowPicture(QPainter* painter) {
    if (!blendsFound_) FindBlends(painter);
    const QRegion left = blended_.isEmpty() ? QRegion() : PaintClip(painter) - blended_;
    // A paint cut into many small pieces blits the whole picture once instead: the blend writes
    // over it all the same.
    if (blended_.isEmpty() || left.rectCount() > 8) {
        BlitPicture(painter);
        return;
    }
    BlitPicture(painter, left);
}

void VeilBackdrop::BlitPicture(QPainter* painter, const QRegion& region) {
    painter->save();
    painter->setClipping(false);
    painter->resetTransform();
    painter->setOpacity(1);
    for (const QRect& r : region) painter->drawImage(r.topLeft(), picture_, r.translated(-drawnBox_.topLeft()));
    painter->restore();
}

bool VeilBackdrop::Blend(QPainter* painter) {
    if (!blendsFound_ || blits_.empty() || blendLayer_) return false;
    const QRegion clip = PaintClip(painter);
    QImage* window = WindowPixels(painter);
    if (!window || painter->worldTransform() != blendTransform_ || painter->opacity() != blendOpacity_ ||
        painter->hasClipping() || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        // Drawn as ever, over the picture where the background left it out.
        BlitPicture(painter, blended_ & clip);
        return false;
    }
    BlendInto(window, clip);
    return true;
}

bool VeilBackdrop::BlendLayer(QPainter* painter, const QImage& picture, const QPoint& at, double opacity) {
    if (state_ != State::Showing || !blendsFound_ || blits_.size() != 1 || !blendLayer_) return false;
    const Blit& blit = blits_.front();
    const QRegion clip = PaintClip(painter);
    const QRegion skipped = blended_ & clip;
    QImage* window = WindowPixels(painter);
    if (!window || picture.cacheKey() != blit.image.cacheKey() || at != blit.at.topLeft() || opacity != blendOpacity_ ||
        painter->hasClipping() || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        BlitPicture(painter, skipped);
        return false;
    }
    BlendInto(window, skipped);
    // The rest of the layer in this part, over what was drawn between, as Qt blends it.
    const QRegion rest = (clip & blit.at) - blended_;
    if (!rest.isEmpty()) {
        painter->save();
        painter->setClipRegion(rest);
        painter->drawImage(at, picture);
        painter->restore();
    }
    return true;
}

void VeilBackdrop::BlendInto(QImage* window, const QRegion& where) {
    const int alpha = OverBlend::Alpha(blendOpacity_);
    const QRect into = QRect(-origin_, window->size()) & drawnBox_;
    // The window's pixels are written where the painter would write them: the image's data is
    // not detached from the painter's.
    auto* pixels = const_cast<uchar*>(window->constBits());
    const qsizetype stride = window->bytesPerLine();
    for (const Blit& blit : blits_) {
        for (const QRect& part : where) {
            const QRect r = part & blit.at & into;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const int row = y - blit.at.y();
                auto* to = reinterpret_cast<quint32*>(pixels + (y + origin_.y()) * stride) + origin_.x();
                const auto* under = reinterpret_cast<const quint32*>(picture_.constScanLine(y - drawnBox_.y()));
                const int box = drawnBox_.x();
                const int end = r.right() + 1;
                int x = r.left();
                // The colour, faded already, over every pixel of a fill's row.
                if (blit.fill) {
                    OverBlend::RowOfColour(to + x, under + (x - box), blit.colour, end - x, 255);
                    continue;
                }
                // The row's runs of one colour, and pixel by pixel what lies between them.
                const auto* over = reinterpret_cast<const quint32*>(blit.image.constScanLine(row));
                const int from = blit.at.x();
                if (blit.runs) {
                    const Runs& runs = *blit.runs;
                    for (int i = runs.rows[size_t(row)]; i < runs.rows[size_t(row) + 1] && x < end; ++i) {
                        const Run& run = runs.runs[size_t(i)];
                        const int left = std::clamp(from + run.left, x, end);
                        const int right = std::clamp(from + run.right, left, end);
                        OverBlend::Row(to + x, under + (x - box), over + (x - from), left - x, alpha);
                        OverBlend::RowOfColour(to + left, under + (left - box), run.colour, right - left, alpha);
                        x = right;
                    }
                }
                OverBlend::Row(to + x, under + (x - box), over + (x - from), end - x, alpha);
            }
        }
        if (blit.edges) BlendEdges(window, where, blit);
    }
    ++blendings_;
}

void VeilBackdrop::BlendEdges(QImage* window, const QRegion& where, const Blit& fill) {
    const QRect into = QRect(-origin_, window->size()) & drawnBox_;
    auto* pixels = const_cast<uchar*>(window->constBits());
    const qsizetype stride = window->bytesPerLine();
    // Each pixel of the edge as Qt blends a fill's colour over a pixel it covers in part.
    for (const Edge& e : *fill.edges)
        for (const QRect& part : where) {
            const QRect r = part & e.at & into;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* to = reinterpret_cast<quint32*>(pixels + (y + origin_.y()) * stride) + origin_.x();
                const auto* under = reinterpret_cast<const quint32*>(picture_.constScanLine(y - drawnBox_.y()));
                const auto* covers = reinterpret_cast<const quint32*>(e.coverage.constScanLine(y - e.at.y()));
                const auto cover = [&](int x) { return qAlpha(covers[x - e.at.x()]); };
                // Runs of pixels covered alike (a side of the fill) at a time.
                for (int x = r.left(); x <= r.right();) {
                    int end = x + 1;
                    while (end <= r.right() && cover(end) == cover(x)) ++end;
                    OverBlend::RowOfColour(to + x, under + (x - drawnBox_.x()), fill.colour, end - x, cover(x));
                    x = end;
                }
            }
        }
}
