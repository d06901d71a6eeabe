#pragma once

#include <QString>
#include <array>

struct Language;

// The code tables of the day's answers as the address carries them, and the helpers that go with
// them: every page that turns a code into a tile or a season name uses these.
namespace DayRecord {

// Tile class names by code.
inline constexpr std::array<const char*, 7> kWeekdayTiles = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                             "Friday", "Saturday", "Sunday"};
inline constexpr std::array<const char*, 12> kMonthTiles = {"January", "February", "March",     "April",
                                                            "May",     "June",     "July",      "August",
                                                            "September", "October", "November", "December"};
inline constexpr std::array<const char*, 4> kSeasonTiles = {"Fall", "Winter", "Summer", "Spring"};
inline constexpr std::array<const char*, 5> kMeteoTiles = {"Sun", "Cloud", "Rain", "Snow", "Ice"};
inline constexpr std::array<const char*, 22> kActivityTiles = {
    "Adha",    "Birthday", "Christmas", "Easter", "FatherDay",    "Fitr",    "Halloween", "MothersDay",
    "Music",   "NewYear",  "Ramadan",   "School", "MySnow",       "MySummer", "Thanksgiving", "TreeDay",
    "Valentine", "National", "Labor",   "Palm",   "Prophet",      "Teacher"};
// The names of the season layers of the backgrounds, by season code (the tiles' order).
inline constexpr std::array<const char*, 4> kSeasonNames = {"fall", "winter", "summer", "spring"};

// The tile class of a code, or the empty text when the code is outside the table.
QString WeekdayTile(int code);
QString MonthTile(int code);
QString SeasonTile(int code);
QString MeteoTile(int code);
QString ActivityTile(int code);

// The season name of a season code ("" outside the table), and the season a month falls in:
// September to November "fall", December to February "winter", March to May "spring",
// June to August "summer" ("" outside 0 to 11).
QString SeasonName(int seasonCode);
QString SeasonOfMonth(int monthCode);
// Whether a text is one of the four season names.
bool IsSeasonName(const QString& name);

// The narration asset that says a month's name in a language: the language's prefix and the
// English name, but Arabic keeps its own two for January and March ("AR_Janvier", "AR_Mars");
// "" outside 0 to 11.
QString MonthNarration(int monthCode, const Language& language);

// The frame of the `National` event tile: the Lebanese flag under "lebanese", the generic
// national day under every other display language.
int NationalFrame(const QString& language);

// The device clock counts weekdays 0 Sunday to 6 Saturday, the codes 0 Monday to 6 Sunday.
inline int WeekdayCodeOfClockDay(int clockDay) { return (clockDay + 6) % 7; }
inline int ClockDayOfWeekdayCode(int code) { return (code + 1) % 7; }

}  // namespace DayRecord
