/*
 * Checks that a Clip built from an asset library puts its children where the shown frame says. The
 * fixture writes a small library to a temporary folder and loads it, and each test makes clips of
 * its Frames class. ShowFrame is then called with frames in and out of range, and the children's
 * places are read back.
 */
#include "Fixtures.h"
#include "Printers.h"
#include "platform/AssetLibrary.h"
#include "platform/Clip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A library of one class with three frames: "moved" has places of its own on frames 2 and 3,
// "still" has none, "scaled" changes its scale and rotation on frame 3 only.
constexpr const char* kLibrary = R"({"classes": {
  "Dot": {"size": [10, 10], "frames": [[{"rect": {"fill": "#000000"}}]]},
  "Frames": {"size": [100, 100], "frames": [[], [], []], "children": [
    {"name": "moved", "class": "Dot", "x": 10, "y": 20,
     "at": {"2": {"x": 30, "y": 40}, "3": {"x": 50, "y": 60}}},
    {"name": "still", "class": "Dot", "x": 5, "y": 6},
    {"name": "scaled", "class": "Dot", "x": 1, "y": 2, "scale": 1.5,
     "at": {"3": {"x": 3, "y": 4, "scale": 2, "rotation": 90}}}
  ]}
}})";

class ClipFrames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(WriteLibrary(dir.path(), kLibrary));
        // The library is loaded from the folder, so the file must be written first.
        library = std::make_unique<AssetLibrary>(dir.path());
        ASSERT_TRUE(library->IsValid()) << library->Errors().join('\n').toStdString();
    }
    static QPointF At(const Clip* c) { return {c->X(), c->Y()}; }

    QTemporaryDir dir;
    std::unique_ptr<AssetLibrary> library;
};

TEST_F(ClipFrames, EveryFrameInEveryOrderPlacesTheChildrenAsThatFrameOrTheirOwnPlaceSays) {
    struct Expect {
        QPointF moved, scaled;
        double scale, rotation;
    };
    // A frame without an entry for a child means the child's own place, not the last one shown:
    // going from 3 to 2 must bring scaled back to 1,2 with scale 1.5 and no rotation.
    const std::map<int, Expect> expected = {
        {1, {{10, 20}, {1, 2}, 1.5, 0}},
        {2, {{30, 40}, {1, 2}, 1.5, 0}},
        {3, {{50, 60}, {3, 4}, 2, 90}},
    };
    // All nine pairs are tried, a frame followed by itself included, each on a new clip so that no
    // earlier pair can affect it.
    for (int from = 1; from <= 3; ++from) {
        for (int to = 1; to <= 3; ++to) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            Clip c(*library, "Frames");
            c.ShowFrame(from);
            c.ShowFrame(to);
            EXPECT_EQ(c.CurrentFrame(), to);
            const Expect& e = expected.at(to);
            EXPECT_EQ(At(c.Child("moved")), e.moved);
            EXPECT_EQ(At(c.Child("still")), QPointF(5, 6));
            EXPECT_EQ(At(c.Child("scaled")), e.scaled);
            EXPECT_DOUBLE_EQ(c.Child("scaled")->Scale(), e.scale);
            EXPECT_DOUBLE_EQ(c.Child("scaled")->rotation(), e.rotation);
        }
    }
}

TEST_F(ClipFrames, FramesOutsideTheClipsRangeShowTheNearestFrame) {
    Clip c(*library, "Frames");
    // The class has three frames, so 9 becomes 3, and 0 becomes 1 because frames count from 1.
    c.ShowFrame(9);
    EXPECT_EQ(c.CurrentFrame(), 3);
    EXPECT_EQ(At(c.Child("moved")), QPointF(50, 60));
    c.ShowFrame(0);
    EXPECT_EQ(c.CurrentFrame(), 1);
    EXPECT_EQ(At(c.Child("moved")), QPointF(10, 20));
}

}  // namespace
