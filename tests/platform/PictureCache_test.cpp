#include "Fixtures.h"
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "platform/PictureCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QThreadPool>
#include <optional>
#include <gtest/gtest.h>

namespace {

// A pixmap of n kilobytes (256 pixels of 4 bytes each per kilobyte).
QPixmap Kb(int n) {
    QPixmap p(256, n);
    p.fill(Qt::red);
    return p;
}

TEST(PictureCache, KeepsTheMostRecentlyUsedWithinItsLimit) {
    PictureCache cache(3 * 1024);
    cache.Insert("a", {Kb(1), {}});
    cache.Insert("b", {Kb(1), {}});
    cache.Insert("c", {Kb(1), {}});
    ASSERT_NE(cache.Find("a"), nullptr);  // a is now the most recent, b the least
    cache.Insert("d", {Kb(1), {}});
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_NE(cache.Find("a"), nullptr);
    EXPECT_NE(cache.Find("c"), nullptr);
    EXPECT_NE(cache.Find("d"), nullptr);
    EXPECT_EQ(cache.Used(), 3 * 1024);
}

TEST(PictureCache, ADrawingKeptAsLeastRecentGoesFirstAndTakesOnlyFreeOrLikeRoom) {
    PictureCache cache(3 * 1024);
    cache.BeginVisit();
    cache.Insert("a", {Kb(1), {}});
    cache.Insert("b", {Kb(1), {}});
    cache.Insert("spare", {Kb(1), {}}, true);  // free room
    EXPECT_EQ(cache.Count(), 3);
    cache.Insert("c", {Kb(1), {}});
    EXPECT_EQ(cache.Find("spare"), nullptr);
    // Kept as least recent, it never makes room from drawings used on a visit.
    cache.Insert("spare", {Kb(2), {}}, true);
    EXPECT_EQ(cache.Find("spare"), nullptr);
    for (const char* key : {"a", "b", "c"}) EXPECT_NE(cache.Find(key), nullptr) << key;
    // It takes the room of others like it.
    PictureCache spares(3 * 1024);
    spares.BeginVisit();
    spares.Insert("a", {Kb(1), {}});
    spares.Insert("s1", {Kb(1), {}}, true);
    spares.Insert("s2", {Kb(1), {}}, true);
    spares.Insert("s3", {Kb(1), {}}, true);
    EXPECT_NE(spares.Find("s3"), nullptr);
    EXPECT_NE(spares.Find("a"), nullptr);
    EXPECT_EQ(spares.Count(), 3);
    EXPECT_LE(spares.Used(), spares.Limit());
}

TEST(PictureCache, ReplacingOrShrinkingKeepsTheCountRight) {
    PictureCache cache(4 * 1024);
    cache.Insert("a", {Kb(2), {}});
    cache.Insert("a", {Kb(1), {}});
    EXPECT_EQ(cache.Used(), 1024);
    EXPECT_EQ(cache.Count(), 1);
    cache.Insert("huge", {Kb(5), {}});  // larger than the whole cache: not kept
    EXPECT_EQ(cache.Find("huge"), nullptr);
    EXPECT_NE(cache.Find("a"), nullptr);
    cache.Insert("b", {Kb(3), {}});
    cache.SetLimit(3 * 1024);
    EXPECT_EQ(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Used(), 3 * 1024);
}

// A walk through pages of one drawing each, 1 KB apiece, in a cache of three: the page's drawing
// is found or else drawn and kept, as a page draws what it shows.
struct Walk {
    PictureCache cache{3 * 1024};
    int drawn = 0;
    void Visit(const QString& page) {
        cache.BeginVisit();
        if (cache.Find(page)) return;
        cache.Insert(page, {Kb(1), {}});
        ++drawn;
    }
};

TEST(PictureCache, ThePagesComeBackToOftenStayWhileATourPassesPagesSeenOnce) {
    Walk walk;
    // The home menu is seen three times, then the board between pages seen once, as a child goes
    // through the questions: plain recency would have dropped the menu by the fourth question.
    for (const char* page : {"menu", "tools", "menu", "game", "menu", "board"}) walk.Visit(page);
    for (const char* question : {"day", "month", "year", "today", "weather", "season"}) {
        walk.Visit(question);
        walk.Visit("board");
    }
    const int drawn = walk.drawn;
    walk.Visit("menu");
    EXPECT_EQ(walk.drawn, drawn) << "the home menu was drawn again";
    walk.Visit("board");
    EXPECT_EQ(walk.drawn, drawn) << "the day board was drawn again";
    EXPECT_GE(walk.cache.Visits("board"), 7);
    EXPECT_EQ(walk.cache.Visits("season"), 1);
    EXPECT_EQ(walk.cache.Visits("day"), 0) << "an early question should have made room";
    EXPECT_LE(walk.cache.Used(), walk.cache.Limit());
}

TEST(PictureCache, RepaintsWithinOneVisitCountOnce) {
    PictureCache cache(3 * 1024);
    cache.BeginVisit();
    cache.Insert("a", {Kb(1), {}});
    for (int frame = 0; frame < 10; ++frame) ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Visits("a"), 1);
    cache.BeginVisit();
    ASSERT_NE(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Visits("a"), 2);
}

TEST(PictureCache, ThePageShownNowKeepsItsDrawingsWhileOthersCanGo) {
    PictureCache cache(3 * 1024);
    // An often used drawing from earlier visits, then a page of its own that needs all the rest.
    for (int v = 0; v < 5; ++v) {
        cache.BeginVisit();
        cache.Insert("often", {Kb(1), {}});
    }
    cache.BeginVisit();
    for (const char* key : {"a", "b", "c"}) cache.Insert(key, {Kb(1), {}});
    // The page's own drawings go last: the often used one made room first.
    EXPECT_EQ(cache.Find("often"), nullptr);
    for (const char* key : {"a", "b", "c"}) EXPECT_NE(cache.Find(key), nullptr) << key;
    // A page larger than the cache drops its own least recently used drawing.
    cache.Insert("d", {Kb(1), {}});
    EXPECT_EQ(cache.Find("a"), nullptr);
    EXPECT_EQ(cache.Count(), 3);
}

TEST(PictureCache, RoomIsMadeBeforeADrawingIsMade) {
    PictureCache cache(3 * 1024);
    cache.BeginVisit();
    cache.Insert("often", {Kb(1), {}});
    cache.BeginVisit();
    cache.Find("often");
    cache.Insert("once", {Kb(1), {}});
    cache.BeginVisit();
    cache.Insert("now", {Kb(1), {}});
    cache.MakeRoomFor(1024);
    EXPECT_EQ(cache.Used(), 2 * 1024);
    EXPECT_EQ(cache.Find("once"), nullptr);
    EXPECT_NE(cache.Find("often"), nullptr);
    // One larger than the cache is not kept, so nothing is dropped for it.
    cache.MakeRoomFor(4 * 1024);
    EXPECT_EQ(cache.Count(), 2);
}

TEST(PictureCache, CountsAgeSoDrawingsNoLongerUsedMakeWayInTheEnd) {
    PictureCache cache(2 * 1024);
    cache.BeginVisit();
    cache.Insert("old", {Kb(1), {}});
    for (int v = 0; v < 20; ++v) {
        cache.BeginVisit();
        cache.Find("old");
    }
    ASSERT_EQ(cache.Visits("old"), 21);
    // Then never used again: every page after it is new and seen once.
    int kept = 0;
    for (int v = 0; v < 6 * PictureCache::kVisitsBeforeAgeing; ++v) {
        cache.BeginVisit();
        cache.Insert(QString("page%1").arg(v), {Kb(1), {}});
        if (cache.Visits("old") > 0) ++kept;
    }
    EXPECT_EQ(cache.Visits("old"), 0) << "an unused drawing stayed for good";
    EXPECT_GE(kept, 2 * PictureCache::kVisitsBeforeAgeing) << "halved too soon";
}

// A pixmap of n kilobytes of one colour.
QPixmap Kb(int n, QColor colour) {
    QPixmap p = Kb(n);
    p.fill(colour);
    return p;
}

QRgb FirstPixel(const PictureCache::Drawing* drawing) { return drawing->pixmap.toImage().pixel(0, 0); }

// What the cache drops after it was used on a visit is kept packed, and found again unpacked;
// what no visit used is not packed; the packed drawings have a limit of their own.
TEST(PictureCache, ADroppedDrawingIsKeptPackedAndFoundAgainUnpacked) {
    PictureCache cache(2 * 1024);
    cache.SetPackedLimit(1024 * 1024);
    cache.BeginVisit();
    cache.Insert("board", {Kb(1, Qt::blue), QPointF(0.25, 0.5)});
    cache.Insert("spare", {Kb(1), {}}, true);  // kept apart, used on no visit
    cache.BeginVisit();
    cache.Insert("question", {Kb(2), {}});
    EXPECT_FALSE(cache.Contains("board"));
    EXPECT_TRUE(cache.IsPacked("board"));
    EXPECT_FALSE(cache.IsPacked("spare")) << "a drawing no visit used was packed";
    const qint64 drawn = cache.Drawn(), packed = cache.PackedUsed();
    EXPECT_GT(packed, 0);
    EXPECT_LT(packed, 1024) << "a kilobyte of one colour packs small";
    cache.BeginVisit();
    const PictureCache::Drawing* board = cache.Find("board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(FirstPixel(board), QColor(Qt::blue).rgb());
    EXPECT_EQ(board->pixmap.size(), QSize(256, 1));
    EXPECT_EQ(board->fraction, QPointF(0.25, 0.5));
    EXPECT_EQ(cache.Drawn(), drawn) << "unpacking counts as drawing";
    EXPECT_EQ(cache.Unpacked(), 1);
    EXPECT_EQ(cache.Visits("board"), 2);
    EXPECT_LE(cache.Used(), cache.Limit());
    EXPECT_FALSE(cache.Contains("question")) << "room is made for the unpacked drawing";
    // Dropped again, it is not packed a second time.
    const qint64 packedNow = cache.PackedUsed();
    cache.BeginVisit();
    cache.Insert("another", {Kb(2), {}});
    EXPECT_FALSE(cache.Contains("board"));
    EXPECT_TRUE(cache.IsPacked("board"));
    EXPECT_EQ(cache.PackedUsed(), packedNow);
    cache.Clear();
    EXPECT_EQ(cache.PackedCount(), 0);
    EXPECT_EQ(cache.PackedUsed(), 0);
    EXPECT_EQ(cache.Find("board"), nullptr);
}

TEST(PictureCache, ADrawingMadeAgainIsNotUnpackedFromItsOldPixels) {
    PictureCache cache(1024);
    cache.SetPackedLimit(1024 * 1024);
    cache.BeginVisit();
    cache.Insert("hand", {Kb(1, Qt::red), {}});
    cache.BeginVisit();
    cache.Insert("other", {Kb(1), {}});
    ASSERT_TRUE(cache.IsPacked("hand"));
    // Drawn anew under its key (turned to another time) while packed: the packed copy goes.
    cache.Insert("hand", {Kb(1, Qt::green), {}});
    EXPECT_FALSE(cache.IsPacked("hand"));
    cache.BeginVisit();
    cache.Insert("other", {Kb(1), {}});
    cache.BeginVisit();
    const PictureCache::Drawing* hand = cache.Find("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(FirstPixel(hand), QColor(Qt::green).rgb());
}

TEST(PictureCache, PackedDrawingsKeepWithinTheirLimitTheLeastRecentGoingFirst) {
    PictureCache cache(1024);
    cache.BeginVisit();
    cache.Insert("first", {Kb(1, Qt::red), {}});
    const qint64 one = cache.Find("first")->Pack().Bytes();
    cache.SetPackedLimit(2 * one);
    for (const char* key : {"second", "third"}) {
        cache.BeginVisit();
        cache.Insert(key, {Kb(1, Qt::red), {}});
    }
    EXPECT_TRUE(cache.IsPacked("first"));
    EXPECT_TRUE(cache.IsPacked("second"));
    cache.BeginVisit();
    // Unpacked, it is the most recently used packed: the third, dropped for it, takes the
    // second's packed room.
    ASSERT_NE(cache.Find("first"), nullptr);
    EXPECT_TRUE(cache.IsPacked("first"));
    EXPECT_TRUE(cache.IsPacked("third"));
    EXPECT_FALSE(cache.IsPacked("second"));
    EXPECT_LE(cache.PackedUsed(), 2 * one);
    cache.SetPackedLimit(one);  // the third, packed last, stays
    EXPECT_EQ(cache.PackedCount(), 1);
    EXPECT_TRUE(cache.IsPacked("third"));
    cache.SetPackedLimit(0);
    EXPECT_EQ(cache.PackedCount(), 0);
}

// Drawings dropped together to make room are packed together on the workers: each is kept
// packed with its own pixels, one packed already is not packed again, and one no visit used is
// not packed at all.
TEST(PictureCache, DrawingsDroppedTogetherAreEachKeptPackedWithTheirOwnPixels) {
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    // The green drawing is large enough to be packed on several threads, the others are not.
    constexpr int kLargeKb = int(PictureCache::kPackedApartBytes / 1024);
    constexpr int kFullKb = kLargeKb + 3;
    PictureCache cache(kFullKb * 1024);
    cache.SetWorkers(&pool);
    cache.SetPackedLimit(4 * 1024 * 1024);
    cache.BeginVisit();
    cache.Insert("old", {Kb(1, Qt::red), {}});
    cache.BeginVisit();
    cache.Insert("first page", {Kb(kFullKb, Qt::black), {}});
    ASSERT_TRUE(cache.IsPacked("old"));
    cache.BeginVisit();
    ASSERT_NE(cache.Find("old"), nullptr);  // unpacked, its packed copy kept
    cache.Insert("green", {Kb(kLargeKb, Qt::green), QPointF(0.5, 0)});
    cache.Insert("blue", {Kb(1, Qt::blue), QPointF(0, 0.5)});
    cache.Insert("spare", {Kb(1, Qt::yellow), {}}, true);
    ASSERT_EQ(cache.Count(), 4);
    const qint64 packedBefore = cache.PackedUsed();
    cache.BeginVisit();
    cache.Insert("second page", {Kb(kFullKb, Qt::white), {}});  // all four go at once
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_FALSE(cache.IsPacked("spare")) << "a drawing no visit used was packed";
    for (const char* key : {"green", "blue", "old"}) EXPECT_TRUE(cache.IsPacked(key)) << key;
    const auto packedBytes = [](int kb, QColor colour) { return PictureCache::Drawing{Kb(kb, colour), {}}.Pack().Bytes(); };
    EXPECT_EQ(cache.PackedUsed() - packedBefore, packedBytes(kLargeKb, Qt::green) + packedBytes(1, Qt::blue))
        << "only the two drawings not packed before were packed";
    struct Case {
        const char* key;
        QColor colour;
        QSize size;
        QPointF fraction;
    };
    for (const Case& c : {Case{"green", Qt::green, {256, kLargeKb}, {0.5, 0}}, Case{"blue", Qt::blue, {256, 1}, {0, 0.5}},
                          Case{"old", Qt::red, {256, 1}, {}}}) {
        cache.BeginVisit();
        const PictureCache::Drawing* found = cache.Find(c.key);
        ASSERT_NE(found, nullptr) << c.key;
        const QImage pixels = found->pixmap.toImage();
        EXPECT_EQ(pixels.size(), c.size) << c.key;
        EXPECT_EQ(pixels.pixel(0, 0), c.colour.rgb()) << c.key;
        EXPECT_EQ(pixels.pixel(pixels.width() - 1, pixels.height() - 1), c.colour.rgb()) << c.key;
        EXPECT_EQ(found->fraction, c.fraction) << c.key;
    }
}

// A layer of cards far apart on a clear page keeps only the parts that show, blitted to the very
// pixels of the whole drawing; a layer mostly covered stays whole.
TEST(PictureCache, AMostlyClearDrawingKeepsOnlyWhatShowsAndBlitsTheSamePixels) {
    struct Case {
        const char* name;
        std::vector<QRectF> cards;
        bool inParts;
    };
    const Case cases[] = {
        {"two cards far apart", {QRectF(10, 12, 80, 50), QRectF(500.5, 330, 60, 40)}, true},
        {"one card in the middle, across tiles", {QRectF(200, 100, 200, 200)}, true},
        {"a card at the right and bottom edges", {QRectF(540, 340, 60, 60)}, true},
        // Runs of one band lie side by side on the rows the parts share.
        {"three cards apart in one band", {QRectF(4, 20, 60, 60), QRectF(250, 30, 40, 50), QRectF(520, 8, 70, 90)}, true},
        {"cards across bands, apart in each",
         {QRectF(20, 100, 50, 200), QRectF(300, 60, 40, 40), QRectF(420, 250, 150, 30), QRectF(100, 360, 30, 30)},
         true},
        {"a card over most of it", {QRectF(5, 5, 590, 390)}, false},
    };
    const QRectF area(0, 0, 600, 400);
    QThreadPool workers;
    workers.setMaxThreadCount(4);
    for (const Case& c : cases) {
        const auto draw = [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            for (const QRectF& r : c.cards) {
                QPainterPath path;
                path.addRoundedRect(r, 12, 12);
                p.fillPath(path, QColor(255, 160, 64, 200));
            }
        };
        for (const QPointF at : {QPointF(0, 0), QPointF(13.25, 7.5)}) {
            QImage screen(700, 500, QImage::Format_ARGB32_Premultiplied);
            screen.fill(QColor(40, 90, 160));
            QPainter p(&screen);
            p.translate(at);
            p.scale(1.1, 1.1);
            const auto whole = PictureCache::Drawing::Make(p, area, draw);
            const auto parts = PictureCache::Drawing::Make(p, area, draw, PictureCache::Drawing::Keep::WhatShows);
            EXPECT_EQ(parts.pixmap.isNull(), c.inParts) << c.name;
            EXPECT_EQ(parts.parts.empty(), !c.inParts) << c.name;
            if (c.inParts) {
                EXPECT_LE(parts.Bytes() * 4, whole.Bytes() * 3) << c.name;
            }
            // Packed and unpacked, as the cache keeps a drawing it drops, each blits the same pixels:
            // the parts packed and unpacked on the workers, each part on a thread of its own.
            const std::optional<PictureCache::Drawing> wholeAgain = whole.Pack().Unpack();
            const std::optional<PictureCache::Drawing> partsAgain = parts.Pack(&workers).Unpack(&workers);
            ASSERT_TRUE(wholeAgain && partsAgain) << c.name;
            EXPECT_EQ(partsAgain->parts.size(), parts.parts.size()) << c.name;
            QImage a = screen.copy(), b = screen.copy(), c1 = screen.copy(), c2 = screen.copy();
            for (auto [image, drawing] : {std::pair{&a, &whole}, std::pair{&b, &parts}, std::pair{&c1, &*wholeAgain},
                                          std::pair{&c2, &*partsAgain}}) {
                QPainter q(image);
                q.setTransform(p.worldTransform());
                drawing->Blit(q, area);
            }
            EXPECT_EQ(a, b) << c.name << " at " << at.x() << "," << at.y();
            EXPECT_EQ(a, c1) << c.name << " unpacked whole, at " << at.x() << "," << at.y();
            EXPECT_EQ(a, c2) << c.name << " unpacked in parts, at " << at.x() << "," << at.y();
            EXPECT_NE(a, screen) << c.name;
        }
    }
}

// Clips of a class of a card with a word: each frame's drawing is kept at screen pixels.
constexpr const char* kLibrary = R"({"classes": {
  "Card": {"size": [60, 30], "frames": [
    [{"card": {"fill": "#FFE0A0", "border": "#2E3A59", "shadow": true}},
     {"text": "word", "lang": "en", "size": 14, "align": "center"}],
    [{"circle": {"fill": "#80C0FF"}}]
  ]}
}})";

class FrameDrawings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(WriteLibrary(dir.path(), kLibrary));
        library = std::make_unique<AssetLibrary>(dir.path());
        ASSERT_TRUE(library->IsValid()) << library->Errors().join('\n').toStdString();
        library->SizePictureCache(QSizeF(1280, 800));
    }

    // A screen with a painter placed at a place and scale of it, drawn on by `draw`.
    template <class Draw>
    static QImage OnScreen(QPointF at, double scale, Draw draw) {
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.translate(at);
        p.scale(scale, scale);
        draw(p);
        return image;
    }
    // The clip painted as the scene paints it.
    static QImage Painted(Clip& clip, QPointF at, double scale) {
        return OnScreen(at, scale, [&](QPainter& p) { clip.paint(&p, nullptr, nullptr); });
    }
    // The same frame drawn layer by layer, straight on the screen.
    QImage Layered(const QString& cls, int frame, QPointF at, double scale) const {
        return OnScreen(at, scale, [&](QPainter& p) { library->PaintFrame(p, *library->Class(cls), frame); });
    }

    QTemporaryDir dir;
    std::unique_ptr<AssetLibrary> library;
};

// The largest difference of a colour channel between two pictures of one size.
int MostDifferent(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

TEST_F(FrameDrawings, AClipAtAFractionOfAPixelLooksAsItsLayersDrawnStraight) {
    // Blended once into the drawing and once onto the screen, a colour may differ by rounding.
    constexpr int kRounding = 2;
    struct Case {
        QPointF at;
        double scale;
    };
    for (const Case& c : {Case{{10, 10}, 1.0}, Case{{10.25, 7.5}, 1.0}, Case{{3.7, 4.2}, 1.5625}, Case{{0.4, 0.6}, 2.0}}) {
        // Drawn first at this place: a drawing kept from another place would be blitted whole.
        library = std::make_unique<AssetLibrary>(dir.path());
        Clip clip(*library, "Card");
        EXPECT_LE(MostDifferent(Painted(clip, c.at, c.scale), Layered("Card", 1, c.at, c.scale)), kRounding)
            << c.at.x() << "," << c.at.y() << " x" << c.scale;
    }
}

TEST_F(FrameDrawings, ClipsOfOneClassShareADrawingPerFrameAndScale) {
    Clip first(*library, "Card"), second(*library, "Card");
    Painted(first, {10, 10}, 1.0);
    const int kept = library->Pictures().Count();
    ASSERT_GE(kept, 1);
    // Another clip of the class, elsewhere on the screen or gliding by a fraction: blitted.
    Painted(second, {40, 20}, 1.0);
    Painted(second, {40.4, 20.3}, 1.0);
    EXPECT_EQ(library->Pictures().Count(), kept);
    // Another scale or another frame is a drawing of its own.
    Painted(second, {40, 20}, 1.5);
    EXPECT_EQ(library->Pictures().Count(), kept + 1);
    second.ShowFrame(2);
    Painted(second, {40, 20}, 1.5);
    EXPECT_EQ(library->Pictures().Count(), kept + 2);
    // Moved by a fraction, the shared drawing lands at the nearest whole pixel: the same pixels
    // one pixel over, never resampled.
    const QImage here = Painted(first, {10, 10}, 1.0);
    const QImage moved = Painted(first, {11.2, 10}, 1.0);
    EXPECT_EQ(here.copy(0, 0, 150, 120), moved.copy(1, 0, 150, 120));
}

}  // namespace
