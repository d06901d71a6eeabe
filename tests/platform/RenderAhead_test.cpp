#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "Harness.h"
#include "ViewedStage.h"

#include <gtest/gtest.h>

namespace {

class RenderAhead : public ViewedStage {
protected:
    // The view lays itself out as the app's window does before its first page.
    void SetUp() override {
        ViewedStage::SetUp();
        Screen();
    }
    // A leaf at a scale no other test draws it at, so no picture of it is kept yet.
    Clip* AddLeaf(const AssetLibrary& library, double scale) {
        auto* leaf = new Clip(library, QStringLiteral("SettingsLeafMaple"));
        leaf->SetScale(scale);
        leaf->SetPosition(30.5, 10.25);
        root->AddChild(leaf);
        return leaf;
    }
    // What the view shows of the clip that `add` puts on the stage, drawn by a library that
    // renders nothing ahead; the clip is gone again after.
    template <class Add>
    QImage ShownInPlace(Add add) {
        AssetLibrary library;
        Clip* clip = add(library);
        const QImage shown = Screen();
        delete clip;
        return shown;
    }
};

struct AheadPicture {
    const char* name;
    const char* cls;
    double scale;
    double x, y;  // a large leaf shows its middle, where two bands meet
    int bands;
};

class PictureAhead : public RenderAhead, public testing::WithParamInterface<AheadPicture> {};

// The pictures of what shows are rendered on other threads, a large one in bands of rows on
// several, and the painting takes them: the view shows exactly what it shows of a picture it
// renders itself, a leaf with its edges or an opaque background.
TEST_P(PictureAhead, IsTakenByThePaintingAndLooksAsRenderedInPlace) {
    const auto add = [&](const AssetLibrary& library) {
        auto* clip = new Clip(library, QString::fromLatin1(GetParam().cls));
        clip->SetScale(GetParam().scale);
        clip->SetPosition(GetParam().x, GetParam().y);
        root->AddChild(clip);
        return clip;
    };
    const QImage inPlace = [&] {
        AssetLibrary library;
        Clip* clip = add(library);
        const QImage shown = Screen();
        delete clip;
        return shown;
    }();
    AssetLibrary library;
    Clip* clip = add(library);
    const QSize px = clip->mapRectToScene(clip->boundingRect()).size().toSize();
    ASSERT_EQ(AssetLibrary::BandsFor(px), GetParam().bands);
    root->RenderPicturesAhead(library);
    EXPECT_EQ(library.PicturesAhead(), 1);
    EXPECT_EQ(Screen(), inPlace);
    EXPECT_EQ(library.PicturesAhead(), 0);
    EXPECT_EQ(library.Pictures().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureAhead,
                         testing::Values(AheadPicture{"Small", "SettingsLeafMaple", 1.13, 30.5, 10.25, 1},
                                         AheadPicture{"ThreeBands", "SettingsLeafMaple", 21.5, -588.5, -408.25, 3},
                                         AheadPicture{"Opaque", "SeasonFall", 0.2, 0.5, -20.25, 1},
                                         AheadPicture{"OpaqueInBands", "SeasonFall", 1.6, -700.5, -564.25, 2}),
                         [](const testing::TestParamInfo<AheadPicture>& info) { return std::string(info.param.name); });

struct Shown {
    const char* name;
    bool visible;
    double alpha;
    double x;  // off the 200-pixel screen from 250
    int ahead;
};

class RenderAheadOf : public RenderAhead, public testing::WithParamInterface<Shown> {};

// Only what the next frame draws is rendered ahead; a picture kept already is not rendered again.
TEST_P(RenderAheadOf, OnlyPicturesTheNextFrameDrawsAndDoesNotKeepYet) {
    AssetLibrary library;
    Clip* leaf = AddLeaf(library, 0.77);
    leaf->SetVisible(GetParam().visible);
    leaf->SetAlpha(GetParam().alpha);
    leaf->SetX(GetParam().x);
    root->RenderPicturesAhead(library);
    EXPECT_EQ(library.PicturesAhead(), GetParam().ahead);
    // Asked again, the same pictures are not asked for twice.
    root->RenderPicturesAhead(library);
    EXPECT_EQ(library.PicturesAhead(), GetParam().ahead);
    Screen();
    EXPECT_EQ(library.PicturesAhead(), 0);
    root->RenderPicturesAhead(library);
    EXPECT_EQ(library.PicturesAhead(), 0);
}

INSTANTIATE_TEST_SUITE_P(Clips, RenderAheadOf,
                         testing::Values(Shown{"Shown", true, 1, 30, 1}, Shown{"HalfShown", true, 0.4, 30, 1},
                                         Shown{"Hidden", false, 1, 30, 0}, Shown{"Transparent", true, 0, 30, 0},
                                         Shown{"OffTheStage", true, 1, 250, 0}),
                         [](const testing::TestParamInfo<Shown>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Pictures rendered ahead take room of their own before the painting keeps them: the cache makes
// that room first, so a full cache and a page's new pictures are never held at once.
TEST_F(RenderAhead, MakesRoomInTheCacheBeforeRendering) {
    AssetLibrary library;
    const PictureCache& cache = library.Pictures();
    const qint64 unit = [&] {
        AssetLibrary one;
        delete AddLeaf(one, 1.0);
        Clip* leaf = AddLeaf(one, 1.0);
        Screen();
        delete leaf;
        return one.Pictures().Used();
    }();
    ASSERT_GT(unit, 0);
    // Most of the cache is filled with pictures of the leaf at other scales.
    for (double scale = 3.01; cache.Used() < cache.Limit() * 3 / 4; scale += 0.5) {
        Clip* leaf = AddLeaf(library, scale);
        Screen();
        delete leaf;
    }
    const qint64 full = cache.Used();
    // A picture of about two fifths of the cache is asked for ahead.
    const double big = std::sqrt(0.4 * double(cache.Limit()) / double(unit));
    AddLeaf(library, big);
    root->RenderPicturesAhead(library);
    ASSERT_EQ(library.PicturesAhead(), 1);
    EXPECT_LT(cache.Used(), full);
    EXPECT_LE(cache.Used() + qint64(0.4 * double(cache.Limit()) * 0.9), cache.Limit());
    Screen();
    EXPECT_LE(cache.Used(), cache.Limit());
}

class RenderAheadKeeps : public RenderAhead, public testing::WithParamInterface<const char*> {};

// A page visited again asks ahead for what it does not keep: the room made for that is never made
// by dropping a picture or frame drawing the page keeps already, however long ago it was used.
TEST_P(RenderAheadKeeps, WhatThePageKeepsWhenMakingRoomForTheRest) {
    // The bytes of a leaf at scale 1.
    const qint64 unit = [&] {
        AssetLibrary one;
        Clip* leaf = AddLeaf(one, 1.0);
        Screen();
        delete leaf;
        return one.Pictures().Used();
    }();
    ASSERT_GT(unit, 0);
    AssetLibrary library;
    const PictureCache& cache = library.Pictures();
    auto* kept = new Clip(library, QString::fromLatin1(GetParam()));
    kept->SetScale(0.9);
    kept->SetPosition(20.25, 10.5);
    root->AddChild(kept);
    Screen();
    const int keptCount = cache.Count();
    ASSERT_GT(keptCount, 0);
    // Pages without it fill most of the cache after it.
    kept->SetVisible(false);
    for (double scale = 3.01; cache.Used() < cache.Limit() * 3 / 4; scale += 0.5) {
        library.BeginVisit();
        Clip* leaf = AddLeaf(library, scale);
        Screen();
        delete leaf;
    }
    ASSERT_GT(cache.Count(), keptCount + 1);
    // Its page again, with a new picture of two fifths of the cache.
    library.BeginVisit();
    kept->SetVisible(true);
    AddLeaf(library, std::sqrt(0.4 * double(cache.Limit()) / double(unit)));
    root->RenderPicturesAhead(library);
    const qint64 drawn = cache.Drawn();
    Screen();
    EXPECT_EQ(cache.Drawn(), drawn + 1) << "only the new picture is drawn; what the page kept is blitted";
}

INSTANTIATE_TEST_SUITE_P(Kept, RenderAheadKeeps, testing::Values("SettingsLeafMaple", "CameraButton"));

}  // namespace

namespace {

// A page visited again shows frames whose drawings are kept: the painting only blits them, so
// none of their pictures is rendered ahead, even when the pictures themselves are not kept apart
// (the cache is full). A frame drawn at another scale still has its own.
TEST_F(RenderAhead, NoPicturesForAFrameWhoseDrawingIsKept) {
    AssetLibrary library;
    const PictureCache& cache = library.Pictures();
    for (int i = 0; i < 400 && cache.Used() < cache.Limit() * 19 / 20; ++i) {
        Clip* leaf = AddLeaf(library, 2.0 + 0.05 * i);
        Screen();
        delete leaf;
    }
    ASSERT_GE(cache.Used(), cache.Limit() * 19 / 20);
    const auto button = [&](double scale) {
        auto* clip = new Clip(library, QStringLiteral("CameraButton"));
        clip->SetScale(scale);
        clip->SetPosition(20.25, 10.5);
        root->AddChild(clip);
        return clip;
    };
    Clip* first = button(0.61);
    root->RenderPicturesAhead(library);
    ASSERT_GT(library.PicturesAhead(), 0) << "the button's frame draws a picture";
    Screen();
    // Pages come and go while the button stays: its drawing is used on every visit and its
    // picture apart on none, so as the cache turns over the picture apart goes first.
    const int kept = cache.Count();
    for (int i = 0; i < 40; ++i) {
        library.BeginVisit();
        Clip* leaf = AddLeaf(library, 4.0 + 0.1 * i);
        Screen();
        delete leaf;
    }
    ASSERT_GE(cache.Count(), 1);
    ASSERT_LT(cache.Count(), kept + 40) << "the cache has turned over";
    delete first;
    Clip* again = button(0.61);
    root->RenderPicturesAhead(library);
    EXPECT_EQ(library.PicturesAhead(), 0);
    Screen();
    delete again;
    button(0.83);
    root->RenderPicturesAhead(library);
    EXPECT_GT(library.PicturesAhead(), 0);
    Screen();
}

}  // namespace

namespace {

struct AheadFrame {
    const char* name;
    const char* cls;
    double scale;
    double x, y;
};

class FrameDrawnAhead : public RenderAhead, public testing::WithParamInterface<AheadFrame> {
protected:
    Clip* Add(const AssetLibrary& library) {
        auto* clip = new Clip(library, QString::fromLatin1(GetParam().cls));
        clip->SetScale(GetParam().scale);
        clip->SetPosition(GetParam().x, GetParam().y);
        root->AddChild(clip);
        return clip;
    }
};

// A frame's drawing made on another thread (its cards and pictures) is taken by the painting and
// looks exactly as the drawing the painting makes itself.
TEST_P(FrameDrawnAhead, LooksAsDrawnInPlace) {
    const QImage inPlace = ShownInPlace([&](const AssetLibrary& library) { return Add(library); });
    AssetLibrary library;
    Add(library);
    root->RenderPicturesAhead(library);
    ASSERT_EQ(library.PicturesAhead(), 1) << "one drawing of the whole frame";
    EXPECT_EQ(Screen(), inPlace);
    EXPECT_EQ(library.PicturesAhead(), 0);
    EXPECT_EQ(library.DrawingsTakenAhead(), 1);
}

// Moved by a fraction of a pixel after it was asked for, the frame is drawn where it stands now.
TEST_P(FrameDrawnAhead, MovedAfterTheRequestIsDrawnWhereItStands) {
    const QImage inPlace = [&] {
        AssetLibrary library;
        Clip* clip = Add(library);
        clip->SetX(GetParam().x + 0.4);
        const QImage shown = Screen();
        delete clip;
        return shown;
    }();
    AssetLibrary library;
    Clip* clip = Add(library);
    root->RenderPicturesAhead(library);
    clip->SetX(GetParam().x + 0.4);
    EXPECT_EQ(Screen(), inPlace);
    EXPECT_EQ(library.DrawingsTakenAhead(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, FrameDrawnAhead,
    testing::Values(AheadFrame{"PictureTile", "Easter", 0.57, 100.7, 3.1}, AheadFrame{"SeasonTile", "Winter", 0.61, 40.5, 20.25},
                    AheadFrame{"HomeButton", "HomeCalendar", 0.33, 2.2, 5.45},
                    AheadFrame{"LanguageLabel", "DisplayLabelArabic", 0.7, 5.5, 30.3},
                    AheadFrame{"GameWon", "Game1Won", 0.31, 20.1, 1.7},
                    // Words drawn on another thread look as the painting draws them.
                    AheadFrame{"WeekdayTile", "Monday", 0.83, 10.3, 5.6}, AheadFrame{"DigitTile", "Digit", 0.47, 3.35, 7.1},
                    AheadFrame{"Caption", "SunCaption", 0.9, 0.6, 40.45},
                    AheadFrame{"Title", "YesterdayQuestion", 0.37, 1.15, 2.8}),
    [](const testing::TestParamInfo<AheadFrame>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Words over a picture that fills much of the screen (the clock page's dial) are drawn by the
// painting: only the picture is rendered ahead, and the view shows what it shows of the frame
// drawn in place.
TEST_F(RenderAhead, WordsOverALargePictureHaveOnlyThePictureRenderedAhead) {
    const auto add = [&](const AssetLibrary& library) {
        auto* dial = new Clip(library, QStringLiteral("WatchClock"));
        dial->SetPosition(-3.4, -20.2);
        root->AddChild(dial);
        return dial;
    };
    const QImage inPlace = ShownInPlace(add);
    AssetLibrary library;
    add(library);
    root->RenderPicturesAhead(library);
    EXPECT_EQ(library.PicturesAhead(), 1) << "the dial's one picture";
    EXPECT_EQ(Screen(), inPlace);
    EXPECT_EQ(library.DrawingsTakenAhead(), 0);
    EXPECT_EQ(library.PicturesAhead(), 0);
}

}  // namespace
