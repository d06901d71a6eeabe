#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Tweener.h"
#include "Harness.h"
#include "ViewedStage.h"

#include <QPainter>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

namespace {

constexpr QSize kView(240, 200);
// Rounding only: a turned copy is blended twice, and Qt blends a turned blit's neighbouring
// pixels by weights of sixteen steps, stepped in fixed point from where each row starts: a copy
// turned in a box of its own rounds a few edge pixels up to a step (255 / 16) apart from the art
// drawn straight on the screen.
constexpr int kChannelSlack = 16;

// The largest difference of one colour channel between two pictures of the same size.
int Difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// A clock hand (its art turns its picture) turned on the stage, as a view shows it, beside the
// same art drawn straight at the same place: the kept turned copy must follow every turn.
TEST(PlatformTurnedPicture, AViewShowsAHandAsItsArtAtEveryTurnAndPlace) {
    const AssetLibrary& library = Harness::Assets();
    const auto art = library.Class(QStringLiteral("HorlogeMinuteHand"));
    ASSERT_TRUE(art);
    Stage stage;
    auto* root = new Clip(QStringLiteral("Root"));
    root->SetScale(1.37);
    stage.SetRoot(root);
    auto* hand = new Clip(library, QStringLiteral("HorlogeMinuteHand"));
    root->AddChild(hand);
    ViewScreen screen{QSizeF(kView)};
    StageView view(stage, screen);
    view.resize(kView);
    view.setBackgroundBrush(Qt::white);  // the hand is drawn in the ink of the usual backdrop

    struct Case {
        double x, y, rotation;
    };
    for (const Case c : {Case{80, 70, 0}, Case{80.3, 70.6, 47.4}, Case{80.3, 70.6, 47.4}, Case{80.3, 70.6, 53.4},
                         Case{61, 52.25, 297.4}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " turned " << c.rotation);
        hand->SetPosition(c.x, c.y);
        hand->setRotation(c.rotation);
        const QImage shown = view.grab().toImage();

        QImage drawn(kView, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(view.backgroundBrush().color());
        QPainter p(&drawn);
        p.setRenderHints(view.renderHints());
        p.setTransform(hand->sceneTransform());
        library.PaintFrame(p, *art, 1);
        p.end();
        ASSERT_EQ(shown.size(), drawn.size());
        EXPECT_LE(Difference(shown, drawn), kChannelSlack);
    }
}

// The pixels that are not clear, as one box.
QRect ShownPixels(const QImage& image) {
    QRect shown;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) shown |= QRect(x, y, 1, 1);
    return shown;
}

// A turned hand's box is what Qt draws again when the hand turns and what reaches into the
// pendulum's paints beneath it: it holds every pixel the hand shows at any turn and scale, and
// only a few units round them, not the whole square the art lays the hand in.
TEST(PlatformTurnedPicture, AHandsBoxHoldsWhatItShowsAndLittleMore) {
    const AssetLibrary& library = Harness::Assets();
    // The room round the hand: its edge at any scale, and the corners of its strip turned (twice,
    // for a hand that its art turns already).
    constexpr double kRoomUnits = 16;
    struct Case {
        const char* art;
        double scale, turn;
    };
    const Case cases[] = {
        {"WatchSecondHand", 2.083, 42}, {"WatchSecondHand", 0.78, 137}, {"WatchSecondHand", 1.0417, 270},
        {"WatchMinuteHand", 2.083, 318}, {"WatchMinuteHand", 0.78, 6},  {"WatchHourHand", 2.083, 225.5},
        {"WatchHourHand", 1.0417, 90},   {"HorlogeMinuteHand", 2.083, 47.4}, {"HorlogeMinuteHand", 0.78, 0},
        {"HorlogeHourHand", 1.37, 297.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.art << " at " << c.scale << " turned " << c.turn);
        const auto art = library.Class(QString::fromLatin1(c.art));
        ASSERT_TRUE(art);
        Stage stage;
        auto* root = new Clip(QStringLiteral("Root"));
        root->SetScale(c.scale);
        stage.SetRoot(root);
        auto* hand = new Clip(library, QString::fromLatin1(c.art));
        root->AddChild(hand);
        const double half = std::max(art->bounds.width(), art->bounds.height()) * c.scale;
        hand->SetPosition(half / c.scale, half / c.scale);
        hand->setRotation(c.turn);

        QImage drawn(QSize(int(2 * half), int(2 * half)), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setTransform(hand->sceneTransform());
        library.PaintFrame(p, *art, 1);
        p.end();
        const QRect shows = ShownPixels(drawn);
        ASSERT_FALSE(shows.isEmpty());
        const QRect box = hand->sceneBoundingRect().toAlignedRect();
        EXPECT_TRUE(box.contains(shows)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x"
                                         << box.height();
        const int room = int(std::ceil(kRoomUnits * c.scale));
        EXPECT_TRUE(shows.adjusted(-room, -room, room, room).contains(box))
            << "box " << box.width() << "x" << box.height() << " round " << shows.width() << "x" << shows.height();
    }
}

// The same art drawn straight, as a view draws it, on the view's white.
QImage DrawnStraight(const Clip& clip, QSize size) {
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    QPainter p(&drawn);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setTransform(clip.sceneTransform());
    Harness::Assets().PaintFrame(p, *Harness::Assets().Class(clip.ClassName()), clip.CurrentFrame());
    p.end();
    return drawn;
}

// The picture moved by whole pixels, white where it came from outside.
QImage Shifted(const QImage& image, QPoint by) {
    QImage out(image.size(), image.format());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(by, image);
    return out;
}

class TurnedPictureGlide : public ViewedStage {};

// A leaf the page turns, gliding by fractions of a pixel: while the tween moves it, every frame
// shows the copy turned where it rested, moved by whole pixels; once it rests again it is turned
// anew where it stands and shows as its art drawn straight there.
TEST_F(TurnedPictureGlide, AMovingTurnedPictureShowsItsCopyAtWholePixelsAndItsArtOnceItRests) {
    root->SetScale(0.9);
    auto* leaf = new Clip(Harness::Assets(), QStringLiteral("SettingsLeafMaple"));
    ASSERT_TRUE(leaf->HasOwnArt());
    root->AddChild(leaf);
    leaf->SetPosition(60.3, 14.45);
    leaf->setRotation(18);
    const QImage rest = Screen();
    ASSERT_LE(Difference(rest, DrawnStraight(*leaf, kScreen)), kChannelSlack);
    const QPointF from = leaf->sceneTransform().map(QPointF());

    Tweener::To(leaf, Tweener::Property::X, 60.3 + 25, 1.0);
    Tweener::To(leaf, Tweener::Property::Y, 14.45 + 9.7, 1.0);
    for (const int ms : {2 * kFrameMs, 3 * kFrameMs, 9 * kFrameMs, 20 * kFrameMs}) {
        Advance(ms);
        ASSERT_TRUE(Tweener::IsTweening(leaf));
        const QPointF by = leaf->sceneTransform().map(QPointF()) - from;
        SCOPED_TRACE(testing::Message() << "moved by " << by.x() << "," << by.y());
        ASSERT_NE(by.x(), std::round(by.x()));  // a fraction of a pixel: the copy is not redrawn for it
        EXPECT_EQ(Screen(), Shifted(rest, QPoint(int(std::lround(by.x())), int(std::lround(by.y())))));
    }
    Advance(1000);
    ASSERT_FALSE(Tweener::IsTweening(leaf));
    const QImage rested = Screen();
    EXPECT_LE(Difference(rested, DrawnStraight(*leaf, kScreen)), kChannelSlack);
    EXPECT_NE(rested, Shifted(rest, (leaf->sceneTransform().map(QPointF()) - from).toPoint()));
}

// A page visited again makes its clock's hands anew, standing and turned as they were: each is
// blitted from the turn kept for its class, not turned again from its picture; a hand turned
// otherwise, or standing at another fraction of a pixel, is turned anew. Each step replaces the
// hand with a new one, as a page change does.
TEST_F(TurnedPictureGlide, AHandMadeAgainAtTheSameTurnIsBlittedFromTheKeptTurn) {
    root->SetScale(1.91);
    const PictureCache& cache = Harness::Assets().Pictures();
    struct Step {
        double x, rotation;
        bool turnedAnew;
    };
    const Step steps[] = {{47.3, 12.3, true},  {47.3, 12.3, false}, {47.3, 18.7, true},
                          {47.3, 18.7, false}, {47.8, 18.7, true},  {47.8, 18.7, false}};
    std::map<std::pair<double, double>, QImage> shownAt;
    Clip* hand = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "at " << s.x << " turned " << s.rotation);
        delete hand;
        hand = new Clip(Harness::Assets(), QStringLiteral("HorlogeHourHand"));
        root->AddChild(hand);
        hand->SetPosition(s.x, 21.6);
        hand->setRotation(s.rotation);
        const qint64 drawnBefore = cache.Drawn();
        const QImage shown = Screen();
        EXPECT_EQ(cache.Drawn() > drawnBefore, s.turnedAnew);
        EXPECT_LE(Difference(shown, DrawnStraight(*hand, kScreen)), kChannelSlack);
        if (const auto it = shownAt.find({s.x, s.rotation}); it != shownAt.end()) {
            EXPECT_EQ(shown, it->second);
        }
        shownAt[{s.x, s.rotation}] = shown;
    }
}

}  // namespace
