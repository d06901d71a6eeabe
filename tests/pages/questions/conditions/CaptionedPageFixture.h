#pragma once

#include "../QuestionPageFixture.h"
#include "pages/questions/conditions/CaptionedQuestionPage.h"

#include <cmath>

// A captioned question page, with helpers that read its tiles, captions and texts.
class CaptionedPage : public QuestionPageFixture<CaptionedQuestionPage> {
protected:
    Clip* Tile(int code) const { return page->TrayTile(code); }
    Clip* Caption(int code) const {
        Clip* c = page->Caption(code);
        EXPECT_NE(c, nullptr) << "no caption for code " << code;
        return c;
    }
    Clip* SlotTile() const { return page->SlotTile(); }
    int Answer() const { return page->AnswerCode(); }
    Clip* Slot(const char* key) const {
        Clip* c = C(QString::fromLatin1(key));
        EXPECT_NE(c, nullptr) << "no slot " << key;
        return c;
    }
    static bool Near(double a, double b) { return std::abs(a - b) < 0.02; }
    bool ConfirmInert() const { return C("confirm")->Alpha() == 0.5 && !C("confirm")->HasHandler(PointerType::Tap); }
    // The frames of the texts that follow the display language.
    std::string TextFrames() const {
        QStringList out;
        for (const char* n : {"date", "title", "confirm", "autotext"}) out << QString::number(C(QLatin1String(n))->CurrentFrame());
        return out.join(',').toStdString();
    }
};
