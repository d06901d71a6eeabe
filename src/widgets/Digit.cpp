#include "Digit.h"

namespace {

constexpr int kFirstSetFrame = 1;
constexpr int kSecondSetFrame = 11;

}  // namespace

std::optional<GlyphSet> GlyphSetOf(const QString& language) {
    if (language == QLatin1String("english") || language == QLatin1String("french")) return GlyphSet::Western;
    if (language == QLatin1String("arabic") || language == QLatin1String("lebanese")) return GlyphSet::Eastern;
    return std::nullopt;
}

Digit::Digit(Services& services) : Clip(services.assets, QStringLiteral("Digit")) { SetMouseChildren(false); }

void Digit::SetDigit(int value, const QString& language) {
    number = value;
    const auto set = GlyphSetOf(language);
    if (!set) return;
    blank_ = value < 0 || value > 9;
    if (!blank_) ShowFrame(value + (*set == GlyphSet::Western ? kFirstSetFrame : kSecondSetFrame));
    update();
}

void Digit::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (!blank_) Clip::paint(painter, option, widget);
}
