// Every page that writes, on a device that fails: a write refused at the commit, cut off
// part-way, or a full disk, and reads that are refused. The page goes on as usual, a trace says
// what failed, the child sees no dialog, and what was stored before is still there, whole.
#include "Fixtures.h"
#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/tools/DrawingPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kDay = "animate=false&language=french&season=fall&autocorrect=true&audio=french&month=11";
const QString kOldState = "animate=false&language=english&season=winter&autocorrect=false&audio=english&today=2";
const QString kDrawing = QString::fromLatin1(DrawingPage::kNotepadImage);
const QDateTime kBeforeMidnight(QDate(2026, 12, 26), QTime(23, 59, 10));
constexpr int kMinute = 60000;

// An entry for 7 January stored on an earlier day.
QMap<QString, QByteArray> OldEntry() {
    return {{"p_1_7.png", BandedDrawingPng({477, 441}, 5)},
            {"p_1_7_thumb.png", BandedDrawingPng({106, 98}, 5)},
            {"s_1_7_string.txt", "An older note"},
            {AppRoot::kDateFile, "26"}};
}

// Typed into the text field that has the keyboard.
void Type(Harness& h, const QString& text) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&h.StageScene(), &key);
}

enum class Fault { Refused, PartWay, DiskFull };

// One page's write: the day it starts on, what it has stored, what the child does, the file it
// writes and the page shown afterwards.
struct Writer {
    const char* name;
    QDateTime now;
    QMap<QString, QByteArray> stored;
    QString file;
    std::function<void(Harness&)> act;
    QString pageAfter;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"DayBoard", QDateTime(QDate(2026, 12, 26), QTime(10, 0)),
         {{AppRoot::kStateFile, kOldState.toUtf8()}, {AppRoot::kDateFile, "26"}}, AppRoot::kStateFile,
         [](Harness& h) { h.Address().Set("page02?" + kDay); }, "Page02"},
        {"ResetDialog", kBeforeMidnight, {{AppRoot::kStateFile, kOldState.toUtf8()}, {AppRoot::kDateFile, "26"}},
         AppRoot::kStateFile,
         [](Harness& h) {
             h.Address().Set("page01b?" + kDay);
             h.Advance(kMinute);
             h.TapClip("/resettime/yes");
         },
         "Page01"},
        {"StartUpOnANewDay", QDateTime(QDate(2026, 12, 26), QTime(10, 0)),
         {{AppRoot::kStateFile, kOldState.toUtf8()}, {AppRoot::kDateFile, "25"}}, AppRoot::kStateFile,
         [](Harness&) {}, "Page01"},
        {"DrawingBoard", QDateTime(QDate(2026, 12, 26), QTime(10, 0)),
         {{kDrawing, BandedDrawingPng({712, 610}, 12)}, {AppRoot::kDateFile, "26"}}, kDrawing,
         [](Harness& h) {
             h.Address().Set("notepad?" + kDay);
             h.Drag(300, 300, 600, 400);
             h.TapClip("back");
         },
         "Page01B"},
        {"PlannerEditor", QDateTime(QDate(2026, 12, 26), QTime(10, 0)), OldEntry(), "p_1_7.png",
         [](Harness& h) {
             h.Address().Set("planer?" + kDay);
             h.Advance(50);
             h.TapClip("s7");
             h.Browsing().SetNext(PickOutcome::File(PictureFixture("wide.png")));
             h.TapClip("itemadder/itemdialog/fromlibrary");
             h.Advance(50);
             h.TapClip("itemadder/itemdialog/writetext");
             Type(h, "Sam");
             h.TapClip("itemadder/itemdialog/yes");
         },
         "PlanerPage"},
        {"SaveToPlanner", QDateTime(QDate(2026, 12, 26), QTime(10, 0)), OldEntry(), "p_1_7.png",
         [](Harness& h) {
             h.Address().Set("notepad?" + kDay);
             h.Drag(300, 300, 600, 400);
             h.TapClip("planer");
             h.Advance(600);
             h.TapClip("savetoplaner/yes");  // no day chosen yet: a warning
             for (const char* tap : {"savetoplaner/daytab", "savetoplaner/dayspanel/d7", "savetoplaner/monthtab",
                                     "savetoplaner/monthspanel/m1", "savetoplaner/writetext"})
                 h.TapClip(tap);
             Type(h, "Sam");
             h.TapClip("savetoplaner/yes");
         },
         "DrawingPage"},
    };
    return writers;
}

struct FailCase {
    size_t writer;
    Fault fault;
};
std::string NameOf(const FailCase& c) {
    static const char* faults[] = {"Refused", "PartWay", "DiskFull"};
    return std::string(Writers()[c.writer].name) + "_" + faults[int(c.fault)];
}
void PrintTo(const FailCase& c, std::ostream* os) { *os << NameOf(c); }

class FailingStorage : public ::testing::TestWithParam<FailCase> {
protected:
    void Open(const Writer& w) {
        for (auto f = w.stored.begin(); f != w.stored.end(); ++f) {
            QFile file(QDir(folder.path()).filePath(f.key()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.value());
        }
        h = std::make_unique<Harness>(Harness::Options{{1024, 768}, w.now, folder.path()});
    }
    QByteArray Stored(const QString& name) const {
        QFile file(QDir(folder.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // The dialog of a new day is the only dialog of the root.
    bool DialogShown() const { return h->Root().resettime && h->Root().resettime->ParentClip(); }

    QTemporaryDir folder;
    std::unique_ptr<Harness> h;
};

TEST_P(FailingStorage, ThePageGoesOnLeavesATraceAndKeepsWhatWasStored) {
    const Writer& w = Writers()[GetParam().writer];
    Open(w);
    switch (GetParam().fault) {
        case Fault::Refused: h->Faults().FailWrites(w.file); break;
        case Fault::PartWay: h->Faults().FailWritesPartWay(w.file); break;
        case Fault::DiskFull: h->Faults().FillDisk(0); break;
    }
    h->Start();
    h->Advance(100);
    w.act(*h);
    h->Advance(500);
    EXPECT_EQ(h->PageClass(), w.pageAfter);
    EXPECT_FALSE(DialogShown());
    const QStringList traces = h->Traces().Lines();
    EXPECT_TRUE(traces.filter("could not write " + w.file).size() >= 1) << traces.join("; ").toStdString();
    // Nothing stored is lost or changed, and no half-written file is left beside it.
    for (auto f = w.stored.begin(); f != w.stored.end(); ++f)
        EXPECT_EQ(Stored(f.key()), f.value()) << f.key().toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), w.stored.size())
        << QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(" ").toStdString();

    // Once the device works again, the same steps store the file.
    h->Faults().Heal();
    h.reset();
    Open(Writer{w.name, w.now, {}, w.file, w.act, w.pageAfter});
    h->Start();
    h->Advance(100);
    w.act(*h);
    h->Advance(500);
    EXPECT_NE(Stored(w.file), w.stored.value(w.file));
    EXPECT_NE(Stored(w.file), "(missing)");
}

std::vector<FailCase> AllCases() {
    std::vector<FailCase> cases;
    for (size_t w = 0; w < Writers().size(); ++w)
        for (Fault f : {Fault::Refused, Fault::PartWay, Fault::DiskFull}) cases.push_back({w, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Writes, FailingStorage, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return NameOf(info.param); });

// A disk with room for some writes only: what fits is stored whole, what does not is left as it was.
TEST_F(FailingStorage, ADiskThatFillsUpStoresWhatFitsWholeAndKeepsTheRest) {
    const Writer& board = Writers()[0];
    Open(board);
    h->Faults().FillDisk(kDay.size() + 40);
    h->Start();
    h->Address().Set("page02?" + kDay);
    const QByteArray first = Stored(AppRoot::kStateFile);
    EXPECT_EQ(first, kDay.toUtf8());
    // The next answers make the state longer than the room left.
    h->Address().Set("page02?" + kDay + "&today=3&year=2026&weather=sun&date=27");
    EXPECT_EQ(Stored(AppRoot::kStateFile), first);
    EXPECT_EQ(h->PageClass(), "Page02");
}

// Reads that the device refuses.
TEST_F(FailingStorage, AnUnreadableStateStartsTheDayFreshWithATrace) {
    Open(Writers()[0]);
    h->Faults().FailReads(AppRoot::kStateFile);
    h->Start();
    EXPECT_EQ(h->AddressText(), "/page01?animate=true");
    EXPECT_FALSE(h->Traces().Lines().filter("could not read state.xml").isEmpty());
    EXPECT_FALSE(DialogShown());
}

TEST_F(FailingStorage, AnUnreadableDrawingOpensAnEmptyBoardAndIsNotStoredOver) {
    const Writer& board = Writers()[3];
    Open(board);
    h->Faults().FailReads(kDrawing);
    h->Start();
    board.act(*h);
    EXPECT_EQ(h->PageClass(), "Page01B");
    EXPECT_EQ(Stored(kDrawing), board.stored.value(kDrawing));
    const QStringList traces = h->Traces().Lines();
    EXPECT_FALSE(traces.filter("could not read " + kDrawing).isEmpty()) << traces.join("; ").toStdString();
    // Readable again, the board shows it.
    h->Faults().Heal();
    h->Address().Set("notepad?" + kDay);
    auto* page = dynamic_cast<DrawingPage*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qAlpha(page->boardbitmapdata.pixel(5, 5)), 255);
}

}  // namespace
