#include "Harness.h"
#include "platform/AssetLibrary.h"

#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QResource>
#include <QTextLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

// A clip draws only inside its class bounds, so a text layer must lie within them, and its words
// must fit its box as the library draws them: a line that runs wider than the box, or lines
// taller than it, show a clipped or overflowing word.
constexpr double kTolerance = 0.5;  // design units; below a pixel at every screen size

struct TextFault {
    QString cls;
    int frame;
    QString key;
    QString lang;
    QString what;
};

std::string Describe(const TextFault& f) {
    return QStringLiteral("%1 frame %2, %3 (%4): %5").arg(f.cls).arg(f.frame).arg(f.key, f.lang, f.what).toStdString();
}

QRectF DrawnBox(const ClipLayer& layer, const QRectF& bounds) {
    const QRectF box = layer.box.value_or(bounds);
    if (layer.rotation == 0) return box;
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.rotate(layer.rotation);
    t.translate(-box.center().x(), -box.center().y());
    return t.mapRect(box);
}

// The smallest rectangle holding the visible ink of an image.
QRect InkRect(const QImage& image) {
    constexpr int kVisible = 32;  // alpha below this is antialiasing fringe
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) >= kVisible) ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// What goes wrong with one text layer's words in its box, or empty when they show whole.
QString TextFaultOf(const AssetLibrary& lib, const ClipLayer& layer, const QRectF& bounds) {
    const QRectF box = layer.box.value_or(bounds);
    const QRectF drawn = DrawnBox(layer, bounds);
    if (!bounds.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(drawn)) {
        return QStringLiteral("box %1,%2 %3x%4 lies outside the bounds %5,%6 %7x%8")
            .arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())
            .arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height());
    }
    // The words are set as the library sets them (its font, size, shrinking, alignment, direction
    // and wrapping) but drawn without the box's clip, at twice the design scale, on a margin
    // around the box: any ink outside the box is what the painted layer cuts off.
    const QString text = lib.Text(layer.textKey, layer.lang);
    const QFont font = AssetLibrary::FittedFont(layer, text, box.width());
    const QTextOption option = AssetLibrary::TextOptionFor(layer);
    constexpr double kScale = 2;
    const QSizeF margin(std::max(box.width(), 100.0), std::max(2 * box.height(), 100.0));
    QImage image(((box.size() + 2 * margin) * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    painter.translate(margin.width() - box.x(), margin.height() - box.y());
    painter.setFont(font);
    painter.setLayoutDirection(option.textDirection());
    painter.setPen(Qt::black);
    painter.drawText(box, int(option.alignment()) | Qt::TextWordWrap | Qt::TextDontClip, text);
    painter.end();
    const QRect inkPx = InkRect(image);
    if (inkPx.isEmpty()) return QStringLiteral("\"%1\" draws nothing").arg(text);
    const QRectF ink = QRectF(QPointF(inkPx.x(), inkPx.y()) / kScale, QSizeF(inkPx.size()) / kScale)
                           .translated(box.x() - margin.width(), box.y() - margin.height());
    if (box.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(ink)) return {};
    return QStringLiteral("\"%1\" at %2 inks %3,%4 %5x%6 beyond its box %7,%8 %9x%10")
        .arg(text).arg(font.pixelSize())
        .arg(ink.x(), 0, 'f', 1).arg(ink.y(), 0, 'f', 1).arg(ink.width(), 0, 'f', 1).arg(ink.height(), 0, 'f', 1)
        .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

std::vector<TextFault> TextFaults(const AssetLibrary& lib) {
    std::vector<TextFault> faults;
    for (const QString& name : lib.ClassNames()) {
        const auto cls = lib.Class(name);
        for (size_t f = 0; f < cls->frames.size(); ++f) {
            for (const ClipLayer& layer : cls->frames[f]) {
                if (layer.kind != ClipLayer::Kind::Text) continue;
                const QString what = TextFaultOf(lib, layer, cls->bounds);
                if (!what.isEmpty()) faults.push_back({name, int(f) + 1, layer.textKey, layer.lang, what});
            }
        }
    }
    return faults;
}

int TextLayerCount(const AssetLibrary& lib) {
    int count = 0;
    for (const QString& name : lib.ClassNames())
        for (const auto& frame : lib.Class(name)->frames)
            for (const ClipLayer& layer : frame) count += layer.kind == ClipLayer::Kind::Text;
    return count;
}

TEST(TextFit, EveryTextOfTheLibraryShowsWholeInEveryLanguage) {
    const AssetLibrary& lib = Harness::Assets();
    ASSERT_TRUE(lib.IsValid());
    ASSERT_GT(TextLayerCount(lib), 100) << "the library's texts were not read";
    for (const TextFault& f : TextFaults(lib)) ADD_FAILURE() << Describe(f);
}

// Every glyph of every text of the library comes from one of the bundled fonts, none missing:
// the app sets fontconfig up with those alone, so a character none of them has would show as a
// box instead of falling back to a font of the system.
TEST(TextFit, EveryTextOfTheLibraryIsDrawnWithTheBundledFontsAlone) {
    const AssetLibrary& lib = Harness::Assets();
    const QStringList bundled = {QStringLiteral("Andika"), QStringLiteral("Noto Naskh Arabic"), QStringLiteral("DejaVu Sans")};
    int texts = 0;
    for (const QString& name : lib.ClassNames())
        for (const auto& frame : lib.Class(name)->frames)
            for (const ClipLayer& layer : frame) {
                if (layer.kind != ClipLayer::Kind::Text) continue;
                const QString text = lib.Text(layer.textKey, layer.lang);
                QTextLayout layout(text, AssetLibrary::FittedFont(layer, text, layer.box.value_or(lib.Class(name)->bounds).width()));
                layout.setTextOption(AssetLibrary::TextOptionFor(layer));
                layout.beginLayout();
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(1e6);
                layout.endLayout();
                ++texts;
                for (const QGlyphRun& run : layout.glyphRuns()) {
                    const QString family = run.rawFont().familyName();
                    EXPECT_TRUE(bundled.contains(family)) << name.toStdString() << " " << layer.textKey.toStdString() << " ("
                                                          << layer.lang.toStdString() << "): " << family.toStdString();
                    for (quint32 glyph : run.glyphIndexes())
                        EXPECT_NE(glyph, 0u) << name.toStdString() << " " << layer.textKey.toStdString() << " ("
                                             << layer.lang.toStdString() << "): a character no bundled font has";
                }
            }
    EXPECT_GT(texts, 100) << "the library's texts were not read";
}

// The bundled fonts are stored as they are, so the font engine reads the resource's own bytes:
// compressed, each would be unpacked into a copy held for as long as the app runs.
TEST(TextFit, TheBundledFontsAreStoredUncompressed) {
    Harness::Assets();
    for (const char* f : {":/fonts/Andika-Bold.ttf", ":/fonts/NotoNaskhArabic-Bold.ttf", ":/fonts/DejaVuSans-Bold.ttf"}) {
        const QResource font(QString::fromLatin1(f));
        ASSERT_TRUE(font.isValid()) << f;
        EXPECT_EQ(font.compressionAlgorithm(), QResource::NoCompression) << f;
        EXPECT_GT(font.size(), 100 * 1024) << f;
    }
}

// A small library of its own, written to a folder: the check finds a caption outside the bounds
// of its class, a word wider than its box even at the smallest size, and lines taller than their
// box; and it passes the same texts where they fit.
class TextFitFixture : public ::testing::Test {
protected:
    void Write(const QString& file, const QByteArray& text) {
        QFile f(dir_.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    std::unique_ptr<AssetLibrary> Library(const QByteArray& classes) {
        EXPECT_TRUE(QDir(dir_.path()).mkpath("library") && QDir(dir_.path()).mkpath("strings"));
        Write("library/test.json", "{\"classes\": {" + classes + "}}");
        Write("strings/test.tsv",
              "key\tfr\ten\tar\tlb\n"
              "t.short\tCalendrier\tCalendar\tالتقويم\tالرزنامة\n"
              "t.long\tAnticonstitutionnellement\tIncomprehensibilities\tالديمقراطيةالاشتراكية\tالديمقراطيةالاشتراكية\n"
              "t.phrase\tQu'est-ce qu'on fait aujourd'hui ?\tWhat shall we do today?\tماذا سنفعل اليوم؟\tشو بدنا نعمل اليوم؟\n");
        return std::make_unique<AssetLibrary>(dir_.path());
    }
    static QStringList Keys(const std::vector<TextFault>& faults) {
        QStringList keys;
        for (const TextFault& f : faults) keys << QStringLiteral("%1/%2/%3").arg(f.cls, f.key, f.lang);
        return keys;
    }
    QTemporaryDir dir_;
};

TEST_F(TextFitFixture, ACaptionOutsideItsClassBoundsIsFoundInEveryLanguage) {
    // The home menu's captions as they stood: the first one's box starts left of the bounds.
    const auto lib = Library(R"("Menu": {"bounds": [212, 104, 600, 602], "languageFrames": [
        {"text": "t.short", "lang": "$lang", "size": 34, "align": "center", "x": 60, "y": 372, "w": 190, "h": 72},
        {"text": "t.short", "lang": "$lang", "size": 34, "align": "center", "x": 298, "y": 372, "w": 190, "h": 72}]})");
    ASSERT_TRUE(lib->IsValid()) << lib->Errors().join('\n').toStdString();
    EXPECT_EQ(Keys(TextFaults(*lib)), (QStringList{"Menu/t.short/fr", "Menu/t.short/en", "Menu/t.short/ar",
                                                   "Menu/t.short/lb"}));
}

TEST_F(TextFitFixture, AWordWiderThanItsBoxAtSixtyPercentIsFound) {
    const auto lib = Library(R"("Tile": {"size": [120, 60], "languageFrames": [
        {"text": "t.long", "lang": "$lang", "size": 26, "x": 0, "y": 0, "w": 120, "h": 60}]})");
    EXPECT_EQ(Keys(TextFaults(*lib)), (QStringList{"Tile/t.long/fr", "Tile/t.long/en", "Tile/t.long/ar",
                                                   "Tile/t.long/lb"}));
}

TEST_F(TextFitFixture, WrappedLinesTallerThanTheirBoxAreFound) {
    // The phrase wraps to two lines or more in 200 units; 40 units hold one.
    const auto lib = Library(R"("Low": {"size": [200, 40], "frames": [[
        {"text": "t.phrase", "lang": "fr", "size": 26, "x": 0, "y": 0, "w": 200, "h": 40}]]},
        "High": {"size": [200, 120], "frames": [[
        {"text": "t.phrase", "lang": "fr", "size": 26, "x": 0, "y": 0, "w": 200, "h": 120}]]})");
    EXPECT_EQ(Keys(TextFaults(*lib)), QStringList{"Low/t.phrase/fr"});
}

TEST_F(TextFitFixture, TextsThatFitPass) {
    const auto lib = Library(R"("Card": {"size": [300, 80], "languageFrames": [
        {"text": "t.short", "lang": "$lang", "size": 26, "align": "center", "x": 10, "y": 10, "w": 280, "h": 60}]},
        "Rotated": {"size": [300, 300], "frames": [[
        {"text": "t.short", "lang": "en", "size": 26, "rotation": 90, "x": 50, "y": 120, "w": 200, "h": 60}]]})");
    EXPECT_TRUE(TextFaults(*lib).empty()) << Keys(TextFaults(*lib)).join(", ").toStdString();
}

}  // namespace
