#include "ChooseYearPage.h"

#include "platform/DeviceClock.h"
#include "widgets/Year.h"

namespace {

constexpr QPointF kOffset(-9, -4);
// The years that have narration.
constexpr int kFirstSpokenYear = 2000;
constexpr int kLastSpokenYear = 2059;

// The six places, top row then bottom row, left to right; the middle column stands a little
// further left on the bottom row.
constexpr std::array<QPointF, ChooseYearPage::kTiles> kPlaces = {{
    {213.45, 307.1}, {430, 307.1}, {642.7, 307.1}, {213.45, 462.25}, {429.55, 462.25}, {642.7, 462.25}}};
// The place of each year of the window (by its index) when the rows run right to left.
constexpr std::array<int, ChooseYearPage::kTiles> kMirroredPlace = {2, 1, 0, 5, 4, 3};

}  // namespace

int ChooseYearPage::WindowStart(int year) {
    // Floor division, so the years before 2012 fall into the windows below it.
    const int offset = year - kWindowBase;
    const int window = offset >= 0 ? offset / kTiles : -((-offset + kTiles - 1) / kTiles);
    return kWindowBase + kTiles * window;
}

ChooseYearPage::ChooseYearPage(Services& services)
    : JudgingQuestionPage(services, QStringLiteral("ChooseYearPage")), firstyear_(WindowStart(services.clock.FullYear())) {
    AddAnswerSlot(QStringLiteral("year"), kOffset);
    for (int i = 0; i < kTiles; ++i) AddTrayTile(firstyear_ + i, QStringLiteral("year%1").arg(i + 1), NewTile(firstyear_ + i));
}

Clip* ChooseYearPage::NewTile(int code) const {
    auto* tile = new Year(services_);
    tile->SetDigit(code, TileLanguage());
    return tile;
}

QPointF ChooseYearPage::HomePosition(int code, const QString& language) const {
    const int index = code - firstyear_;
    if (index < 0 || index >= kTiles) return {};
    const Language* l = Language::Find(language);
    return kPlaces[size_t(l && l->rightToLeft ? kMirroredPlace[size_t(index)] : index)];
}

Sound ChooseYearPage::Narration(int code, const QString& audio) const {
    const int index = code - firstyear_;
    const Language* l = Language::Find(audio);
    if (!l || index < 0 || index >= kTiles) return {};
    return narration_[l->Index()][size_t(index)];
}

void ChooseYearPage::FrameTile(Clip* tile, int code, TileMoment /*moment*/) {
    if (auto* year = dynamic_cast<Year*>(tile)) year->SetDigit(code, TileLanguage());
}

void ChooseYearPage::CreateSounds() {
    JudgingQuestionPage::CreateSounds();
    for (const Language& l : kLanguages) {
        for (int i = 0; i < kTiles; ++i) {
            const int year = firstyear_ + i;
            const bool spoken = year >= kFirstSpokenYear && year <= kLastSpokenYear;
            narration_[l.Index()][size_t(i)] = spoken ? Sound(services_.sound, l.Narration(QLatin1String(QByteArray::number(year)))) : Sound();
        }
    }
}

bool ChooseYearPage::IsRight(int code) const { return code == services_.clock.FullYear(); }
