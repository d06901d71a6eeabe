#include "Year.h"

#include "Digit.h"
#include "platform/AssetLibrary.h"

#include <QStringBuilder>

namespace {

constexpr int kFirstSetFrame = 1;
constexpr int kSecondSetFrame = 7;
constexpr int kLowestYear = 1000;
constexpr int kHighestYear = 9999;

QString YearText(int year, DigitGlyphs set) {
    QString text = QString::number(year);
    if (set == DigitGlyphs::Eastern)
        for (QChar& c : text) c = QChar(0x0660 + c.digitValue());
    return text;
}

}  // namespace

Year::Year(Services& services) : Clip(services.assets, QStringLiteral("Year")), library_(services.assets) {
    SetMouseChildren(false);
}

void Year::SetDigit(int year, const QString& language) {
    number = year;
    const auto set = GlyphSetOf(language);
    if (!set) return;
    const int first = *set == DigitGlyphs::Western ? kFirstSetFrame : kSecondSetFrame;
    if (year >= kFirstFramedYear && year <= kLastFramedYear) {
        look_ = Look::Framed;
        ShowFrame(year - kFirstFramedYear + first);
    } else if (year >= kLowestYear && year <= kHighestYear) {
        look_ = Look::Drawn;
        drawn_ = YearText(year, *set);
        textFrame_ = first;
    } else {
        look_ = Look::Blank;
    }
    update();
}

void Year::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    if (look_ == Look::Framed) {
        Clip::paint(painter, option, widget);
        return;
    }
    if (look_ == Look::Blank) return;
    // Drawn once for every tile of the same year and type: the type is large on a large
    // screen, and Qt draws large type glyph by glyph as paths.
    library_.PaintKept(*painter, QStringLiteral("Year:") % QString::number(textFrame_) % u':' % drawn_, boundingRect(),
                       [this](QPainter& p) { DrawYear(p); });
}

void Year::DrawYear(QPainter& painter) const {
    if (const auto card = library_.Class(QStringLiteral("YearCard"))) library_.PaintFrame(painter, *card, 1);
    const ClipClass* own = Definition();
    if (!own || textFrame_ > int(own->frames.size())) return;
    for (ClipLayer layer : own->frames[size_t(textFrame_ - 1)]) {
        if (layer.kind != ClipLayer::Kind::Text) continue;
        // A text that is no key of the strings table is drawn as it stands.
        layer.textKey = drawn_;
        library_.PaintLayer(painter, layer, own->bounds);
        return;
    }
}
