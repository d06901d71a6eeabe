/*
 * Turns answer codes into tile names, season names and month narrations by looking them up in
 * fixed tables. The lookups go through Entry and so share one rule for a code outside its table:
 * the result is an empty text, which MonthNarration tests before it builds on it.
 */
#include "DayRecord.h"

#include "address/Language.h"

namespace DayRecord {

namespace {

template <size_t N>
QString Entry(const std::array<const char*, N>& table, int code) {
    // Both ends are tested on the int, before the cast: a negative code would become a huge index
    // as size_t.
    if (code < 0 || code >= int(N)) return {};
    return QString::fromLatin1(table[size_t(code)]);
}

// By month code, January first.
constexpr std::array<const char*, 12> kSeasonOfMonth = {"winter", "winter", "spring", "spring", "spring", "summer",
                                                        "summer", "summer", "fall",   "fall",   "fall",   "winter"};

}  // namespace

QString WeekdayTile(int code) { return Entry(kWeekdayTiles, code); }
QString MonthTile(int code) { return Entry(kMonthTiles, code); }
QString SeasonTile(int code) { return Entry(kSeasonTiles, code); }
QString MeteoTile(int code) { return Entry(kMeteoTiles, code); }
QString ActivityTile(int code) { return Entry(kActivityTiles, code); }
QString SeasonName(int seasonCode) { return Entry(kSeasonNames, seasonCode); }
QString SeasonOfMonth(int monthCode) { return Entry(kSeasonOfMonth, monthCode); }

QString MonthNarration(int monthCode, const Language& language) {
    const QString word = MonthTile(monthCode);
    // Without this stop a month code of 12 would yield the bare language prefix.
    if (word.isEmpty()) return {};
    if (language.id == LanguageId::Arabic) {
        constexpr int kJanuary = 0, kMarch = 2;
        if (monthCode == kJanuary) return language.Narration(QLatin1String("Janvier"));
        if (monthCode == kMarch) return language.Narration(QLatin1String("Mars"));
    }
    return QLatin1String(language.prefix) + word;
}

bool IsSeasonName(const QString& name) {
    // The comparison is exact: "fall" is a season name, the tile name "Fall" is not.
    for (const char* s : kSeasonNames)
        if (name == QLatin1String(s)) return true;
    return false;
}

int NationalFrame(const QString& language) {
    const Language* l = Language::Find(language);
    return l && l->id == LanguageId::Lebanese ? 2 : 1;
}

}  // namespace DayRecord
