#include "Harness.h"
#include "platform/AssetLibrary.h"
#include "media/QtSoundPlayer.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSoundEffect>
#include <gtest/gtest.h>

namespace {

QString SourceDir() { return QStringLiteral(DAYTILES_SOURCE_DIR); }

QStringList TableColumn(const QString& file) {
    QFile f(SourceDir() + "/assets/" + file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) out << lines[i].section('\t', 0, 0);
    return out;
}

// Sound names the app's code plays: narration words carry a language prefix, effects are named
// by what they are and listed in the effects table.
QSet<QString> SoundsNamedInCode() {
    const QStringList effects = TableColumn("effects.tsv");
    QSet<QString> names;
    QDirIterator it(SourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression literal(QStringLiteral("\"([A-Za-z0-9_]+)\""));
    const QRegularExpression narration(QStringLiteral("^(EN|FR|AR|LB|UN)_[A-Za-z0-9_]+$"));
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString s = m.next().captured(1);
            if (narration.match(s).hasMatch() || effects.contains(s)) names.insert(s);
        }
    }
    return names;
}

TEST(Assets, TheLibraryReadsWithoutErrors) {
    AssetLibrary& lib = Harness::Assets();
    EXPECT_TRUE(lib.IsValid()) << lib.Errors().join('\n').toStdString();
}

TEST(Assets, EverySoundTheCodeNamesIsBundled) {
    const QSet<QString> names = SoundsNamedInCode();
    EXPECT_FALSE(names.isEmpty());
    for (const QString& n : names) EXPECT_TRUE(Harness::Assets().HasSound(n)) << n.toStdString();
}

TEST(Assets, EveryRowOfTheSoundTablesIsBundled) {
    for (const char* table : {"narration.tsv", "effects.tsv"}) {
        for (const QString& n : TableColumn(QString::fromLatin1(table))) {
            EXPECT_TRUE(Harness::Assets().HasSound(n)) << table << ": " << n.toStdString();
        }
    }
}

TEST(Assets, EveryLayerOfEveryClassHasItsPictureAndWords) {
    AssetLibrary& lib = Harness::Assets();
    for (const QString& name : lib.ClassNames()) {
        const auto cls = lib.Class(name);
        for (const auto& frame : cls->frames) {
            for (const ClipLayer& layer : frame) {
                if (layer.kind == ClipLayer::Kind::Svg || layer.kind == ClipLayer::Kind::Icon) {
                    EXPECT_TRUE(QFile::exists(layer.file)) << name.toStdString() << ": " << layer.file.toStdString();
                }
                if (layer.kind == ClipLayer::Kind::Text) {
                    EXPECT_TRUE(lib.HasText(layer.textKey)) << name.toStdString() << ": " << layer.textKey.toStdString();
                    EXPECT_FALSE(lib.Text(layer.textKey, layer.lang).isEmpty()) << layer.textKey.toStdString();
                }
            }
        }
    }
}

// The spoken words of a narration row (its third column).
QString NarrationWords(const QString& asset) {
    QFile f(SourceDir() + "/assets/narration.tsv");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
        if (line.section('\t', 0, 0) == asset) return line.section('\t', 2, 2);
    return {};
}

// The day, month and year pages show their question as a line of text and speak it as they
// open: a child who reads along reads what is spoken (Arabic is spoken with its vowel marks,
// which the line leaves out).
TEST(Assets, TheDateQuestionLinesReadWhatThePagesSpeak) {
    struct Case {
        const char* key;
        const char* lang;
        const char* sound;
    };
    const Case cases[] = {
        {"questions.day", "fr", "FR_Day"},     {"questions.day", "en", "EN_Day"},
        {"questions.day", "ar", "AR_Date"},    {"questions.day", "lb", "LB_Day"},
        {"questions.month", "fr", "FR_Month"}, {"questions.month", "en", "EN_Month"},
        {"questions.month", "ar", "AR_Month"}, {"questions.month", "lb", "LB_Month"},
        {"questions.year", "fr", "FR_Year"},   {"questions.year", "en", "EN_Year"},
        {"questions.year", "ar", "AR_Year"},   {"questions.year", "lb", "LB_Year"},
    };
    const QRegularExpression vowelMarks(QStringLiteral("[\\x{064B}-\\x{0652}\\x{0670}]"));
    for (const Case& c : cases) {
        QString shown = Harness::Assets().Text(c.key, c.lang);
        const QString spoken = NarrationWords(c.sound).remove(vowelMarks);
        ASSERT_FALSE(shown.isEmpty()) << c.key;
        ASSERT_FALSE(spoken.isEmpty()) << c.sound;
        EXPECT_EQ(shown.remove(vowelMarks).toStdString(), spoken.toStdString()) << c.key << " " << c.lang;
    }
}

// A rule (a line drawn as a rectangle at most a few units thick) separates texts; one that crosses
// a text's box runs under or through its letters, like an underline nobody meant.
TEST(Assets, NoRuleCrossesAText) {
    constexpr double kRuleThickness = 4;
    AssetLibrary& lib = Harness::Assets();
    int rules = 0;
    for (const QString& name : lib.ClassNames()) {
        for (const auto& frame : lib.Class(name)->frames) {
            for (const ClipLayer& rule : frame) {
                if (rule.kind != ClipLayer::Kind::Rect || !rule.box) continue;
                if (rule.box->height() > kRuleThickness && rule.box->width() > kRuleThickness) continue;
                ++rules;
                for (const ClipLayer& text : frame) {
                    if (text.kind != ClipLayer::Kind::Text || !text.box) continue;
                    EXPECT_FALSE(rule.box->intersects(*text.box))
                        << name.toStdString() << ": " << text.textKey.toStdString() << " " << text.lang.toStdString();
                }
            }
        }
    }
    EXPECT_GT(rules, 0);
}

// The notice the board and the question pages show while auto-correction is on says that it is
// on, in every language: it is not the bare name of the option on the settings page.
TEST(Assets, TheAutoCorrectionNoticeSaysTheOptionIsOn) {
    for (const char* lang : {"fr", "en", "ar", "lb"}) {
        const QString option = Harness::Assets().Text("settings.autocorrect", lang);
        const QString notice = Harness::Assets().Text("board.autocorrect.on", lang);
        ASSERT_FALSE(option.isEmpty()) << lang;
        EXPECT_NE(notice.toStdString(), option.toStdString()) << lang;
    }
}

TEST(Assets, AMissingSoundPlaysNothing) {
    EXPECT_FALSE(Harness::Assets().HasSound("EN_NoSuchWord"));
    // The player makes no effect for it and hands back a channel that stops harmlessly.
    QtSoundPlayer player;
    const auto channel = player.Play("EN_NoSuchWord", 1, 0, 1);
    ASSERT_NE(channel, nullptr);
    channel->Stop();
    EXPECT_TRUE(player.findChildren<QSoundEffect*>().isEmpty());
    // The test player notes it as missing, so a page naming it is caught.
    RecordingSoundPlayer recording([](const QString& name) { return Harness::Assets().HasSound(name); });
    recording.Play("EN_NoSuchWord", 1, 0, 1);
    recording.Play("EN_Monday", 1, 0, 1);
    EXPECT_EQ(recording.Missing(), QStringList{"EN_NoSuchWord"});
}

}  // namespace
