/*
 * Checks how addresses are split into path names and query pairs, how codes are read from text,
 * and how a query is carried on with a page's own choices. Each group is a table: a case struct
 * holds the input and the expected result, a PrintTo makes failures readable, a TEST_P body
 * compares, and the instantiation lists the cases and names them. The last test stands apart: it
 * builds a large query in a loop and checks both the result and the time taken.
 */
#include "Printers.h"
#include "address/Address.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* address;
    QStringList names;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct; without it a failure would print the raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class AddressPathNames : public ::testing::TestWithParam<PathCase> {};

TEST_P(AddressPathNames, SplitsThePathBeforeTheQuery) {
    const PathCase& c = GetParam();
    const QString address = QString::fromLatin1(c.address);
    EXPECT_EQ(Address::PathNames(address), c.names);
    // "/" has no names at all, so the empty string is expected there without calling first() on an
    // empty list, which Qt does not allow.
    EXPECT_EQ(Address::Route(address), c.names.isEmpty() ? QString() : c.names.first());
}

// A single leading or trailing slash adds no name, but an empty part between two slashes does:
// "/a//b/" gives a, "" and b. "/" gives an empty list, while "" and "//" give one empty name. A
// slash behind the "?" splits nothing.
INSTANTIATE_TEST_SUITE_P(Address, AddressPathNames,
    ::testing::Values(PathCase{"/", {}}, PathCase{"page01/", {"page01"}}, PathCase{"/page01?x=1", {"page01"}},
                      PathCase{"/page01?", {"page01"}}, PathCase{"page02?a=b/c", {"page02"}},
                      PathCase{"/a/b/c", {"a", "b", "c"}}, PathCase{"/a//b/", {"a", "", "b"}},
                      // Without a "?" the path ends at the first "#"; with one, a "#" before it is part of it.
                      PathCase{"#frag", {""}}, PathCase{"/clock#x", {"clock"}}, PathCase{"/clock#x?y=1", {"clock#x"}},
                      PathCase{"", {""}}, PathCase{"//", {""}}),
    [](const auto& info) { return CaseName(info.index, info.param.address); });

struct ParameterCase {
    const char* address;
    const char* key;
    const char* value;
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.key << " of \"" << c.address << '"'; }

class AddressParameter : public ::testing::TestWithParam<ParameterCase> {};

// A missing key and a key with no value both read as the empty string, so Parameter alone cannot
// tell them apart.
TEST_P(AddressParameter, TheLastPairWithTheKeyGivesTheValue) {
    const ParameterCase& c = GetParam();
    EXPECT_EQ(Address::Parameter(QString::fromLatin1(c.address), QString::fromLatin1(c.key)),
              QString::fromLatin1(c.value));
}

// The last pair wins even when its value is empty, so today=4&today= gives "". Keys match whole:
// day is not found inside today. A value stops at a second "=", so a=1=2 gives 1, while a second
// "?" belongs to the value. Without a "?" there is no query, as in /page02today=1.
INSTANTIATE_TEST_SUITE_P(Address, AddressParameter,
                         ::testing::Values(ParameterCase{"/page02?today=3&month=1&today=5", "today", "5"},
                                           ParameterCase{"/page02?today=3&month=1&today=5", "month", "1"},
                                           ParameterCase{"/page02?today=", "today", ""},
                                           ParameterCase{"/page02?today=4&today=", "today", ""},
                                           ParameterCase{"/page02?today", "today", ""},
                                           ParameterCase{"/page02?a=1=2", "a", "1"},
                                           ParameterCase{"/page02?day=1&today=2", "day", "1"},
                                           ParameterCase{"/page02?today=2", "day", ""},
                                           ParameterCase{"/page02?x=1", "y", ""},
                                           ParameterCase{"/page02", "page02", ""},
                                           ParameterCase{"/page02today=1", "page02today", ""},
                                           ParameterCase{"/p?a=1?b=2", "a", "1?b"}),
                         [](const auto& info) {
                             return CaseName(info.index, std::string(info.param.key) + " of " + info.param.address);
                         });

struct NamesCase {
    const char* address;
    QStringList names;
    const char* query;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class AddressParameterNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(AddressParameterNames, ListsEveryKeyInOrder) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(Address::ParameterNames(QString::fromLatin1(c.address)), c.names);
    EXPECT_EQ(Address::QueryString(QString::fromLatin1(c.address)), QString::fromLatin1(c.query));
}

// The query junk lists no names though QueryString still returns its text; in a&b=1 the bare a is
// listed beside b.
INSTANTIATE_TEST_SUITE_P(Address, AddressParameterNames,
                         ::testing::Values(NamesCase{"/page02", {}, ""}, NamesCase{"/page02?", {}, ""},
                                           NamesCase{"/page02?junk", {}, "junk"},
                                           NamesCase{"/page02?a=1&b=2&a=3", {"a", "b", "a"}, "a=1&b=2&a=3"},
                                           NamesCase{"/page02?a&b=1", {"a", "b"}, "a&b=1"},
                                           NamesCase{"/page02?k=&x=1", {"k", "x"}, "k=&x=1"},
                                           NamesCase{"/p?a=1?b=2", {"a"}, "a=1?b=2"}),
                         [](const auto& info) { return CaseName(info.index, info.param.address); });

struct CodeCase {
    const char* text;
    int code;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AddressReadCode : public ::testing::TestWithParam<CodeCase> {};

// Two results stand for unusable input: 0 for text that is no whole number and -1 for a number
// that does not fit an int, whatever its sign.
TEST_P(AddressReadCode, NeverThrowsAndReadsNonNumbersAsZero) {
    EXPECT_EQ(Address::ReadCode(QString::fromLatin1(GetParam().text)), GetParam().code);
}

// Spaces around a number are accepted but not inside it: " 7 " is 7, "1 2" is 0. 2147483647 is the
// largest 32-bit int and still reads as itself, while 3000000000 is past it and gives -1.
INSTANTIATE_TEST_SUITE_P(Address, AddressReadCode,
                         ::testing::Values(CodeCase{"", 0}, CodeCase{"abc", 0}, CodeCase{"12", 12}, CodeCase{" 7 ", 7},
                                           CodeCase{"007", 7}, CodeCase{"0", 0}, CodeCase{"-", 0}, CodeCase{"+", 0},
                                           CodeCase{"-3", -3}, CodeCase{"1.5", 0}, CodeCase{"7a", 0},
                                           CodeCase{"0x1f", 0}, CodeCase{"1 2", 0},
                                           CodeCase{"99999999999999999999", -1},
                                           CodeCase{"-99999999999999999999", -1}, CodeCase{"3000000000", -1},
                                           CodeCase{"2147483647", 2147483647}),
                         [](const auto& info) { return CaseName(info.index, info.param.text); });

class AddressReadCutCode : public ::testing::TestWithParam<CodeCase> {};

// The captioned pages cut a stored fraction to its whole part; everything else reads as ReadCode.
TEST_P(AddressReadCutCode, CutsAFractionTowardZero) {
    EXPECT_EQ(Address::ReadCutCode(QString::fromLatin1(GetParam().text)), GetParam().code);
}

// Cutting is not rounding down: -1.9 gives -1, where a floor would give -2. A second point makes
// the text no number, so 1.5.2 gives 0 and not 1. A number too large still gives -1 with a
// fraction behind it.
INSTANTIATE_TEST_SUITE_P(Address, AddressReadCutCode,
                         ::testing::Values(CodeCase{"2.7", 2}, CodeCase{"-0.5", 0}, CodeCase{"-1.9", -1},
                                           CodeCase{" 3. ", 3}, CodeCase{"21.99", 21}, CodeCase{"1.5.2", 0},
                                           CodeCase{".5", 0}, CodeCase{"abc", 0}, CodeCase{"7", 7},
                                           CodeCase{"99999999999999999999.5", -1}, CodeCase{"", 0}),
                         [](const auto& info) { return std::to_string(info.index); });

// Pairs in own replace a key in its place or are appended when the query lacks it; pairs in
// replaceOnly are dropped when the query lacks it.
struct CarryCase {
    const char* name;
    const char* address;
    KeyValues own;
    KeyValues replaceOnly;
    const char* query;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class AddressCarriedQuery : public ::testing::TestWithParam<CarryCase> {};

// The page's languages are French for display and Arabic for narration in every case.
TEST_P(AddressCarriedQuery, PassesEveryKeyOnWithThePagesChoices) {
    const CarryCase& c = GetParam();
    EXPECT_EQ(CarriedQuery(QString::fromLatin1(c.address), QStringLiteral("french"), QStringLiteral("arabic"), c.own,
                           c.replaceOnly),
              QString::fromLatin1(c.query));
}

// Replaced keys keep their position and appended ones follow in the order of own. The language and
// audio keys are replaced only where present. Every duplicate takes the last value, so today=1 and
// today=3 both leave as today=3. A query without pairs, like junk, is not passed on.
INSTANTIATE_TEST_SUITE_P(Address, AddressCarriedQuery,
    ::testing::Values(
        CarryCase{"LanguagesReplacedInPlace", "/page02?animate=false&language=english&season=fall&audio=english",
                  {}, {}, "animate=false&language=french&season=fall&audio=arabic"},
        CarryCase{"AudioWithoutLanguage", "/page02?audio=english&today=2", {}, {}, "audio=arabic&today=2"},
        CarryCase{"NoLanguagesNoneAdded", "/page02?today=2", {}, {}, "today=2"},
        CarryCase{"EmptyQuery", "/page02?", {}, {}, ""},
        // An own key behind an empty query still comes with its "&".
        CarryCase{"NoQueryAtAll", "/page02", {{"today", "1"}}, {}, "&today=1"},
        CarryCase{"OwnKeyBehindAnEmptyQuery", "/page02?", {{"today", "1"}}, {}, "&today=1"},
        CarryCase{"OwnKeyBehindAQueryWithoutPairs", "/page02?junk", {{"today", "1"}}, {}, "&today=1"},
        CarryCase{"DuplicatesAllCarryTheLastValue", "/page02?today=1&month=4&today=3", {}, {},
                  "today=3&month=4&today=3"},
        CarryCase{"EmptyValueKept", "/page02?today=&month=4", {}, {}, "today=&month=4"},
        CarryCase{"OwnKeyAppended", "/todaypage?language=english&audio=english", {{"today", "5"}}, {},
                  "language=french&audio=arabic&today=5"},
        CarryCase{"OwnKeyReplacedInPlace", "/todaypage?today=1&month=4", {{"today", "5"}}, {}, "today=5&month=4"},
        CarryCase{"DigitsAppendedInOrder", "/numberpage?language=english&audio=english",
                  {{"firstdigit", "1"}, {"seconddigit", "7"}}, {},
                  "language=french&audio=arabic&firstdigit=1&seconddigit=7"},
        CarryCase{"DigitsReplacedInPlace", "/numberpage?seconddigit=9&month=2&firstdigit=0",
                  {{"firstdigit", "2"}, {"seconddigit", "5"}}, {}, "seconddigit=5&month=2&firstdigit=2"},
        CarryCase{"OneDigitPresentTheOtherAppended", "/numberpage?firstdigit=0&month=2",
                  {{"firstdigit", "1"}, {"seconddigit", "3"}}, {}, "firstdigit=1&month=2&seconddigit=3"},
        CarryCase{"ReplaceOnlyNeverAppended", "/monthpage?language=english&audio=english", {{"month", "4"}},
                  {{"season", "spring"}}, "language=french&audio=arabic&month=4"},
        CarryCase{"ReplaceOnlyReplacedInPlace", "/monthpage?season=fall&month=1&today=3", {{"month", "4"}},
                  {{"season", "spring"}}, "season=spring&month=4&today=3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand-edited state file can hold thousands of pairs; one navigation must stay quick.
TEST(AddressCarriedQueryCost, GrowsWithTheNumberOfPairsNotItsSquare) {
    // Has to end on whole tens: the loops pair key 7994 with its duplicate at 7999, and a count
    // that stopped between the two would make the expected value wrong.
    constexpr int kPairs = 8000;
    QStringList pairs = {"language=english", "audio=english"};
    QStringList expected = {"language=french", "audio=arabic"};
    for (int i = 0; i < kPairs; ++i) {
        // Every tenth key is a duplicate of an earlier one, which carries the last value.
        const int key = i % 10 == 9 ? i - 5 : i;
        // For i = 9 this writes k4=9, after k4=4 was written at i = 4.
        pairs << QStringLiteral("k%1=%2").arg(key).arg(i);
    }
    for (int i = 0; i < kPairs; ++i) {
        const int key = i % 10 == 9 ? i - 5 : i;
        // The value expected at each place is that of the key's last pair: k4 carries 9 at both i
        // = 4 and i = 9, while k5 keeps 5.
        const int last = key % 10 == 4 ? key + 5 : key;
        expected << QStringLiteral("k%1=%2").arg(key).arg(last);
    }
    expected << "today=5";
    const QString address = "/todaypage?" + pairs.join('&');
    QElapsedTimer timer;
    // The address is built before the timer starts, so the building is not measured.
    timer.start();
    const QString query = CarriedQuery(address, "french", "arabic", {{"today", "5"}});
    // Reading the query once per key takes many seconds here; once in all, a few milliseconds
    // (the bound leaves room for a sanitizer build).
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(query, expected.join('&'));
}

}  // namespace

