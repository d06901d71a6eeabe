/*
 * Drives a text field by direct calls, key presses and input-method events, and checks what its
 * text, focus, type size and pixels become. The fixture puts a new field into a new scene for each
 * test, and events go through that scene straight to the field. Drawing is compared in two ways:
 * paint called by hand with a chosen focus state, and the picture that PictureOf makes.
 */
#include "Harness.h"
#include "platform/ClipPicture.h"
#include "platform/TextField.h"

#include <QGraphicsScene>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <gtest/gtest.h>

namespace {

class Field : public ::testing::Test {
protected:
    // The scene takes ownership of the field and deletes it, so the fixture has no delete.
    Field() { scene.addItem(field); }
    void Key(int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        scene.sendEvent(field, &press);
    }
    QImage Painted(bool focusState) {
        const QSize size = field->OwnBounds().size().toSize();
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QStyleOptionGraphicsItem option;
        // The state is set by hand, so it can disagree with the field's own focus, as the caret
        // test needs.
        if (focusState) option.state |= QStyle::State_HasFocus;
        field->paint(&p, &option, nullptr);
        p.end();
        return image;
    }

    QGraphicsScene scene;
    TextField* field = new TextField(Harness::Assets(), QStringLiteral("NoteField"));
};

TEST_F(Field, TypesAndErasesLetterByLetterInEveryScript) {
    struct {
        const char* typed;
        const char* afterErase;
    } cases[] = {
        {"chat", "cha"},
        {"cafe\u0301", "caf"},             // an accent typed as a mark goes with its letter
        {"\u0628\u064E\u0628", "\u0628\u064E"},  // Arabic letters with a vowel mark
        {"ok \U0001F600", "ok "},          // a letter outside the basic plane
        {"", ""},
    };
    for (const auto& c : cases) {
        field->SetText({});
        // The empty case types nothing, so Erase meets a field without text and must leave it
        // empty.
        if (*c.typed) {
            EXPECT_TRUE(field->Type(QString::fromUtf8(c.typed)));
        }
        EXPECT_EQ(field->Text(), QString::fromUtf8(c.typed));
        // One call takes two UTF-16 units for e with its accent and for the letter outside the
        // basic plane, but one for the last Arabic letter, and the vowel mark before that stays.
        field->Erase();
        EXPECT_EQ(field->Text(), QString::fromUtf8(c.afterErase)) << c.typed;
    }
}

TEST_F(Field, TheKeyboardTypesErasesAndLetsGo) {
    field->Focus();
    EXPECT_TRUE(field->Focused());
    Key(Qt::Key_H, "h");
    Key(Qt::Key_I, "i");
    Key(Qt::Key_Backspace);
    Key(Qt::Key_A, "a");
    Key(Qt::Key_Tab, "\t");  // not a letter: nothing
    EXPECT_EQ(field->Text(), "ha");
    Key(Qt::Key_Return);
    EXPECT_FALSE(field->Focused());
}

TEST_F(Field, TheInputMethodCommitsReplacesAndShowsWhatIsBeingComposed) {
    field->SetRightToLeft(true);
    field->Focus();
    QInputMethodEvent compose(QStringLiteral("مر"), {});
    scene.sendEvent(field, &compose);
    EXPECT_EQ(field->Text(), QString()) << "still being composed";
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(QStringLiteral("مرحبا"));
    scene.sendEvent(field, &commit);
    EXPECT_EQ(field->Text(), QStringLiteral("مرحبا"));
    QInputMethodEvent correct(QString(), {});
    // The start counts from the cursor: at 5, -2 with length 2 replaces letters 3 and 4 by the
    // same two letters. If the replacement were ignored, the text would grow to seven letters.
    correct.setCommitString(QStringLiteral("با"), -2, 2);
    scene.sendEvent(field, &correct);
    EXPECT_EQ(field->Text(), QStringLiteral("مرحبا"));
    EXPECT_EQ(field->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("مرحبا"));
    EXPECT_EQ(field->inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
}

TEST_F(Field, TextShrinksToStayInsideItsBoxAndWhatNoLongerFitsIsRefused) {
    const double full = field->TypeSize();
    int accepted = 0;
    while (field->Type(QStringLiteral("un grand jour ")) && accepted < 1000) ++accepted;
    ASSERT_GT(accepted, 2);
    ASSERT_LT(accepted, 1000) << "a field that takes everything overflows its box";
    EXPECT_LT(field->TypeSize(), full);
    EXPECT_GE(field->TypeSize(), full * TextField::kMinTypeScale - 1e-9);
    const QString before = field->Text();
    EXPECT_FALSE(field->Type(QStringLiteral("encore")));
    EXPECT_EQ(field->Text(), before);
}

TEST_F(Field, TheCaretIsOnTheScreenOnlyNeverInAPicture) {
    field->SetText(QStringLiteral("Bonjour"));
    const QImage unfocused = PictureOf(*field, field->OwnBounds().size().toSize());
    field->Focus();
    EXPECT_EQ(PictureOf(*field, field->OwnBounds().size().toSize()), unfocused);
    EXPECT_NE(Painted(true), Painted(false));
    field->Unfocus();
    // The focus flag in the option brings no caret by itself once the field has let go.
    EXPECT_EQ(Painted(true), Painted(false));
}

}  // namespace
