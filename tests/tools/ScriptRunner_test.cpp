/*
 * Runs the script runner as a separate process and checks what it prints, what it reports as
 * errors and its exit status. A test hands a script to RunScript, which feeds it through standard
 * input and returns the decoded output once the process has ended. Scenario files are compared
 * line by line with their expected files, while the other tests hold short scripts in the code.
 * Because runs share nothing but the arguments passed to them, the start moment, screen size and
 * storage folder have to be given on the command line.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ScriptResult {
    // 0 when the whole script ran, 2 when a line of it could not be carried out.
    int code;
    QString out;
    QString err;
};

// Closing the write channel gives the runner the end of its input; without it a runner that reads
// to the end would wait until the 60 second limit. Output is collected after the process has
// finished, so it is complete.
ScriptResult RunScript(const QString& script, const QStringList& args = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(DAYTILES_SCRIPT));
    p.setArguments(args);
    // Scenarios name picture fixtures from the source tree.
    p.setWorkingDirectory(QStringLiteral(DAYTILES_SOURCE_DIR));
    p.start();
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened reads as an empty string. Split at line breaks, that is a single
// empty line, so a scenario without its expected file fails the line count as soon as it prints a
// full line.
QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// 10:00:00 is a whole minute, so the second hand starts at 0 degrees, which the test of waiting
// relies on.
const QStringList kFixed = {"--now", "2026-12-26T10:00:00", "--screen", "1024x768"};

// Every scenario file runs and prints exactly what its expected file holds. Numbers that
// depend on the art (HEADERX and the like) are stood in for by words in capitals.
TEST(ScriptRunner, ScenarioFilesPrintWhatTheyExpect) {
    const QDir dir(QStringLiteral(DAYTILES_SOURCE_DIR "/tests/scenarios"));
    const QStringList scripts = dir.entryList({"*.script"});
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& s : scripts) {
        const ScriptResult r = RunScript(Read(dir.filePath(s)), kFixed);
        EXPECT_EQ(r.code, 0) << s.toStdString() << "\n" << r.err.toStdString();
        const QStringList want = Read(dir.filePath(QString(s).replace(".script", ".expected"))).split('\n');
        const QStringList got = r.out.split('\n');
        // Stops the test here on a mismatch, because the loop indexes both lists by the same i.
        ASSERT_EQ(got.size(), want.size()) << s.toStdString() << "\n" << r.out.toStdString();
        for (int i = 0; i < want.size(); ++i) {
            // Escaping comes first: it leaves letters and digits alone, so the capital words are
            // still found, and the number pattern put in afterwards keeps its meaning. "x HEADERX"
            // becomes a pattern that matches "x 12.5" or "x -3". A word of fewer than three
            // capitals stays literal.
            QString pattern = QRegularExpression::escape(want[i]);
            pattern.replace(QRegularExpression(QStringLiteral("[A-Z]{3,}[A-Z0-9]*")), QStringLiteral("-?[0-9.]+"));
            // Words in capitals that are real output (MISSING) match themselves too.
            const bool same = got[i] == want[i];
            EXPECT_TRUE(same || QRegularExpression("^" + pattern + "$").match(got[i]).hasMatch())
                << s.toStdString() << " line " << i + 1 << "\n want: " << want[i].toStdString()
                << "\n  got: " << got[i].toStdString();
        }
    }
}

TEST(ScriptRunner, ALineItCannotCarryOutStopsWithStatusTwo) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"print page\nfly away\n", "error 2: unknown command fly"},
        {"\n# comment\ntap @nosuch/clip\n", "error 3: no clip at @nosuch/clip"},
        {"wait soon\n", "error 1: wait takes a number of milliseconds"},
        {"print nothing\n", "error 1: cannot print nothing"},
        {"random 0.5 1\n", "error 1: a random draw lies from 0 up to 1: 1"},
        {"random fixed -0.1\n", "error 1: a random draw lies from 0 up to 1: -0.1"},
        {"random\n", "error 1: random takes draws from 0 up to 1, or fixed V, seeded or clear"},
        {"next browse\n", "error 1: next takes browse|capture FILE|cancel|unsupported"},
        {"next scanner cancel\n", "error 1: next takes browse|capture FILE|cancel|unsupported"},
        {"type hello\n", "error 1: no focused text field"},
    };
    for (const auto& c : cases) {
        const ScriptResult r = RunScript(QString::fromUtf8(c.script), kFixed);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
    }
}

// The stored language reaches the printed address, while the stored animate=false comes out as
// animate=true. Both files are closed before the run so that their bytes are on disk when the
// other process reads them.
TEST(ScriptRunner, StorageFolderAndClockAreTheOnesGiven) {
    QTemporaryDir dir;
    QFile f(dir.filePath("date.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("5");
    f.close();
    QFile s(dir.filePath("state.xml"));
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("animate=false&language=lebanese");
    s.close();
    const ScriptResult r = RunScript("print address\nprint file date.xml\n",
                            {"--now", "2026-01-05T08:00:00", "--storage", dir.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "address /page01?animate=true&language=lebanese\nfile date.xml 5\n");
}

// Queueing is not drawing: three values wait while the drawn count stays 0. Clear empties the
// queue, and switching between a fixed value and the seeded generator changes neither count.
TEST(ScriptRunner, RandomQueuesDrawsAndCountsThem) {
    const ScriptResult r = RunScript(
        "random 0.1 0.2 0.3\nprint random\nrandom clear\nrandom fixed 0.5\nrandom seeded\nprint random\n", kFixed);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "random drawn 0 queued 3\nrandom drawn 0 queued 0\n");
}

TEST(ScriptRunner, TimeMovesOnlyWithWait) {
    // The clock page's second hand at 10:00:00 stands at 0 degrees; other commands and the
    // runner's own running time leave it there, a wait of a second moves it one step.
    const ScriptResult r = RunScript("go clock?language=french&season=fall\nprint tree @second_mc\n"
                                     "print page\nprint sounds\ntap 5 5\nprint tree @second_mc\n"
                                     "wait 1000\nprint tree @second_mc\n",
                                     kFixed);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QStringList rotations;
    // The name followed by a space picks the clip's own lines out of the mixed output. One second
    // is 360 / 60 = 6 degrees, hence the last value.
    for (const QString& line : r.out.split('\n'))
        if (line.startsWith("second_mc ")) rotations << QRegularExpression("rotation=(\\S+)").match(line).captured(1);
    EXPECT_EQ(rotations, (QStringList{"0", "0", "6"})) << r.out.toStdString();
}

// /dev/null is not a folder, so no file can be created below it, whatever rights the user has. The
// shot is the fourth line, which gives the 4 in the error.
TEST(ScriptRunner, AShotThatCannotBeWrittenStopsWithStatusTwo) {
    const ScriptResult r = RunScript("go page01?animate=true\nwait 61000\nprint page\nshot /dev/null/x.png\n", kFixed);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("error 4: could not write")) << r.err.toStdString();
}

}  // namespace
