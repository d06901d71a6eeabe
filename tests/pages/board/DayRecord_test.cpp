/*
 * Checks the code tables of DayRecord against lists written out here: tile names, season names,
 * clock days, the flag frame and the month narration assets. The table tests walk the valid codes
 * from 0 and then step just outside them, where the reader must give an empty string. Where a name
 * has to exist as a clip class or a sound, the shared asset library is asked too, so renaming
 * either side alone fails here. No page is opened.
 */
#include "Harness.h"
#include "address/Language.h"
#include "pages/board/DayRecord.h"
#include "platform/AssetLibrary.h"

#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

// One code table: its reader and every code with the tile it gives, as the address carries them.
struct TileTable {
    const char* name;
    // Holds the static readers of DayRecord behind one type, so that a single loop can run over
    // tables of different lengths.
    std::function<QString(int)> tile;
    QStringList tiles;  // by code, from 0
};

// A tile's place in its list is its code, so reordering a list changes what stored codes mean. The
// season list is not in calendar order: code 2 is Summer and code 3 is Spring.
const TileTable kTables[] = {
    {"Weekday", DayRecord::WeekdayTile,
     {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
    {"Month", DayRecord::MonthTile,
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
      "November", "December"}},
    {"Season", DayRecord::SeasonTile, {"Fall", "Winter", "Summer", "Spring"}},
    {"Meteo", DayRecord::MeteoTile, {"Sun", "Cloud", "Rain", "Snow", "Ice"}},
    {"Activity", DayRecord::ActivityTile,
     {"Adha", "Birthday", "Christmas", "Easter", "FatherDay", "Fitr", "Halloween", "MothersDay", "Music", "NewYear",
      "Ramadan", "School", "MySnow", "MySummer", "Thanksgiving", "TreeDay", "Valentine", "National", "Labor", "Palm",
      "Prophet", "Teacher"}},
};

TEST(DayRecord, EachCodeTableGivesItsTileAndNothingOutsideIt) {
    for (const TileTable& t : kTables) {
        SCOPED_TRACE(t.name);
        for (int code = 0; code < t.tiles.size(); ++code) {
            EXPECT_EQ(t.tile(code), t.tiles[code]) << code;
            EXPECT_TRUE(Harness::Assets().HasClass(t.tiles[code])) << "a clip class of the library: " << code;
        }
        // The list size is the first code past the end, 7 for Weekday and 22 for Activity. The
        // smallest int has no positive counterpart, so it catches a bounds check that negates the
        // code.
        for (int outside : {-1, int(t.tiles.size()), 99, std::numeric_limits<int>::min()})
            EXPECT_EQ(t.tile(outside), QString()) << outside;
    }
}

TEST(DayRecord, EveryMonthFallsInItsSeason) {
    const QStringList seasons = {"winter", "winter", "spring", "spring", "spring", "summer",
                                 "summer", "summer", "fall",   "fall",   "fall",   "winter"};
    // Seasons go by whole months, and winter wraps round the year's end: code 11 belongs with 0
    // and 1.
    for (int month = 0; month < 12; ++month) {
        EXPECT_EQ(DayRecord::SeasonOfMonth(month), seasons[month]) << DayRecord::MonthTile(month).toStdString();
        EXPECT_TRUE(DayRecord::IsSeasonName(DayRecord::SeasonOfMonth(month)));
    }
    for (int outside : {-1, 12, 100}) EXPECT_EQ(DayRecord::SeasonOfMonth(outside), QString()) << outside;
}

TEST(DayRecord, SeasonCodesNameTheirBackgroundLayers) {
    const QStringList names = {"fall", "winter", "summer", "spring"};
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(DayRecord::SeasonName(code), names[code]);
        // The name and the tile are the same season.
        EXPECT_EQ(DayRecord::SeasonTile(code).toLower(), names[code]);
    }
    for (int outside : {-1, 4}) EXPECT_EQ(DayRecord::SeasonName(outside), QString()) << outside;
    for (const QString& name : names) EXPECT_TRUE(DayRecord::IsSeasonName(name)) << name.toStdString();
    // The match is exact. The tile name "Fall" is refused although "fall" is a season, so tile and
    // layer names cannot be swapped.
    for (const char* other : {"", "Fall", "autumn", "fall ", "0"}) EXPECT_FALSE(DayRecord::IsSeasonName(other)) << other;
}

TEST(DayRecord, WeekdayCodesAndClockDaysConvertBothWays) {
    // Code 0 Monday to 6 Sunday; the clock's 0 Sunday to 6 Saturday.
    const int clockDayOfCode[7] = {1, 2, 3, 4, 5, 6, 0};
    // The clock day is (code + 1) % 7, so only Sunday wraps, from 6 to 0. Running both directions
    // over the same pairs shows that each undoes the other.
    for (int code = 0; code < 7; ++code) {
        EXPECT_EQ(DayRecord::ClockDayOfWeekdayCode(code), clockDayOfCode[code]) << code;
        EXPECT_EQ(DayRecord::WeekdayCodeOfClockDay(clockDayOfCode[code]), code) << code;
    }
}

TEST(DayRecord, TheNationalTileShowsTheLebaneseFlagOnlyUnderLebanese) {
    const std::pair<const char*, int> cases[] = {
        {"lebanese", 2}, {"arabic", 1}, {"french", 1}, {"english", 1}, {"", 1}, {"Lebanese", 1}};
    for (const auto& [language, frame] : cases) EXPECT_EQ(DayRecord::NationalFrame(language), frame) << language;
}

TEST(DayRecord, MonthNamesAreSpokenByTheLanguagesOwnAssets) {
    // The Arabic assets mix two spellings, AR_Janvier and AR_Mars beside AR_February, so a name
    // cannot be built from the prefix and the English month alone.
    const struct {
        int code;
        LanguageId language;
        const char* asset;
    } cases[] = {{0, LanguageId::Arabic, "AR_Janvier"},   {2, LanguageId::Arabic, "AR_Mars"},
                 {1, LanguageId::Arabic, "AR_February"},  {0, LanguageId::Lebanese, "LB_January"},
                 {2, LanguageId::Lebanese, "LB_March"},   {2, LanguageId::French, "FR_March"},
                 {11, LanguageId::English, "EN_December"}, {12, LanguageId::French, ""},
                 {-1, LanguageId::English, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(DayRecord::MonthNarration(c.code, Language::Of(c.language)), QString::fromLatin1(c.asset)) << c.code;
    // All 48 are in the library.
    for (const Language& l : kLanguages)
        for (int code = 0; code < 12; ++code)
            EXPECT_TRUE(Harness::Assets().HasSound(DayRecord::MonthNarration(code, l))) << code << " " << l.code;
}

}  // namespace
