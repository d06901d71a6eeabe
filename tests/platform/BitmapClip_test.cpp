/*
 * Checks that a BitmapClip on a stage shows its image and knows whether there is anything to show.
 * Tests change the image through Pixels and then call Refresh, or replace it with SetImage, and
 * compare Blank with the rendered screen, where white means that nothing was drawn.
 */
#include "ViewedStage.h"
#include "platform/BitmapClip.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

class PlatformBitmapClip : public ViewedStage {
protected:
    void SetUp() override {
        ViewedStage::SetUp();
        QImage area(40, 30, QImage::Format_ARGB32_Premultiplied);
        area.fill(Qt::transparent);
        bitmap = new BitmapClip;
        bitmap->SetImage(area);
        bitmap->setPos(50, 20);
        root->AddChild(bitmap);
    }
    BitmapClip* bitmap = nullptr;
};

// A picture area is drawn into, cleared and drawn into again, as the planner's day editor does:
// the screen always shows what the bitmap holds once it is refreshed.
TEST_F(PlatformBitmapClip, ShowsWhatIsDrawnAfterBeingBlank) {
    EXPECT_TRUE(bitmap->Blank());
    EXPECT_EQ(Screen().pixel(60, 30), qRgb(255, 255, 255));

    // The unnamed painter finishes at the end of this statement, before Refresh. With the clip at
    // 50,20 the square covers 55 to 64 across and 25 to 34 down, so the pixel at 60,30 turns red.
    QPainter(&bitmap->Pixels()).fillRect(QRect(5, 5, 10, 10), Qt::red);
    bitmap->Refresh();
    EXPECT_FALSE(bitmap->Blank());
    QImage shown = Screen();
    EXPECT_EQ(shown.pixel(60, 30), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(80, 40), qRgb(255, 255, 255));

    bitmap->Pixels().fill(Qt::transparent);
    bitmap->Refresh();
    EXPECT_TRUE(bitmap->Blank());
    EXPECT_EQ(Screen().pixel(60, 30), qRgb(255, 255, 255));

    // A single faint pixel is a picture too.
    bitmap->Pixels().setPixelColor(39, 29, QColor(0, 0, 255, 1));
    bitmap->Refresh();
    EXPECT_FALSE(bitmap->Blank());
}

TEST_F(PlatformBitmapClip, BitmapsWithoutAlphaAlwaysShow) {
    struct Case {
        QImage::Format format;
        QColor fill;
        bool blank;
    };
    // Opaque black must show although its colour bytes are zero: blankness depends on alpha, and
    // formats without alpha are never blank unless the image is null.
    const Case cases[] = {
        {QImage::Format_RGB32, Qt::black, false},
        {QImage::Format_RGB888, Qt::black, false},
        {QImage::Format_ARGB32, Qt::transparent, true},
        {QImage::Format_RGBA8888, Qt::transparent, true},
        {QImage::Format_RGBA8888, QColor(0, 0, 0, 255), false},
    };
    for (const Case& c : cases) {
        QImage image(8, 8, c.format);
        image.fill(c.fill);
        bitmap->SetImage(image);
        EXPECT_EQ(bitmap->Blank(), c.blank) << "format " << int(c.format);
        EXPECT_EQ(Screen().pixel(52, 22), c.blank ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << "format " << int(c.format);
    }
    bitmap->SetImage(QImage());
    EXPECT_TRUE(bitmap->Blank());
}

}  // namespace
