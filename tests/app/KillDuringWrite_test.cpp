// The app killed at random moments while it writes its day files: afterwards each file holds
// either what it held before or one whole new content, and the app starts on what was stored.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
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

TEST(KillDuringWrite, EveryDayFileIsWholeOldOrNewAndTheAppStartsOnIt) {
    const QByteArray script = BoardVisits();
    // One run to its end first, to count the folder's changes of a whole run: start-up on a new
    // day writes two files, each visit one, and a write is several changes.
    int changesOfARun = 0;
    std::mt19937 random(20261230);
    int killedMidway = 0;
    for (int batch = -1; batch < kKills / kAtOnce; ++batch) {
        std::vector<AppRun> runs(batch < 0 ? 1 : kAtOnce);
        std::uniform_int_distribution<int> killAtChange(1, std::max(1, changesOfARun));
        for (AppRun& r : runs) {
            const QDir dir(r.storage->path());
            Write(dir.filePath("state.xml"), kOldState);
            Write(dir.filePath("date.xml"), kOldDate);
            r.watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ASSERT_GE(r.watch, 0);
            ASSERT_GE(inotify_add_watch(r.watch, QFile::encodeName(r.storage->path()).constData(),
                                        IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE),
                      0);
            r.killAtChange = batch < 0 ? std::numeric_limits<int>::max() : killAtChange(random);
            r.app->setProgram(QStringLiteral(DAYTILES_SCRIPT));
            r.app->setArguments({"--now", kNow, "--storage", r.storage->path()});
            r.app->start();
            ASSERT_TRUE(r.app->waitForStarted());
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
            ASSERT_GT(changesOfARun, kVisits) << "every visit writes the state file";
        }
        for (AppRun& r : runs) {
            r.app->waitForFinished();
            killedMidway += r.killedMidway;
            const QDir dir(r.storage->path());
            SCOPED_TRACE(testing::Message() << "batch " << batch << ", kill at change " << r.killAtChange);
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
            QProcess again;
            again.setProgram(QStringLiteral(DAYTILES_SCRIPT));
            again.setArguments({"--now", kNow, "--storage", r.storage->path()});
            again.start();
            again.write("print address\n");
            again.closeWriteChannel();
            ASSERT_TRUE(again.waitForFinished(20000));
            EXPECT_EQ(again.exitCode(), 0);
            const QString out = QString::fromUtf8(again.readAllStandardOutput()).trimmed();
            const QByteArray expected = "address /page01?" + (date == "30" ? state : QByteArray("animate=true"));
            EXPECT_TRUE(out.toUtf8() == expected) << out.left(200).toStdString();
        }
        if (testing::Test::HasFailure()) return;
    }
    // The kills must land while the app runs, or the test proves nothing.
    EXPECT_GT(killedMidway, kKills / 2);
}

}  // namespace
