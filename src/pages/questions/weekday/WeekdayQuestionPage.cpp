#include "WeekdayQuestionPage.h"

#include "pages/board/DayRecord.h"
#include "platform/AssetLibrary.h"
#include "platform/DeviceClock.h"

#include <array>

namespace {

using W = WeekdayQuestionPage;

constexpr QPointF kOffset(-5, -1);
constexpr int kDays = 7;
// Under "arabic" the tiles opened on the page show this frame: in the slot always, in the tray
// for Friday and Sunday; a switch on the page puts every tile on the Arabic frame 3.
constexpr int kArabicOpeningFrame = 7;

struct Weekday {
    const char* name;
    // Top-left corners on the ring: Monday at the left, clockwise over the top for French and
    // English, mirrored for Lebanese, from Sunday at the right anticlockwise for Arabic.
    QPointF latin, lebanese, arabic;
    bool arabicOpensOnFrame7;
};

const std::array<Weekday, kDays> kWeekdays = {{
    {"monday", {181.5, 359.4}, {651.9, 358.8}, {625.3, 198}, false},
    {"tuesday", {209.4, 197.1}, {625.3, 198}, {417.3, 100}, false},
    {"wednesday", {417.3, 100}, {417.3, 100}, {209.4, 197.1}, false},
    {"thursday", {625.3, 198}, {209.4, 197.1}, {181.5, 359.4}, false},
    {"friday", {651.9, 358.8}, {181.5, 359.4}, {315.8, 502.1}, true},
    {"saturday", {521.7, 502.1}, {315.8, 502.1}, {521.7, 502.1}, false},
    {"sunday", {315.8, 502.1}, {521.7, 502.1}, {651.9, 358.8}, true},
}};

// The weekdays' narration words and fields, the fields by language in the language table's order.
constexpr std::array<const char*, kDays> kWords = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};
const std::array<std::array<Sound W::*, kDays>, kLanguages.size()> kNarration = {{
    {&W::fr_monday, &W::fr_tuesday, &W::fr_wednesday, &W::fr_thursday, &W::fr_friday, &W::fr_saturday, &W::fr_sunday},
    {&W::en_monday, &W::en_tuesday, &W::en_wednesday, &W::en_thursday, &W::en_friday, &W::en_saturday, &W::en_sunday},
    {&W::ar_monday, &W::ar_tuesday, &W::ar_wednesday, &W::ar_thursday, &W::ar_friday, &W::ar_saturday, &W::ar_sunday},
    {&W::lb_monday, &W::lb_tuesday, &W::lb_wednesday, &W::lb_thursday, &W::lb_friday, &W::lb_saturday, &W::lb_sunday},
}};

bool IsDay(int code) { return code >= 0 && code < kDays; }

}  // namespace

WeekdayQuestionPage::WeekdayQuestionPage(Services& services, const QString& className, const QString& key,
                                         int dayOffset)
    : JudgingQuestionPage(services, className), dayOffset_(dayOffset) {
    AddAnswerSlot(key, kOffset);
    for (int code = 0; code < kDays; ++code) AddTrayTile(code, QString::fromLatin1(kWeekdays[code].name), NewTile(code));
}

Clip* WeekdayQuestionPage::NewTile(int code) const {
    return new Clip(services_.assets, DayRecord::WeekdayTile(code));
}

QPointF WeekdayQuestionPage::HomePosition(int code, const QString& language) const {
    if (!IsDay(code)) return {};
    const Weekday& day = kWeekdays[size_t(code)];
    // Another value never reaches the page; it gets the French ring.
    const Language* l = Language::Find(language);
    if (l && l->id == LanguageId::Lebanese) return day.lebanese;
    if (l && l->id == LanguageId::Arabic) return day.arabic;
    return day.latin;
}

Sound WeekdayQuestionPage::Narration(int code, const QString& audio) const {
    if (!IsDay(code)) return {};
    const Language* l = Language::Find(audio);
    return l ? this->*kNarration[l->Index()][size_t(code)] : Sound();
}

void WeekdayQuestionPage::FrameTile(Clip* tile, int code, TileMoment moment) {
    const Language* l = Language::Find(selectedlanguage);
    if (!l || !IsDay(code)) return;
    int frame = l->frame;
    if (l->id == LanguageId::Arabic) {
        const bool opening = moment == TileMoment::SlotOnOpen ||
                             (moment == TileMoment::TrayOnOpen && kWeekdays[size_t(code)].arabicOpensOnFrame7);
        if (opening) frame = kArabicOpeningFrame;
    }
    tile->ShowFrame(frame);
}

void WeekdayQuestionPage::CreateSounds() {
    JudgingQuestionPage::CreateSounds();
    for (const Language& l : kLanguages)
        for (int code = 0; code < kDays; ++code)
            this->*kNarration[l.Index()][size_t(code)] = Sound(services_.sound, l.Narration(QLatin1String(kWords[size_t(code)])));
}

int WeekdayQuestionPage::ExpectedWeekday() const { return ((services_.clock.Weekday() + dayOffset_) % kDays + kDays) % kDays; }

bool WeekdayQuestionPage::IsRight(int code) const { return DayRecord::ClockDayOfWeekdayCode(code) == ExpectedWeekday(); }
