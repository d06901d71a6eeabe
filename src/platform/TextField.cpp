/*
 * Edits and draws one text box of a clip, with the caret fixed at the end of the text. Keys and
 * input method commits pass through Type, which admits text only if it fits the box at the
 * smallest type size. Text still being composed is kept apart in preedit_ until the input method
 * commits it. Sizing, fitting and painting share one layout routine, so what was measured is what
 * gets drawn. Each change of text, direction or focus ends in update(), and paint works out size
 * and position afresh.
 */
#include "TextField.h"

#include "AssetLibrary.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <memory>

namespace {

constexpr double kCaretWidth = 3;
constexpr double kSizeStep = 1;

// Null when there is no class, no frame or no text layer in the first frame; callers then use a
// default box, size or colour. The pointer points into cls and lives no longer than it.
const ClipLayer* TextLayer(const ClipClass* cls) {
    if (!cls || cls->frames.empty()) return nullptr;
    for (const ClipLayer& layer : cls->frames.front())
        if (layer.kind == ClipLayer::Kind::Text) return &layer;
    return nullptr;
}

QFont FontOf(double size, bool rtl) {
    QFont font;
    // Either script may be typed in either direction: the other family stands behind.
    const QString latin = AssetLibrary::FontFamilyFor(QStringLiteral("en"));
    const QString arabic = AssetLibrary::FontFamilyFor(QStringLiteral("ar"));
    font.setFamilies(rtl ? QStringList{arabic, latin} : QStringList{latin, arabic});
    font.setBold(true);
    // Pixel sizes are whole and must be above zero, so nearby sizes may give the same font: 20.8
    // and 21.2 both become 21.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

// The text laid out in lines of the box's width, from the box's top; height gives the whole height.
std::unique_ptr<QTextLayout> LayOut(const QString& text, double size, bool rtl, double width, double& height) {
    auto layout = std::make_unique<QTextLayout>(text, FontOf(size, rtl));
    QTextOption option(rtl ? Qt::AlignRight : Qt::AlignLeft);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // A word wider than the box is broken inside, so text can outgrow the box only in height, and
    // height is all the callers compare.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width comes first: setting it fills the line with text, and only then is its height
        // known.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

}  // namespace

TextField::TextField(const AssetLibrary& library, const QString& className)
    : Clip(library, className), library_(library) {
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFlag(QGraphicsItem::ItemAcceptsInputMethod, true);
    KeepOwnCache();
    SetHandler(PointerType::Press, [this](PointerEvent&) { Focus(); });
}

QRectF TextField::TextBox() const {
    const ClipLayer* layer = TextLayer(Definition());
    if (!layer) return OwnBounds();
    return layer->box.value_or(Definition()->bounds);
}

double TextField::SizeFor(const QString& text) const {
    const ClipLayer* layer = TextLayer(Definition());
    const double full = layer ? layer->fontSize : 26;
    const QRectF box = TextBox();
    // Tries the layer's size, then one less each time, and takes the first that fits: from 26,
    // text that first fits at 24 takes three layouts. The smallest size is returned without being
    // measured; Fits is what tests it.
    for (double size = full; size > full * kMinTypeScale; size -= kSizeStep) {
        double height = 0;
        LayOut(text, size, rtl_, box.width(), height);
        if (height <= box.height()) return size;
    }
    return full * kMinTypeScale;
}

bool TextField::Fits(const QString& text) const {
    // The length is in UTF-16 units, so a character made of a surrogate pair counts as two.
    if (text.size() > kMaxLength) return false;
    const ClipLayer* layer = TextLayer(Definition());
    const double smallest = (layer ? layer->fontSize : 26) * kMinTypeScale;
    double height = 0;
    LayOut(text, smallest, rtl_, TextBox().width(), height);
    return height <= TextBox().height();
}

// Includes the composed text, as paint does, so the size reported to the input method is the size
// drawn.
double TextField::TypeSize() const { return SizeFor(text_ + preedit_); }

void TextField::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void TextField::SetRightToLeft(bool rtl) {
    if (rtl == rtl_) return;
    rtl_ = rtl;
    update();
}

void TextField::Focus() {
    focused_ = true;
    // Must come before the input method is updated: its queries go to whatever item has the focus.
    setFocus(Qt::MouseFocusReason);
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        im->update(Qt::ImQueryAll);
        im->show();
    }
    update();
}

void TextField::Unfocus() {
    if (!focused_) return;
    focused_ = false;
    // An unfinished composition is dropped here, not added to text_.
    preedit_.clear();
    clearFocus();
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        im->reset();
        im->hide();
    }
    update();
}

bool TextField::Type(const QString& text) {
    QString typed;
    // Works on whole code points so that surrogate pairs stay together. Control characters fall
    // out: "a", a tab and "b" become "ab". What remains is added whole or not at all.
    for (const char32_t c : text.toUcs4())
        if (QChar::isPrint(c) || c == U' ') typed += QString::fromUcs4(&c, 1);
    if (typed.isEmpty() || !Fits(text_ + typed)) return false;
    text_ += typed;
    update();
    return true;
}

void TextField::Erase() {
    if (text_.isEmpty()) return;
    // One letter as the child sees it: a base letter with its marks, or a pair of surrogates.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text_);
    letters.toEnd();
    // With "b" and a combining accent at the end of a three-unit text, the boundary is at 1, so
    // both go in one step.
    const qsizetype at = letters.toPreviousBoundary();
    text_.truncate(at < 0 ? 0 : at);
    update();
}

void TextField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        Erase();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Unfocus();
        break;
    default:
        if (!event->text().isEmpty()) Type(event->text());
        break;
    }
    // Accepted even when nothing was typed, so a key that reaches the field does not pass on to
    // its parent item.
    event->accept();
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    // The input method replaces a stretch before the caret (the caret is always at the end).
    if (event->replacementLength() > 0) {
        // The start is relative to the caret: with five letters, a start of -2 and a length of 2,
        // letters 3 and 4 (from 0) go. This precedes the commit, which is appended at the end.
        const qsizetype from = std::clamp<qsizetype>(text_.size() + event->replacementStart(), 0, text_.size());
        text_.remove(from, std::min<qsizetype>(event->replacementLength(), text_.size() - from));
    }
    if (!event->commitString().isEmpty()) Type(event->commitString());
    // Checked against text_ after the commit, since both are shown together. A composition that
    // does not fit is not shown.
    preedit_ = Fits(text_ + event->preeditString()) ? event->preeditString() : QString();
    update();
    event->accept();
}

void TextField::focusOutEvent(QFocusEvent* event) {
    Clip::focusOutEvent(event);
    // focused_ stays set here; the caret goes because paint also asks for Qt's own focus state.
    update();
}

QVariant TextField::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImFont:
        return FontOf(TypeSize(), rtl_);
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return int(text_.size());
    case Qt::ImSurroundingText:
        return text_;
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImMaximumTextLength:
        return kMaxLength;
    case Qt::ImHints:
        return int(Qt::ImhNone);
    case Qt::ImEnterKeyType:
        return int(Qt::EnterKeyDone);
    case Qt::ImCursorRectangle: {
        const QRectF box = TextBox();
        // Reports the edge of the box towards which the text runs, at full height, not the drawn
        // caret's place.
        return QRectF(rtl_ ? box.left() : box.right() - kCaretWidth, box.top(), kCaretWidth, box.height());
    }
    default:
        return Clip::inputMethodQuery(query);
    }
}

void TextField::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    const ClipClass* cls = Definition();
    if (!cls || cls->frames.empty()) return;
    // The other layers are all painted before the text, whatever their order in the frame.
    for (const ClipLayer& layer : cls->frames.front())
        if (layer.kind != ClipLayer::Kind::Text) library_.PaintLayer(*painter, layer, cls->bounds);
    const ClipLayer* textLayer = TextLayer(cls);
    const QString shown = text_ + preedit_;
    const QRectF box = TextBox();
    double height = 0;
    auto layout = LayOut(shown, SizeFor(shown), rtl_, box.width(), height);
    // The lines as a block, centred on the box's height.
    const QPointF at(box.left(), box.top() + std::max(0.0, (box.height() - height) / 2));
    painter->save();
    painter->setPen(textLayer ? textLayer->color : QColor(0x2E, 0x3A, 0x59));
    // Widened by a caret's width on both sides, so a caret at the very edge is not cut off.
    painter->setClipRect(box.adjusted(-kCaretWidth, 0, kCaretWidth, 0));
    layout->draw(painter, at);
    // The caret: on the screen, while the field has the keyboard.
    if (focused_ && option && (option->state & QStyle::State_HasFocus))
        layout->drawCursor(painter, at, int(shown.size()), int(kCaretWidth));
    painter->restore();
}
