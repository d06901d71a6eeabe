/*
 * Checks the language table against a second copy of its expected values, one row a language. One
 * test looks up each code and compares the entry found with its row; the other tries near misses
 * that must find nothing.
 */
#include "address/Language.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* code;
    LanguageId id;
    int frame;
    const char* monthAsset;
    DigitGlyphs digits;
    bool rightToLeft;
    const char* spokenName;
};

const Row kRows[] = {
    {"french", LanguageId::French, 1, "FR_Month", DigitGlyphs::Western, false, "FR_Language"},
    {"english", LanguageId::English, 2, "EN_Month", DigitGlyphs::Western, false, "EN_Language"},
    {"arabic", LanguageId::Arabic, 3, "AR_Month", DigitGlyphs::Eastern, true, "AR_ARABI"},
    {"lebanese", LanguageId::Lebanese, 4, "LB_Month", DigitGlyphs::Eastern, true, "LB_Language"},
};

TEST(LanguageTable, EachCodeReadsAsItsRow) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.code);
        const Language* l = Language::Find(QString::fromLatin1(r.code));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->id, r.id);
        // Compares addresses: both lookups must hand out the same entry, not equal copies.
        EXPECT_EQ(&Language::Of(r.id), l);
        EXPECT_EQ(l->Code(), QLatin1String(r.code));
        EXPECT_EQ(l->frame, r.frame);
        EXPECT_EQ(Language::FrameOf(QString::fromLatin1(r.code)), r.frame);
        EXPECT_EQ(l->Narration(QLatin1String("Month")), QLatin1String(r.monthAsset));
        EXPECT_EQ(l->digits, r.digits);
        EXPECT_EQ(l->rightToLeft, r.rightToLeft);
        EXPECT_EQ(QLatin1String(l->spokenName), QLatin1String(r.spokenName));
        EXPECT_EQ(kLanguages[l->Index()].id, r.id);
    }
}

TEST(LanguageTable, AnyOtherTextIsNoLanguage) {
    // Matching is exact: another case, a short form, a trailing space or line break, or text after
    // the code finds nothing, and the frame is then 0, which no row uses.
    for (const char* text : {"", "French", "fr", "arabic ", "lebanese&x=1", "english\n"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Language::Find(QString::fromLatin1(text)), nullptr);
        EXPECT_EQ(Language::FrameOf(QString::fromLatin1(text)), 0);
    }
}

}  // namespace
