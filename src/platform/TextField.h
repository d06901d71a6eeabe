#pragma once

#include "Clip.h"

class AssetLibrary;

// A text field the child types into, drawn as its class's art: every layer but the text layer
// as it stands, and in the text layer's box, type and colour the field's own text. A press on the
// field gives it the keyboard (on a tablet the platform's input method opens); the text wraps,
// shrinks to stay inside its box, and refuses what would no longer fit. The caret is drawn only
// on the screen while the field has the keyboard, never in a picture of the field.
class TextField : public Clip {
    Q_OBJECT
public:
    // The smallest type, as a part of the art's, before the field refuses more text.
    static constexpr double kMinTypeScale = 0.55;
    static constexpr int kMaxLength = 300;

    TextField(const AssetLibrary& library, const QString& className);

    QString Text() const { return text_; }
    void SetText(const QString& text);
    // Right to left: Arabic script, the text runs from the right edge.
    void SetRightToLeft(bool rtl);
    bool RightToLeft() const { return rtl_; }

    void Focus();
    void Unfocus();
    bool Focused() const { return focused_; }
    // As typing on the keyboard: text added at the end, when it fits. Returns whether it did.
    bool Type(const QString& text);
    // As the erase key: the last letter goes.
    void Erase();

    // The type size the text is drawn at now.
    double TypeSize() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool Fits(const QString& text) const;
    double SizeFor(const QString& text) const;
    QRectF TextBox() const;

    const AssetLibrary& library_;
    QString text_;
    QString preedit_;
    bool rtl_ = false;
    bool focused_ = false;
};
