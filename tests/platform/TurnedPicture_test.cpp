#include "platform/AssetLibrary.h"
#include "platform/Clip.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "Harness.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr QSize kView(240, 200);
constexpr int kChannelSlack = 2;  // a turned copy is blended twice: rounding only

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

}  // namespace
