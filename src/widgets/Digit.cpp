/*
 * Maps a language to its set of digit glyphs and a value to the tile's frame; SetDigit decides
 * between a glyph and a blank tile, and paint only reads that choice.
 */
#include "Digit.h"

namespace {

constexpr int kFirstSetFrame = 1;
constexpr int kSecondSetFrame = 11;

}  // namespace

std::optional<DigitGlyphs> GlyphSetOf(const QString& language) {
    if (const Language* l = Language::Find(language)) return l->digits;
    return std::nullopt;
}

Digit::Digit(Services& services) : Clip(services.assets, QStringLiteral("Digit")) { SetMouseChildren(false); }

void Digit::SetDigit(int value, const QString& language) {
    number = value;
    const auto set = GlyphSetOf(language);
    if (!set) return;
    blank_ = value < 0 || value > 9;
    // 7 is frame 8 in Western digits and frame 18 in Eastern ones.
    if (!blank_) ShowFrame(value + (*set == DigitGlyphs::Western ? kFirstSetFrame : kSecondSetFrame));
    update();
}

void Digit::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (!blank_) Clip::paint(painter, option, widget);
}
