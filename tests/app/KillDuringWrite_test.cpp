// The app killed at random moments while it writes its day files, the drawing and planner
// entries: afterwards each file holds either what it held before or one whole new content, and
// the app starts on it.
#include "Fixtures.h"
#include "pages/tools/PlannerEntry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kKills = 160;
constexpr int kAtOnce = 16;
constexpr int kVisits = 20;
// Pairs that make each state file long, as a hand-edited one can be, so that a write takes a
// while and a kill often falls into one.
constexpr int kPadding = 3000;
const char* kNow = "2026-12-30T10:00:00";
const QByteArray kOldState = "animate=false&language=english&season=winter&autocorrect=false&audio=english&today=2";
const QByteArray kOldDate = "29";

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A day board visited again and again, each visit with another answer: every visit writes the
// state file, and the start-up on a new day writes both files first.
QByteArray Padding() {
    QByteArray pairs;
    for (int i = 0; i < kPadding; ++i) pairs += "&note" + QByteArray::number(i) + "=" + QByteArray::number(i * 7919);
    return pairs;
}

QByteArray Visit(int i) {
    return "language=french&audio=french&season=fall&autocorrect=false&today=" + QByteArray::number(i % 7) + Padding() +
           "&year=" + QByteArray::number(2012 + i);
}

QByteArray BoardVisits() {
    QByteArray script;
    for (int i = 0; i < kVisits; ++i) script += "go page02?" + Visit(i) + "\n";
    return script;
}

bool WholeState(const QByteArray& state) {
    if (state == kOldState || state == "animate=true") return true;
    for (int i = 0; i < kVisits; ++i)
        if (state == Visit(i)) return true;
    return false;
}

// One app on a storage folder of its own, killed at the Nth change to that folder (a file
// created, written or renamed into place), so the kill falls inside a write.
struct AppRun {
    std::unique_ptr<QTemporaryDir> storage = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> app = std::make_unique<QProcess>();
    int watch = -1;
    int killAtChange = 0;
    int changes = 0;
    bool killedMidway = false;

    ~AppRun() {
        if (watch >= 0) close(watch);
    }
    // Counts the folder's changes so far; kills the app at its change.
    void Look() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                ++changes;
        if (changes >= killAtChange && app->state() == QProcess::Running) {
            killedMidway = true;
            app->kill();
        }
    }
};

// The script run by apps on folders of their own, kAtOnce at a time, each killed at a random
// change of its folder; prepare fills a folder first, check looks at it afterwards (batch -1 is
// the one run to its end, first).
struct Kills {
    int changesOfARun = 0;
    int killedMidway = 0;  // kills that fell while the app was running
};
using Prepare = std::function<void(const QDir&)>;
using Check = std::function<void(const QDir&, int batch)>;
Kills KillRuns(const QByteArray& script, int kills, const Prepare& prepare, const Check& check) {
    // One run to its end first, to count the folder's changes of a whole run: a write is several
    // changes.
    int changesOfARun = 0;
    std::mt19937 random(20261230);
    int killedMidway = 0;
    for (int batch = -1; batch < kills / kAtOnce; ++batch) {
        std::vector<AppRun> runs(batch < 0 ? 1 : kAtOnce);
        std::uniform_int_distribution<int> killAtChange(1, std::max(1, changesOfARun));
        for (AppRun& r : runs) {
            prepare(QDir(r.storage->path()));
            r.watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            EXPECT_GE(r.watch, 0);
            EXPECT_GE(inotify_add_watch(r.watch, QFile::encodeName(r.storage->path()).constData(),
                                        IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE),
                      0);
            r.killAtChange = batch < 0 ? std::numeric_limits<int>::max() : killAtChange(random);
            r.app->setProgram(QStringLiteral(DAYTILES_SCRIPT));
            r.app->setArguments({"--now", kNow, "--storage", r.storage->path()});
            r.app->start();
            EXPECT_TRUE(r.app->waitForStarted());
            r.app->write(script);
            r.app->closeWriteChannel();
        }
        // Each app is killed at its own change; the ones that end first are not killed.
        std::vector<pollfd> fds;
        for (AppRun& r : runs) fds.push_back({r.watch, POLLIN, 0});
        for (bool running = true; running;) {
            poll(fds.data(), fds.size(), 5);
            running = false;
            for (AppRun& r : runs) {
                r.Look();
                // Lets the process object notice an app that has ended.
                r.app->waitForFinished(0);
                running |= r.app->state() == QProcess::Running;
            }
        }
        if (batch < 0) {
            changesOfARun = runs[0].changes;
            EXPECT_EQ(runs[0].app->exitCode(), 0) << runs[0].app->readAllStandardError().toStdString();
        }
        for (AppRun& r : runs) {
            r.app->waitForFinished();
            killedMidway += r.killedMidway;
            SCOPED_TRACE(testing::Message() << "batch " << batch << ", kill at change " << r.killAtChange);
            check(QDir(r.storage->path()), batch);
        }
        if (testing::Test::HasFailure()) break;
    }
    return {changesOfARun, killedMidway};
}

// The app started again on a folder, given a script; what it printed.
QString StartAgain(const QDir& storage, const QByteArray& script) {
    QProcess again;
    again.setProgram(QStringLiteral(DAYTILES_SCRIPT));
    again.setArguments({"--now", kNow, "--storage", storage.path()});
    again.start();
    again.write(script);
    again.closeWriteChannel();
    EXPECT_TRUE(again.waitForFinished(20000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    return QString::fromUtf8(again.readAllStandardOutput()).trimmed();
}

TEST(KillDuringWrite, EveryDayFileIsWholeOldOrNewAndTheAppStartsOnIt) {
    const Kills kills = KillRuns(
        BoardVisits(), kKills,
        [](const QDir& dir) {
            Write(dir.filePath("state.xml"), kOldState);
            Write(dir.filePath("date.xml"), kOldDate);
        },
        [&](const QDir& dir, int) {
            const QByteArray state = Read(dir.filePath("state.xml"));
            const QByteArray date = Read(dir.filePath("date.xml"));
            EXPECT_TRUE(WholeState(state)) << state.left(200).toStdString() << "... (" << state.size() << " bytes)";
            EXPECT_TRUE(date == kOldDate || date == "30") << date.toStdString();
            // A new day is recorded only after the state was reset: yesterday's answers never
            // come back as today's.
            if (date == "30") {
                EXPECT_NE(state, kOldState);
            }
            // The app starts on what is stored, on the settings page: today's state as it is, or
            // a fresh start when the stored day is another.
            const QString out = StartAgain(dir, "print address\n");
            const QByteArray expected = "address /page01?" + (date == "30" ? state : QByteArray("animate=true"));
            EXPECT_TRUE(out.toUtf8() == expected) << out.left(200).toStdString();
        });
    EXPECT_GT(kills.changesOfARun, kVisits) << "every visit writes the state file";
    // The kills must land while the app runs, or the test proves nothing.
    EXPECT_GT(kills.killedMidway, kKills / 2);
}

// The drawing board drawn on and left again and again: every Back stores the drawing. The folder
// starts with a drawing of an earlier day, a band across the board's top.
constexpr int kDrawingKills = 64;
constexpr int kDrawingVisits = 12;
constexpr int kOldBandRows = 12;
const QString kDrawing = QStringLiteral("drawingpageimage.png");

// Each visit one stroke across the pad, lower than the one before.
QByteArray DrawingVisits() {
    QByteArray script;
    for (int i = 0; i < kDrawingVisits; ++i)
        script += "go notepad?language=french&audio=french\ndrag 260 " + QByteArray::number(80 + 40 * i) + " 760 " +
                  QByteArray::number(80 + 40 * i) + "\ntap @back\n";
    return script;
}

// The runs of rows with any ink: the old band first, then one run a stroke.
std::vector<std::pair<int, int>> InkedRows(const QImage& image) {
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < image.width() && !inked; ++x) inked = qAlpha(image.pixel(x, y)) != 0;
        if (!inked) continue;
        if (!runs.empty() && runs.back().second == y) runs.back().second = y + 1;
        else runs.push_back({y, y + 1});
    }
    return runs;
}

// A whole picture of the board: its closing chunk is there and it decodes; null otherwise.
QImage WholePicture(const QByteArray& bytes) {
    if (!bytes.endsWith(QByteArray("IEND\xAE\x42\x60\x82", 8))) return {};
    const QImage image = QImage::fromData(bytes, "PNG");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

TEST(KillDuringWrite, TheDrawingIsTheOldOneOrAWholeNewOneAndTheBoardOpensOnIt) {
    const QByteArray old = BandedDrawingPng({712, 610}, kOldBandRows);
    // The drawing of the run played to its end: the old band and every stroke.
    QImage full;
    std::vector<std::pair<int, int>> strokes;
    const Kills kills = KillRuns(
        DrawingVisits(), kDrawingKills, [&](const QDir& dir) { Write(dir.filePath(kDrawing), old); },
        [&](const QDir& dir, int batch) {
            const QByteArray bytes = Read(dir.filePath(kDrawing));
            ASSERT_NE(bytes, "<missing>");
            if (batch < 0) {
                full = WholePicture(bytes);
                ASSERT_FALSE(full.isNull());
                strokes = InkedRows(full);
                ASSERT_EQ(strokes.size(), size_t(kDrawingVisits + 1)) << "the old band and a stroke a visit";
                ASSERT_EQ(strokes.front(), std::make_pair(0, kOldBandRows));
            }
            if (bytes != old) {
                // A new drawing is the old band and the first strokes of the whole run, each as
                // it was drawn, and nothing else.
                const QImage drawing = WholePicture(bytes);
                ASSERT_FALSE(drawing.isNull()) << "a cut-off drawing of " << bytes.size() << " bytes";
                ASSERT_EQ(drawing.size(), full.size());
                const auto inked = InkedRows(drawing);
                ASSERT_GE(inked.size(), 2u);
                QImage expected = full.copy();
                for (size_t s = inked.size(); s < strokes.size(); ++s)
                    for (int y = strokes[s].first; y < strokes[s].second; ++y)
                        std::fill_n(reinterpret_cast<QRgb*>(expected.scanLine(y)), expected.width(), 0u);
                EXPECT_TRUE(drawing == expected) << inked.size() - 1 << " strokes";
            }
            // The board opens on the stored drawing, which decodes.
            const QString out = StartAgain(dir, "go notepad?language=french&audio=french\nprint page\nprint traces\n");
            EXPECT_EQ(out, "page DrawingPage");
        });
    EXPECT_GT(kills.changesOfARun, kDrawingVisits) << "every Back stores the drawing";
    EXPECT_GT(kills.killedMidway, kDrawingKills / 2);
}


// A planner entry for 7 January saved again and again, by turns from the planner's editor (a
// picture from the gallery and a note) and from the drawing board's save-to-planner dialog (the
// board and a note). The folder starts with an older entry for that day.
constexpr int kPlannerKills = 64;
constexpr int kPlannerVisits = 8;
const QString kEntryPicture = QStringLiteral("p_1_7.png");
const QString kEntryThumbnail = QStringLiteral("p_1_7_thumb.png");
const QString kEntryNote = QStringLiteral("s_1_7_string.txt");
const QByteArray kOldNote = "An older note";

QByteArray NoteOf(int visit) { return "Note " + QByteArray::number(visit); }

QByteArray PlannerVisits() {
    const QByteArray pictures = QByteArray(DAYTILES_SOURCE_DIR) + "/tests/fixtures/pictures/";
    QByteArray script;
    for (int i = 0; i < kPlannerVisits; ++i) {
        if (i % 2 == 0) {
            script += "go planer?language=english&audio=english\ntap @s7\nnext browse " + pictures +
                      (i % 4 ? "wide.png" : "tall.png") +
                      "\ntap @itemadder/itemdialog/fromlibrary\nwait 50\ntap @itemadder/itemdialog/writetext\ntype " +
                      NoteOf(i) + "\ntap @itemadder/itemdialog/yes\n";
        } else {
            script += "go notepad?language=english&audio=english\ndrag 300 " + QByteArray::number(200 + 20 * i) +
                      " 600 400\ntap @planer\nwait 600\ntap @savetoplaner/yes\ntap @savetoplaner/daytab\n"
                      "tap @savetoplaner/dayspanel/d7\ntap @savetoplaner/monthtab\ntap @savetoplaner/monthspanel/m1\n"
                      "tap @savetoplaner/writetext\ntype " +
                      NoteOf(i) + "\ntap @savetoplaner/yes\nwait 100\n";
        }
    }
    return script;
}

TEST(KillDuringWrite, EachFileOfAPlannerEntryIsWholeOldOrNewAndThePlannerOpensOnIt) {
    const QByteArray oldPicture = BandedDrawingPng({477, 441}, 5);
    const QByteArray oldThumbnail = BandedDrawingPng(PlannerEntry::kThumbnailSize, 5);
    const Kills kills = KillRuns(
        PlannerVisits(), kPlannerKills,
        [&](const QDir& dir) {
            Write(dir.filePath(kEntryPicture), oldPicture);
            Write(dir.filePath(kEntryThumbnail), oldThumbnail);
            Write(dir.filePath(kEntryNote), kOldNote);
        },
        [&](const QDir& dir, int batch) {
            const QByteArray note = Read(dir.filePath(kEntryNote));
            if (batch < 0) {
                EXPECT_EQ(note, NoteOf(kPlannerVisits - 1));
            }
            bool known = note == kOldNote;
            for (int i = 0; i < kPlannerVisits; ++i) known |= note == NoteOf(i);
            EXPECT_TRUE(known) << note.left(200).toStdString();
            const QByteArray picture = Read(dir.filePath(kEntryPicture));
            if (picture != oldPicture) {
                EXPECT_FALSE(WholePicture(picture).isNull()) << "a cut-off picture of " << picture.size() << " bytes";
            }
            const QByteArray thumbnail = Read(dir.filePath(kEntryThumbnail));
            if (thumbnail != oldThumbnail) {
                EXPECT_EQ(WholePicture(thumbnail).size(), PlannerEntry::kThumbnailSize)
                    << "a cut-off thumbnail of " << thumbnail.size() << " bytes";
            }
            // The planner opens on the entry: its thumbnail on the month board, and in the
            // editor its picture, which decodes.
            const QString out = StartAgain(
                dir, "go planer?language=english&audio=english\nwait 50\nprint page\nprint tree @thumb7\ntap @s7\nwait 50\nprint traces\n");
            EXPECT_TRUE(out.startsWith("page PlanerPage\nthumb7 Thumbnail frame=1 x=777 y=136 scale=1 rotation=0 w=106 h=98"))
                << out.toStdString();
            EXPECT_FALSE(out.contains("trace")) << out.toStdString();
        });
    EXPECT_GT(kills.changesOfARun, kPlannerVisits * 3) << "every save writes the entry's three files";
    EXPECT_GT(kills.killedMidway, kPlannerKills / 2);
}

}  // namespace
