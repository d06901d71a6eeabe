/*
 * Runs the drawing page on a harness that each Open rebuilds, while the temporary folder lasts for
 * the whole test, so a second Open acts like a restart that finds the files stored before. Open
 * has to come first, since it sets the page and origin that the helpers use. A derived fixture
 * adds picking a date in the planner dialog.
 */
#pragma once

#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/tools/DrawingPage.h"
#include "pages/tools/SaveToPlanner2.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

// The drawing board opened through the home menu's address on a harness of its own, with pointer
// input at board coordinates and the stored drawing at hand.
inline const QString kQuery = "language=english&audio=french&season=fall&autocorrect=true";
// Fully opaque, so Inked is true wherever it fills the board.
inline constexpr QRgb kInk = 0xFF123456;

class DrawingBoard : public ::testing::Test {
protected:
    void Open(QSize screen = {1024, 768}) {
        Harness::Options o;
        o.screen = screen;
        o.storage = folder.path();
        // The page belongs to the harness about to be destroyed, so the pointer is cleared first.
        page = nullptr;
        h.reset();  // one animation driver at a time
        h = std::make_unique<Harness>(o);
        h->Start();
        // Drops sounds made while starting, so that later lists begin with the drawing page's own.
        h->Sounds().Clear();
        h->Address().Set("notepad?" + kQuery);
        page = dynamic_cast<DrawingPage*>(h->Root().CurrentPage());
        ASSERT_NE(page, nullptr);
        origin = page->BoardOrigin();
    }
    Clip* C(const QString& name) const {
        Clip* c = page->Find(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    void Tap(const QString& name) {
        Clip* c = h->Find(name);
        ASSERT_NE(c, nullptr) << name.toStdString();
        h->TapStage(h->CentreOf(c));
    }
    // Pointer input at board coordinates.
    void Press(QPointF b) { h->Press(origin.x() + b.x(), origin.y() + b.y()); }
    void Move(QPointF b) { h->Move(origin.x() + b.x(), origin.y() + b.y()); }
    void Release(QPointF b) { h->Release(origin.x() + b.x(), origin.y() + b.y()); }
    void Stroke(QPointF from, QPointF to) {
        Press(from);
        Move(to);
        Release(to);
    }
    int Alpha(int x, int y) const { return qAlpha(page->boardbitmapdata.pixel(x, y)); }
    bool Inked(int x, int y) const { return Alpha(x, y) > 0; }
    // Gives a null image when nothing is stored or the bytes do not decode.
    QImage Stored() {
        const auto bytes = h->Storage().Read(DrawingPage::kNotepadImage);
        return bytes ? QImage::fromData(*bytes, "PNG") : QImage();
    }
    // Writes straight to the folder, past the app's storage, so it also works before Open.
    void Store(const QImage& picture) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        QDir().mkpath(folder.path());
        QFile f(QDir(folder.path()).filePath(DrawingPage::kNotepadImage));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }

    QTemporaryDir folder;
    std::unique_ptr<Harness> h;
    DrawingPage* page = nullptr;
    // The board's top left corner, added to board coordinates to get page coordinates.
    QPointF origin;
};


// The board with its save-to-planner dialog, chosen through its tabs and panels.
class DrawingToPlanner : public DrawingBoard {
protected:
    SaveToPlanner2* Dialog() const { return page->savetoplaner; }
    // A zero skips that part: Choose(0, 5) taps only the day tab and d5.
    void Choose(int month, int day) {
        if (day > 0) {
            Tap("savetoplaner/daytab");
            Tap(QStringLiteral("savetoplaner/dayspanel/d%1").arg(day));
        }
        if (month > 0) {
            Tap("savetoplaner/monthtab");
            Tap(QStringLiteral("savetoplaner/monthspanel/m%1").arg(month));
        }
    }
    QStringList Files() const {
        return QDir(folder.path()).entryList(QStringList{"p_*", "s_*"}, QDir::Files, QDir::Name);
    }
};

