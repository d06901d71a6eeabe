#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Reading the parts of an address text: "route?key=value&key=value".
namespace Address {

// The path pieces before the query, without the empty pieces of a leading or trailing "/".
QStringList PathNames(const QString& address);
// The first path name, or the empty text.
QString Route(const QString& address);
// The text after the first "?", or the empty text.
QString QueryString(const QString& address);
// The value of the last pair with this key; the empty text when there is none.
QString Parameter(const QString& address, const QString& key);
// The keys of all pairs in order, duplicates kept.
QStringList ParameterNames(const QString& address);

// A code read from an address value: text that does not read as a whole number counts as 0;
// a number too large for any table reads as -1, which is no code.
int ReadCode(const QString& value);
// The same, but a decimal number with a fraction reads as its whole part, cut toward zero
// ("2.7" reads as 2, "-0.5" as 0).
int ReadCutCode(const QString& value);

}  // namespace Address

using KeyValues = std::vector<std::pair<QString, QString>>;

// The query a page passes on when it navigates: every current key in order with its last
// value, language and audio replaced by the page's choices (never appended), the page's own
// answer keys replaced or appended, and replace-only keys replaced but never appended.
QString CarriedQuery(const QString& address, const QString& language, const QString& audio,
                     const KeyValues& ownKeys = {}, const KeyValues& replaceOnly = {});
