#pragma once

#include "address/Language.h"
#include "platform/Clip.h"
#include "platform/Services.h"

#include <QString>
#include <optional>

// The digit glyphs a display language uses on the number tiles (Eastern Arabic digits for the
// Arabic-script languages); none for any other text.
std::optional<DigitGlyphs> GlyphSetOf(const QString& language);

// A digit tile (frames 1-10: 0 to 9 in Western digits, 11-20: in Eastern Arabic digits). It
// keeps its value apart from the frame it shows, so a page can draw it again in another language.
// The tile takes input as a whole. A value outside 0 to 9 has no glyph: the tile then draws nothing.
class Digit : public Clip {
    Q_OBJECT
public:
    explicit Digit(Services& services);

    // Stores the value and shows its glyph in the language's set; another language leaves the
    // look as it was.
    void SetDigit(int value, const QString& language = QStringLiteral("english"));
    int GetDigit() const { return number; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int number = 0;

private:
    bool blank_ = false;
};
