/*
 * Checks the tile that shows a year: which library frame it stops on, which text it writes itself,
 * how its pixels look, and whether a written year is reused from the picture cache. The pixel
 * checks paint into transparent off-screen images and compare them, so both sides need the same
 * size, format and render hints. The last test goes through a started app instead, pressing at a
 * place on the page and looking at which object the event names as its target.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "platform/AssetLibrary.h"
#include "platform/Stage.h"
#include "widgets/Digit.h"
#include "widgets/Year.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Calls paint directly, without a scene, so the tile's position and visibility play no part. A
// tile that paints nothing leaves the image fully transparent.
QImage Draw(Clip& tile) {
    QImage image(tile.OwnBounds().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    tile.paint(&p, nullptr, nullptr);
    p.end();
    return image;
}

// Gives the expected picture straight from the library, set up exactly as in Draw, because
// comparing two QImages allows no tolerance.
QImage DrawClass(const QString& name, int frame = 1) {
    const auto cls = Harness::Assets().Class(name);
    QImage image(cls->bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    Harness::Assets().PaintFrame(p, *cls, frame);
    p.end();
    return image;
}

struct YearCase {
    int year;
    const char* language;
    int frame;  // the library frame on show (unchanged from 1 for years drawn by the tile)
    // UTF-8 text the tile writes itself, empty when a library frame shows the year.
    const char* drawn;
};

// In the rows with a library frame, the frame is the year less 2011, plus 6 for arabic and
// lebanese: 2015 gives 4 in english and 10 in lebanese. 1000 and 9999 are the ends of the
// four-digit range.
const YearCase kYearCases[] = {
    {2012, "english", 1, ""},          {2017, "french", 6, ""},
    {2015, "lebanese", 10, ""},        {2015, "english", 4, ""},
    {2012, "arabic", 7, ""},           {2017, "arabic", 12, ""},
    {2026, "english", 1, "2026"},      {2026, "arabic", 1, "٢٠٢٦"},
    {2011, "lebanese", 1, "٢٠١١"},     {1000, "french", 1, "1000"},
    {9999, "english", 1, "9999"},
};

TEST(Year, ShowsTheLibraryFrameOrDrawsTheYearInTheLanguagesDigits) {
    Harness h;
    for (const YearCase& c : kYearCases) {
        // A new tile for each row, so that no frame or text carries over from the row before.
        Year year(h.Svc());
        year.SetDigit(c.year, QString::fromLatin1(c.language));
        EXPECT_EQ(year.CurrentFrame(), c.frame) << c.year << " " << c.language;
        EXPECT_EQ(year.GetDigit(), c.year);
        EXPECT_EQ(year.DrawnText(), QString::fromUtf8(c.drawn)) << c.year << " " << c.language;
    }
}

TEST(Year, KeepsItsValueAndIgnoresOtherLanguages) {
    Harness h;
    Year year(h.Svc());
    EXPECT_EQ(year.CurrentFrame(), 1);
    EXPECT_EQ(year.GetDigit(), 0);
    year.SetDigit(2026, "lebanese");
    // Going from a written year to one with a frame has to clear the written text.
    year.SetDigit(2015, "lebanese");
    EXPECT_EQ(year.DrawnText(), "");
    // Handing the tile its own value changes only the language: 2015 moves from the lebanese frame
    // to the english one.
    year.SetDigit(year.GetDigit(), "english");
    EXPECT_EQ(year.CurrentFrame(), 4);
    year.SetDigit(2013);
    EXPECT_EQ(year.CurrentFrame(), 2);
    // An unknown language still stores 2016 but leaves the frame that 2013 chose; english would
    // have given 5.
    year.SetDigit(2016, "spanish");
    EXPECT_EQ(year.CurrentFrame(), 2);
    EXPECT_EQ(year.GetDigit(), 2016);
}

TEST(Year, AYearWithoutAFrameIsDrawnOnTheYearCardInTheFramesType) {
    Harness h;
    Year framed(h.Svc());
    framed.SetDigit(2012, "english");
    EXPECT_EQ(Draw(framed), DrawClass("Year", 1));

    // The drawn year: the plain card with the number written in, not a library frame.
    Year drawn(h.Svc());
    drawn.SetDigit(2026, "english");
    const QImage image = Draw(drawn);
    EXPECT_NE(image, DrawClass("YearCard"));
    EXPECT_NE(image, DrawClass("Year", 1));
    // Its ink sits in the same band as the library's year text.
    auto inkRows = [](const QImage& im) {
        // Starts as an empty range, so an image without ink gives (height, -1), far from the rows
        // of any picture that has some.
        int top = im.height(), bottom = -1;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 20; x < im.width() - 20; ++x)
                if (qRed(im.pixel(x, y)) < 120 && qAlpha(im.pixel(x, y)) > 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::make_pair(top, bottom);
    };
    const auto mine = inkRows(image);
    const auto library = inkRows(DrawClass("Year", 1));
    EXPECT_NEAR(mine.first, library.first, 2);
    EXPECT_NEAR(mine.second, library.second, 2);

    Year eastern(h.Svc());
    eastern.SetDigit(2026, "arabic");
    // The same year in other digits must not give the same picture.
    EXPECT_NE(Draw(eastern), image);
}

// Large type is drawn glyph by glyph as paths: a drawn year is kept, for every tile of the same
// year and type, so a page seen again blits its years.
TEST(Year, ADrawnYearIsKeptForEveryTileOfTheSameYearAndType) {
    Harness h;
    const PictureCache& cache = Harness::Assets().Pictures();
    constexpr double kScale = 1.7;
    // Builds a new tile for each call, so a picture found again can only come from the shared
    // cache. The counter is read right before paint, so the difference covers painting alone.
    const auto drawAtScale = [&](int value, const char* language) {
        Year year(h.Svc());
        year.SetDigit(value, language);
        QImage image((year.OwnBounds().size() * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.scale(kScale, kScale);
        const qint64 before = cache.Drawn();
        year.paint(&p, nullptr, nullptr);
        return std::make_pair(image, cache.Drawn() - before);
    };
    // The cache is shared, so 3018 and 3019 must stay years that no other test here paints;
    // otherwise the count could be 0 at the first drawing.
    const auto [first, firstDrawn] = drawAtScale(3019, "english");
    EXPECT_EQ(firstDrawn, 1);
    const auto [again, againDrawn] = drawAtScale(3019, "english");
    EXPECT_EQ(againDrawn, 0) << "the same year was drawn again";
    EXPECT_EQ(again, first);
    // Changes the year and the language one at a time, as each alone has to lead to a new picture.
    for (const auto& [value, language] : {std::pair{3018, "english"}, std::pair{3019, "arabic"}}) {
        const auto [other, otherDrawn] = drawAtScale(value, language);
        EXPECT_EQ(otherDrawn, 1) << value << " " << language;
        EXPECT_NE(other, first) << value << " " << language;
    }
}

TEST(Year, ANumberThatIsNoFourDigitYearDrawsNothing) {
    Harness h;
    // Has to be the size Draw gives the tile, since images of different sizes never compare equal.
    QImage blank(180, 110, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    for (int value : {0, 999, 10000, -2012}) {
        Year year(h.Svc());
        year.SetDigit(value, "french");
        EXPECT_EQ(Draw(year), blank) << value;
    }
}

TEST(NumberTiles, APressAnywhereOnATileReportsTheTile) {
    Harness h;
    h.Start();
    Page* page = h.Root().CurrentPage();
    ASSERT_NE(page, nullptr);
    auto* digit = new Digit(h.Svc());
    auto* year = new Year(h.Svc());
    // Parts of their own, as art may give them, still take no input.
    for (Clip* tile : {static_cast<Clip*>(digit), static_cast<Clip*>(year)}) {
        auto* part = new Clip(h.Svc().assets, QStringLiteral("YearCard"));
        tile->AddChild(part);
        page->AddChild(tile);
        tile->SetPosition(300, 300);
        Clip* target = nullptr;
        tile->SetHandler(PointerType::Press, [&](PointerEvent& e) { target = e.Target(); });
        h.Press(330, 340);
        h.Release(330, 340);
        EXPECT_EQ(target, tile) << tile->ClassName().toStdString();
        // Both tiles sit at the same place, so the first is hidden before the second is pressed.
        // Its handler also refers to a local that ends with this pass.
        tile->SetVisible(false);
    }
}

}  // namespace
