#include "platform/Clip.h"
#include "platform/FilledRect.h"
#include "platform/Stage.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QColor PixelAt(Stage& stage, QPoint p) {
    QImage image(200, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    stage.render(&painter, QRectF(0, 0, 200, 300), QRectF(0, 0, 200, 300));
    painter.end();
    return image.pixelColor(p);
}

// A masked clip draws its children only inside the mask's box, and a moved child is cut anew.
TEST(PlatformClipMask, ChildrenAreDrawnOnlyInsideTheMask) {
    Stage stage;
    auto* root = new Clip(QStringLiteral("Root"));
    stage.SetRoot(root);
    stage.setSceneRect(0, 0, 200, 300);
    auto* field = new Clip(QStringLiteral("Field"));
    field->SetPosition(0, 100);
    root->AddChild(field);
    auto* letter = new FilledRect(QSizeF(100, 100), Qt::red);
    letter->SetPosition(0, -50);
    field->AddChild(letter);

    EXPECT_EQ(PixelAt(stage, {50, 75}), QColor(Qt::red)) << "no mask yet";
    field->SetMask(QRectF(0, 0, 100, 100));
    EXPECT_EQ(field->Mask(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(PixelAt(stage, {50, 75}), QColor(Qt::white));
    EXPECT_EQ(PixelAt(stage, {50, 125}), QColor(Qt::red));
    // Moved down, the letter is cut at the mask's lower edge instead.
    letter->SetY(50);
    EXPECT_EQ(PixelAt(stage, {50, 175}), QColor(Qt::red));
    EXPECT_EQ(PixelAt(stage, {50, 225}), QColor(Qt::white));
    field->SetMask(QRectF());
    letter->SetY(-50);
    EXPECT_EQ(PixelAt(stage, {50, 75}), QColor(Qt::red)) << "mask removed";
}

}  // namespace
