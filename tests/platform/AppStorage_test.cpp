/*
 * Exercises AppStorage on real temporary folders: whole-file round trips, skipped rewrites,
 * refused names and failing devices. The fixture hands one folder and one trace to a storage whose
 * reads and commits can be made to fail. Tests first write through the working storage, then
 * switch the refusal on, and switch it off again to see what the folder really holds. The trace
 * tells an ordinary missing file, which leaves no line, from a failure, which does.
 */
#include "Printers.h"
#include "RecordingTrace.h"
#include "platform/AppStorage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The device refuses every read and every write at its last step, as it does for a file without
// read permission or a full disk; permissions do not stop root, so this runs as any user.
class RefusingStorage : public AppStorage {
public:
    using AppStorage::AppStorage;
    bool refuse = false;
    // Counts attempts to commit, refused ones included, so a test can tell a write that was
    // skipped from one that was tried and failed.
    int commits = 0;

protected:
    // When refusing, the file is never opened at all, so the caller sees the same result as from a
    // failed open.
    bool OpenToRead(QFile& file) const override { return !refuse && AppStorage::OpenToRead(file); }
    bool Commit(QSaveFile& file) override {
        ++commits;
        // The new text has gone to the temporary file; the device then fails the commit.
        if (refuse) file.cancelWriting();
        // After cancelWriting, QSaveFile's commit discards the temporary file and returns false,
        // so the target file keeps its old content.
        return AppStorage::Commit(file);
    }
};

// A storage on a folder of its own, refusing nothing until a test says so.
class PlatformStorage : public ::testing::Test {
protected:
    // Hidden and system entries are listed too, so a leftover temporary file shows up whatever its
    // name, and so does a name such as ..hidden.
    QStringList FilesInFolder() const {
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir temp;
    RecordingTrace trace;
    // Must stay below temp and trace: members are initialised in the order they are declared, and
    // this one is built from both.
    RefusingStorage storage{temp.path(), trace};
};

struct RoundTrip {
    const char* name;
    QByteArray data;
};
// GoogleTest finds this by its argument type and prints the case's name in failure messages
// instead of raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class PlatformStorageRoundTrip : public PlatformStorage, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PlatformStorageRoundTrip, WritesReadsAndRemovesWholeFiles) {
    const QString name = QString::fromLatin1(GetParam().name);
    const QByteArray& data = GetParam().data;
    EXPECT_FALSE(storage.Exists(name));
    EXPECT_FALSE(storage.Read(name).has_value());
    EXPECT_FALSE(storage.Remove(name));

    // The longer file comes first so that a write which merely overwrote the beginning would leave
    // a tail of x behind.
    ASSERT_TRUE(storage.Write(name, QByteArray(5000, 'x')));
    ASSERT_TRUE(storage.Write(name, data)) << "a shorter file replaces a longer one whole";
    EXPECT_TRUE(storage.Exists(name));
    EXPECT_EQ(storage.Read(name), std::optional<QByteArray>(data));
    EXPECT_EQ(FilesInFolder(), QStringList{name}) << "no temporary file is left behind";

    EXPECT_TRUE(storage.Remove(name));
    EXPECT_FALSE(storage.Exists(name));
    EXPECT_FALSE(storage.Read(name).has_value());
    // Reading or removing a file that does not exist is an ordinary answer, so the failed calls
    // above must not have left a trace either.
    EXPECT_TRUE(trace.Lines().isEmpty()) << trace.Lines().join('\n').toStdString();
}

// The picture's length, 11, is given because its bytes include zeros, at which a plain C string
// would end. The empty file checks that Read tells an empty file, which has a value, from a
// missing one, which has none.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformStorageRoundTrip,
                         ::testing::Values(RoundTrip{"state.xml", "animate=false&language=english"},
                                           RoundTrip{"empty.txt", QByteArray()},
                                           RoundTrip{"picture.png", QByteArray("\x89PNG\0\r\n\x1a\n\0\xff", 11)},
                                           RoundTrip{"..hidden", "dots inside a name are fine"}),
                         [](const auto& info) { return CaseName(info.index, info.param.name); });

// A write over a file: what the file held before (none: no file), what is written, and whether
// the file is written again or left as it stands.
struct Rewrite {
    const char* name;
    // An empty array here means a file of no bytes, which differs from no file: writing no bytes
    // over the first is skipped, over the second it creates the file.
    std::optional<QByteArray> before;
    QByteArray data;
    bool written;
};
void PrintTo(const Rewrite& c, std::ostream* os) { *os << c.name; }

class PlatformStorageRewrite : public PlatformStorage, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(PlatformStorageRewrite, AFileThatHoldsTheBytesAlreadyIsLeftAsItStands) {
    const Rewrite& c = GetParam();
    const QString name = QStringLiteral("state.xml");
    if (c.before) {
        ASSERT_TRUE(storage.Write(name, *c.before));
    }
    // The write that sets up the old file goes through Commit as well, so the count starts again
    // here.
    storage.commits = 0;
    EXPECT_TRUE(storage.Write(name, c.data));
    // A skipped write still reports success; the count of commits is what shows the difference.
    EXPECT_EQ(storage.commits, c.written ? 1 : 0);
    EXPECT_EQ(storage.Read(name), std::optional<QByteArray>(c.data));
    EXPECT_EQ(FilesInFolder(), QStringList{name});
}

// The near misses each defeat a weaker comparison: french and arabic give 15 bytes both, so
// comparing sizes is not enough, and the longer and shorter files share their beginning with the
// new data, so comparing a common prefix is not enough.
INSTANTIATE_TEST_SUITE_P(
    Platform, PlatformStorageRewrite,
    ::testing::Values(Rewrite{"NoFile", std::nullopt, "language=french", true},
                      Rewrite{"NoFileEmptyData", std::nullopt, QByteArray(), true},
                      Rewrite{"SameBytes", QByteArray("language=french"), "language=french", false},
                      Rewrite{"SameEmptyFile", QByteArray(), QByteArray(), false},
                      Rewrite{"SameLengthOtherBytes", QByteArray("language=french"), "language=arabic", true},
                      Rewrite{"LongerFile", QByteArray("language=french&x"), "language=french", true},
                      Rewrite{"ShorterFile", QByteArray("language=frenc"), "language=french", true}),
    [](const auto& info) { return CaseName(info.index, info.param.name); });

TEST_F(PlatformStorage, AFileThatCannotBeReadIsWrittenAgain) {
    ASSERT_TRUE(storage.Write(QStringLiteral("state.xml"), "data"));
    storage.commits = 0;
    storage.refuse = true;
    // The read that would compare the bytes is refused, and so is the commit: the write is tried.
    EXPECT_FALSE(storage.Write(QStringLiteral("state.xml"), "data"));
    EXPECT_EQ(storage.commits, 1);
    EXPECT_EQ(trace.Lines().filter(QStringLiteral("could not write state.xml")).size(), 1);
}

TEST_F(PlatformStorage, TextIsUtf8) {
    const QString text = QStringLiteral("كانون الثاني — février");
    ASSERT_TRUE(storage.WriteText(QStringLiteral("words.txt"), text));
    EXPECT_EQ(storage.ReadText(QStringLiteral("words.txt")), std::optional<QString>(text));
    // Reading the raw bytes shows the encoding itself; the text round trip alone would also pass
    // with another encoding used both ways.
    EXPECT_EQ(storage.Read(QStringLiteral("words.txt")), std::optional<QByteArray>(text.toUtf8()));
}

TEST_F(PlatformStorage, APathForANameIsRefused) {
    QTemporaryDir outside;
    // The file really exists and is readable, so a name that slipped through would make Exists and
    // Read succeed below. The unnamed QFile closes it at the end of the statement.
    ASSERT_TRUE(QFile(outside.filePath(QStringLiteral("secret"))).open(QIODevice::WriteOnly));
    const QString relative = QDir(temp.path()).relativeFilePath(outside.filePath(QStringLiteral("secret")));
    // The folder beside the storage folder may hold an "x" of its own (a checkout in /tmp/x).
    const QString beside = QDir(temp.path()).filePath(QStringLiteral("../x"));
    const bool besideBefore = QFile::exists(beside);
    // The names cover the empty one, the two directory names, both kinds of separator, an absolute
    // path and a relative path that climbs out to a real file. The backslash is refused even where
    // the file system allows it in a name.
    for (const QString& name : {QStringLiteral(""), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("../x"), QStringLiteral("a\\b"), outside.filePath("secret"), relative}) {
        SCOPED_TRACE(name.toStdString());
        // Drops the lines of the previous name, so the count after Write belongs to that write
        // alone.
        trace.TakeNew();
        EXPECT_FALSE(storage.Write(name, "data"));
        EXPECT_EQ(trace.TakeNew().size(), 1) << "a refused write leaves a trace";
        EXPECT_FALSE(storage.Exists(name));
        EXPECT_FALSE(storage.Read(name).has_value());
        EXPECT_FALSE(storage.Remove(name));
    }
    EXPECT_TRUE(FilesInFolder().isEmpty());
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("secret"))));
    EXPECT_EQ(QFile::exists(beside), besideBefore) << "nothing is written beside the storage folder";
}

TEST_F(PlatformStorage, WriteCreatesTheFolder) {
    // Neither a nor b exists yet, so the write has to create both levels.
    AppStorage nested(temp.filePath(QStringLiteral("a/b")), trace);
    EXPECT_TRUE(nested.Write(QStringLiteral("date.xml"), "26"));
    EXPECT_EQ(nested.Read(QStringLiteral("date.xml")), std::optional<QByteArray>("26"));
}

TEST_F(PlatformStorage, AFolderThatCannotBeWrittenFailsWithATrace) {
    // A regular file where the folder should be: no user, root included, can write below it.
    ASSERT_TRUE(storage.Write(QStringLiteral("blocker"), "file"));
    AppStorage blocked(temp.filePath(QStringLiteral("blocker/sub")), trace);
    // Clears what was traced so far, so the one line counted next comes from the blocked write.
    trace.TakeNew();
    EXPECT_FALSE(blocked.Write(QStringLiteral("state.xml"), "data"));
    EXPECT_EQ(trace.TakeNew().size(), 1);
    EXPECT_FALSE(blocked.Exists(QStringLiteral("state.xml")));
    EXPECT_FALSE(blocked.Read(QStringLiteral("state.xml")).has_value());
    EXPECT_EQ(FilesInFolder(), QStringList{"blocker"});
}

TEST_F(PlatformStorage, ADirectoryOfTheNameReadsAsMissing) {
    // A folder can share the name of a stored file. Exists, Read and Remove then act as if there
    // were no file, and Remove reports failure.
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("state.xml")));
    EXPECT_FALSE(storage.Exists(QStringLiteral("state.xml")));
    EXPECT_FALSE(storage.Read(QStringLiteral("state.xml")).has_value());
    EXPECT_FALSE(storage.Remove(QStringLiteral("state.xml")));
}

// Adds nothing to the fixture; it gives the refusal tests a suite name to be selected by.
class PlatformStorageRefused : public PlatformStorage {};

TEST_F(PlatformStorageRefused, AFileThatCannotBeReadReadsAsMissingWithATrace) {
    ASSERT_TRUE(storage.Write(QStringLiteral("state.xml"), "data"));
    storage.refuse = true;
    // Exists does not depend on the file being readable, so a caller can see true here and still
    // get nothing from Read.
    EXPECT_TRUE(storage.Exists(QStringLiteral("state.xml")));
    EXPECT_FALSE(storage.Read(QStringLiteral("state.xml")).has_value());
    EXPECT_FALSE(storage.ReadText(QStringLiteral("state.xml")).has_value());
    // Read and ReadText each leave one line, hence two.
    EXPECT_EQ(trace.Lines().filter(QStringLiteral("could not read state.xml")).size(), 2);
    storage.refuse = false;
    EXPECT_EQ(storage.Read(QStringLiteral("state.xml")), std::optional<QByteArray>("data"));
}

TEST_F(PlatformStorageRefused, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryOne) {
    ASSERT_TRUE(storage.Write(QStringLiteral("state.xml"), "old"));
    storage.refuse = true;
    EXPECT_FALSE(storage.Write(QStringLiteral("state.xml"), "new"));
    // This name had no file before, so a failed write must not create one; the listing at the end
    // shows state.xml alone.
    EXPECT_FALSE(storage.Write(QStringLiteral("date.xml"), "26"));
    EXPECT_EQ(trace.Lines().filter(QStringLiteral("could not write")).size(), 2);
    storage.refuse = false;
    EXPECT_EQ(storage.Read(QStringLiteral("state.xml")), std::optional<QByteArray>("old"));
    EXPECT_EQ(FilesInFolder(), QStringList{"state.xml"});
}

// The same through the device's own permissions, which do not stop root: these cases need an
// ordinary user.
class PlatformStoragePermissions : public PlatformStorage {
protected:
    void SetUp() override {
        // A skip in SetUp leaves out the test body, but TearDown still runs.
        if (geteuid() == 0) GTEST_SKIP() << "root reads and writes regardless of permissions";
    }
    void TearDown() override {
        // Gives the owner full access again before the fixture's members are destroyed; otherwise
        // QTemporaryDir could not delete the files in a folder left without write permission.
        QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(PlatformStoragePermissions, AnUnreadableFileReadsAsMissing) {
    ASSERT_TRUE(storage.Write(QStringLiteral("state.xml"), "data"));
    // An empty set of permissions takes reading away from the owner too.
    ASSERT_TRUE(QFile::setPermissions(temp.filePath(QStringLiteral("state.xml")), QFileDevice::Permissions()));
    EXPECT_FALSE(storage.Read(QStringLiteral("state.xml")).has_value());
    EXPECT_FALSE(storage.ReadText(QStringLiteral("state.xml")).has_value());
    EXPECT_FALSE(trace.Lines().isEmpty());
}

TEST_F(PlatformStoragePermissions, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(storage.Write(QStringLiteral("state.xml"), "old"));
    // Without write permission no temporary file can be created or renamed in the folder. Execute
    // permission stays, since opening the old file by its path below needs it.
    ASSERT_TRUE(QFile::setPermissions(temp.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(storage.Write(QStringLiteral("state.xml"), "new"));
    EXPECT_EQ(storage.Read(QStringLiteral("state.xml")), std::optional<QByteArray>("old"));
    EXPECT_EQ(FilesInFolder(), QStringList{"state.xml"});
}

}  // namespace
