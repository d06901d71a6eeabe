#include "SwingLayer.h"

#include "Clip.h"
#include "ClipPicture.h"
#include "MappedPixels.h"

#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Put on each sibling beneath the parts: draws nothing where the layer's still picture shows,
// and tells the layer when something inside the sibling changed.
class StillCover : public ItemCover {
public:
    explicit StillCover(SwingLayer* owner) : owner_(owner) {}
    void Release() { owner_ = nullptr; }

protected:
    void draw(QPainter* painter) override {
        if (owner_ && owner_->PaintInside(painter)) {
            owner_->coveredThisPaint_ = true;
            return;
        }
        drawSource(painter);
    }
    void sourceChanged(ChangeFlags flags) override {
        if (owner_ && (flags & (SourceInvalidated | SourceBoundingRectChanged | SourceDetached))) owner_->Stale();
    }

private:
    SwingLayer* owner_;
};

namespace {

// Whether the layer can draw the item and what lies on it as the scene does: nothing clipped,
// no effect of its own.
bool Plain(const QGraphicsItem* item, bool top) {
    if (item->flags() & (QGraphicsItem::ItemClipsToShape | QGraphicsItem::ItemClipsChildrenToShape)) return false;
    if (item->graphicsEffect() && !(top && dynamic_cast<StillCover*>(item->graphicsEffect()))) return false;
    const QList<QGraphicsItem*> children = item->childItems();
    return std::all_of(children.begin(), children.end(), [](const QGraphicsItem* c) { return Plain(c, false); });
}

bool Opaque(const QImage& image) {
    // The pixels' bits joined row by row: the alpha byte keeps all its bits only if every pixel's does.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb all = 0xffffffffu;
        for (int x = 0; x < image.width(); ++x) all &= line[x];
        if (qAlpha(all) != 255) return false;
    }
    return true;
}

}  // namespace

SwingLayer::SwingLayer(const QList<Clip*>& parts, const QRectF& travel) : travel_(travel) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    if (parts.isEmpty() || !parts.front()) return;
    QGraphicsItem* parent = parts.front()->parentItem();
    if (!parent) return;
    // The parts must be one run of the parent's children: the layer draws them in that place.
    const QList<QGraphicsItem*> siblings = parent->childItems();
    qsizetype first = siblings.size(), last = -1;
    for (Clip* p : parts) {
        if (!p || p->parentItem() != parent || p->graphicsEffect()) {
            setParentItem(parent);
            return;
        }
        const qsizetype at = siblings.indexOf(p);
        first = std::min(first, at);
        last = std::max(last, at);
    }
    setParentItem(parent);
    if (last - first + 1 != parts.size()) return;
    if (last + 1 < siblings.size()) stackBefore(siblings[last + 1]);
    // Qt neither draws a part at opacity 0 nor repaints where it moves; the layer draws it at
    // the clip's own alpha.
    for (qsizetype i = first; i <= last; ++i) {
        auto* clip = static_cast<Clip*>(siblings[i]);
        clip->setOpacity(0);
        parts_.append({clip, {}, {}});
    }
    holding_ = true;
    // The covers go on at once: Qt tells each of its sibling before the next paint.
    QList<QGraphicsItem*> groups;
    if (Beneath(groups)) Cover(groups);
    else stillRefused_ = true;
    Changed();
}

SwingLayer::~SwingLayer() { Release(); }

void SwingLayer::Release() {
    GiveUpStill();
    holding_ = false;
    for (Part& p : parts_)
        if (p.clip && p.clip->opacity() == 0) p.clip->setOpacity(p.clip->Alpha());
    parts_.clear();
    update();
}

bool SwingLayer::ViewPlacement(QTransform& view, double& ratio) const {
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>();
    if (views.isEmpty()) return false;
    view = views.front()->viewportTransform();
    ratio = views.front()->devicePixelRatioF();
    return true;
}

void SwingLayer::Changed() {
    if (!holding_) return;
    QTransform view;
    double ratio = 1;
    if (!ViewPlacement(view, ratio)) {
        // Off the screen: nothing to compare with, the whole box is drawn again.
        for (Part& p : parts_) p.drawn.clear();
        update();
        return;
    }
    const QTransform toDevice = sceneTransform() * view * QTransform::fromScale(ratio, ratio);
    // Qt repaints a few pixels around what an item asks for: the box reaches that far too.
    const QRectF unit = toDevice.mapRect(QRectF(0, 0, 1, 1));
    const QMarginsF margin(kRepaintPixels / unit.width(), kRepaintPixels / unit.height(), kRepaintPixels / unit.width(),
                           kRepaintPixels / unit.height());
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    if (unit.width() > 0 && unit.height() > 0 && !(near(margin.left(), margin_.left()) && near(margin.top(), margin_.top()))) {
        prepareGeometryChange();
        margin_ = margin;
    }
    const QRect box = toDevice.mapRect(travel_).toAlignedRect();
    // Each part's pixels are drawn again on their own: a box round two parts apart would draw
    // what lies between them as well.
    QList<QRect> dirty;
    BlitRecorder recorder(QSize(std::max(1, box.right() + 1), std::max(1, box.bottom() + 1)), ratio);
    for (Part& p : parts_) {
        if (!p.clip) continue;
        // A part whose alpha was set again is drawn by Qt once more: it is given back.
        if (p.clip->opacity() != 0) {
            Release();
            return;
        }
        recorder.Clear();
        {
            QPainter painter(&recorder);
            painter.setOpacity(effectiveOpacity());
            if (p.clip->isVisible()) PaintClipTree(painter, *p.clip, p.clip->sceneTransform() * view);
        }
        if (recorder.Calls() == p.drawn) continue;
        const QRect touched = recorder.Touched();
        if (!touched.isEmpty() && !box.contains(touched)) {
            // Out of the box the layer draws in: Qt draws the parts again.
            Release();
            return;
        }
        dirty << (p.touched | touched);
        p.drawn = recorder.Calls();
        p.touched = touched;
    }
    // The view is asked for each part's pixels itself: Qt joins the updates of one item into one
    // box round them all, and a pendulum above a wide card would repaint the box between them.
    QWidget* viewport = scene()->views().front()->viewport();
    const QTransform toViewport = QTransform::fromScale(1 / ratio, 1 / ratio);
    for (const QRect& r : dirty)
        if (!r.isEmpty()) viewport->update(toViewport.mapRect(QRectF(r)).toAlignedRect());
}

bool SwingLayer::Beneath(QList<QGraphicsItem*>& groups) const {
    const QGraphicsItem* parent = parentItem();
    if (!parent || parts_.isEmpty()) return false;
    // The parent's own art lies beneath all of its children, and cannot be drawn apart.
    const auto* clip = dynamic_cast<const Clip*>(parent);
    if (!(parent->flags() & QGraphicsItem::ItemHasNoContents) && (!clip || clip->HasOwnArt())) return false;
    const QRectF box = mapRectToScene(boundingRect());
    for (QGraphicsItem* s : parent->childItems()) {
        if (s == parts_.front().clip.data()) return true;
        if (s == this) continue;
        const QRectF reach = s->sceneBoundingRect() | s->mapRectToScene(s->childrenBoundingRect());
        if (!s->isVisible() || !reach.intersects(box)) continue;
        if (!Plain(s, true)) return false;
        groups << s;
    }
    return false;
}

void SwingLayer::Cover(const QList<QGraphicsItem*>& groups) {
    covers_.Cover(groups, [this] { return new StillCover(this); });
    stale_ = true;
    awaitingNotice_ = true;
}

void SwingLayer::GiveUpStill() {
    stillRefused_ = true;
    covers_.Clear();
    still_ = QImage();
}

bool SwingLayer::PaintInside(QPainter* painter) const {
    if (!HoldsStill() || !painter) return false;
    const QPaintEngine* engine = painter->paintEngine();
    // A paint without a clip of the system's (a picture of the view) draws everything.
    const QRegion clip = engine ? engine->systemClip() : QRegion();
    return !clip.isEmpty() && systemBox_.contains(clip.boundingRect());
}

bool SwingLayer::DrawStill(const QPainter& painter, const QRect& deviceBox) {
    const QList<QGraphicsItem*> groups = Covered();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image = MappedPixels::ClearImage(deviceBox.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    {
        QPainter p(&image);
        p.setRenderHints(painter.renderHints());
        p.setOpacity(painter.opacity());
        const QTransform view = sceneTransform().inverted() * painter.worldTransform();
        const QTransform place = view * QTransform::fromTranslate(-deviceBox.x() / ratio, -deviceBox.y() / ratio);
        // In stacking order, as the parent's children list them.
        for (QGraphicsItem* s : parentItem()->childItems())
            if (groups.contains(s)) PaintClipTree(p, *s, s->sceneTransform() * place);
    }
    // Only an opaque picture stands for what lies beneath it, whatever that is.
    if (!Opaque(image)) return false;
    // Opaque premultiplied pixels are already RGB32 pixels: Qt's conversion would unpremultiply
    // each one, about 1.5 ms for the clock page's box at 2560x1600.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    still_ = std::move(image);
    return true;
}

void SwingLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!holding_) return;
    // The siblings beneath drew nothing in this paint: what lies beneath is the layer's to draw.
    const bool beneath = coveredThisPaint_;
    coveredThisPaint_ = false;
    const QList<QGraphicsItem*> covered = Covered();
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = painter->worldTransform() * QTransform::fromScale(ratio, ratio);
    bool giveUp = false;
    if (!stillRefused_) {
        QList<QGraphicsItem*> groups;
        if (!Beneath(groups)) giveUp = true;
        else if (groups != covered) Cover(groups);
    }
    if (!stillRefused_ && !giveUp) {
        // The picture holds the siblings where they stood, at this scale and opacity.
        QList<QTransform> placed;
        for (const QGraphicsItem* item : Covered()) placed << item->sceneTransform();
        const QRect box = toDevice.mapRect(boundingRect()).toAlignedRect();
        if (placed != placed_ || box != stillBox_ || painter->opacity() != stillOpacity_) stale_ = true;
        if (!stale_) {
            drawnInARow_ = 0;
        } else if (drawnInARow_ >= kThrashingDrawings || !DrawStill(*painter, box)) {
            giveUp = true;
        } else {
            placed_ = placed;
            stillBox_ = box;
            // The system's clip is in the coordinates of the device the view draws on.
            const QPointF offset = painter->deviceTransform().map(QPointF()) - toDevice.map(QPointF());
            systemBox_ = box.translated(offset.toPoint());
            stillOpacity_ = painter->opacity();
            stale_ = false;
            ++drawnInARow_;
            ++stillDrawings_;
            // After the first paint through new covers, Qt tells each that its sibling changed
            // when the scene next goes through its changed items. The layer asks the view for
            // its repaints itself, so that could wait for some later change and draw the
            // picture again then: an update of the layer brings the notice on now.
            if (awaitingNotice_) {
                awaitingNotice_ = false;
                update();
            }
        }
    }
    // The painter stands at this item's place on the view: the parts are placed from the same view.
    const QTransform view = sceneTransform().inverted() * painter->worldTransform();
    if (beneath && HoldsStill()) {
        painter->save();
        painter->resetTransform();
        painter->setOpacity(1);
        painter->drawImage(QPointF(stillBox_.topLeft()) / ratio, still_);
        painter->restore();
    } else if (beneath) {
        // No picture to stand for them now: the siblings are drawn here as Qt would have.
        for (QGraphicsItem* s : parentItem()->childItems())
            if (covered.contains(s)) PaintClipTree(*painter, *s, s->sceneTransform() * view);
    }
    if (giveUp) GiveUpStill();
    for (const Part& p : parts_)
        if (p.clip && p.clip->isVisible()) PaintClipTree(*painter, *p.clip, p.clip->sceneTransform() * view);
}

QList<QGraphicsItem*> SwingLayer::Covered() const { return covers_.Items(); }
