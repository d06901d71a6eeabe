#pragma once

#include <QString>
#include <QStringView>
#include <array>

// The four display and narration languages, as the address names them ("language", "audio").
enum class LanguageId { French, English, Arabic, Lebanese };

// The digits a language writes on number tiles.
enum class DigitGlyphs { Western, Eastern };

// Everything that changes with a language, in one row. Pages and widgets read this table and keep
// no language table of their own; what is only a page's (its layout per language) it keys by id.
struct Language {
    LanguageId id;
    const char* code;        // the address value
    int frame;               // the frame of a language clip: 1 French, 2 English, 3 Arabic, 4 Lebanese
    const char* prefix;      // of its narration assets: "FR_" + "Month"
    DigitGlyphs digits;
    bool rightToLeft;        // Arabic script: mirrored tile rows, swapped paging arrows
    const char* spokenName;  // the narration asset that says the language's own name

    QString Code() const { return QString::fromLatin1(code); }
    // The row's place in the table, for a page's own tables in the same order.
    size_t Index() const { return size_t(id); }
    // The narration asset of a word in this language, e.g. "FR_" + "Month".
    QString Narration(QLatin1String word) const { return QLatin1String(prefix) + word; }

    // The row of an address value; nullptr for anything but the four codes.
    static const Language* Find(QStringView code);
    static const Language& Of(LanguageId id);
    // The frame of a language clip for an address value; 0 for anything but the four codes.
    static int FrameOf(QStringView code);
    static QString CodeOf(LanguageId id) { return Of(id).Code(); }
};

// In frame order.
inline constexpr std::array<Language, 4> kLanguages = {{
    {LanguageId::French, "french", 1, "FR_", DigitGlyphs::Western, false, "FR_Language"},
    {LanguageId::English, "english", 2, "EN_", DigitGlyphs::Western, false, "EN_Language"},
    {LanguageId::Arabic, "arabic", 3, "AR_", DigitGlyphs::Eastern, true, "AR_ARABI"},
    {LanguageId::Lebanese, "lebanese", 4, "LB_", DigitGlyphs::Eastern, true, "LB_Language"},
}};
