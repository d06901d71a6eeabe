#include "Address.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace Address {

QStringList PathNames(const QString& address) {
    qsizetype end = address.indexOf('?');
    if (end < 0) end = address.indexOf('#');
    const QString path = end < 0 ? address : address.left(end);
    QStringList pieces = path.split('/');
    if (!pieces.isEmpty() && pieces.first().isEmpty() && path.startsWith('/')) pieces.removeFirst();
    if (!pieces.isEmpty() && pieces.last().isEmpty() && path.endsWith('/')) pieces.removeLast();
    return pieces;
}

QString Route(const QString& address) {
    const QStringList names = PathNames(address);
    return names.isEmpty() ? QString() : names.first();
}

QString QueryString(const QString& address) {
    const qsizetype q = address.indexOf('?');
    return q < 0 ? QString() : address.mid(q + 1);
}

QString Parameter(const QString& address, const QString& key) {
    if (!address.contains('?')) return QString();
    const QStringList pairs = QueryString(address).split('&');
    for (auto it = pairs.crbegin(); it != pairs.crend(); ++it) {
        const qsizetype eq = it->indexOf('=');
        if (it->left(eq < 0 ? it->size() : eq) != key) continue;
        if (eq < 0) return QString();
        const qsizetype next = it->indexOf('=', eq + 1);
        return it->mid(eq + 1, next < 0 ? -1 : next - eq - 1);
    }
    return QString();
}

QStringList ParameterNames(const QString& address) {
    const QString query = QueryString(address);
    if (!address.contains('?') || query.isEmpty() || !query.contains('=')) return {};
    QStringList names;
    for (const QString& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        names << (eq < 0 ? pair : pair.left(eq));
    }
    return names;
}

int ReadCode(const QString& value) {
    const QString t = value.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok) return (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) ? -1 : int(n);
    // Whole digits that overflow even a 64-bit number are no code; anything else is 0.
    const qsizetype first = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = first < t.size();
    for (qsizetype i = first; i < t.size(); ++i) digits = digits && t[i].isDigit();
    return digits ? -1 : 0;
}

int ReadCutCode(const QString& value) {
    static const QRegularExpression fraction(QStringLiteral("^\\s*([-+]?[0-9]+)\\.[0-9]*\\s*$"));
    const QRegularExpressionMatch m = fraction.match(value);
    return ReadCode(m.hasMatch() ? m.captured(1) : value);
}

}  // namespace Address

namespace {

// The key of a pair: its text before the first "=", or the whole pair.
QStringView KeyOf(QStringView pair) {
    const qsizetype eq = pair.indexOf('=');
    return eq < 0 ? pair : pair.left(eq);
}

// The value of a pair as the parameter reading gives it: between the first "=" and the next.
QStringView ValueOf(QStringView pair) {
    const qsizetype eq = pair.indexOf('=');
    if (eq < 0) return {};
    const qsizetype next = pair.indexOf('=', eq + 1);
    return next < 0 ? pair.mid(eq + 1) : pair.mid(eq + 1, next - eq - 1);
}

const QString* Lookup(const KeyValues& kv, QStringView key) {
    for (const auto& [k, v] : kv)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

QString CarriedQuery(const QString& address, const QString& language, const QString& audio, const KeyValues& ownKeys,
                     const KeyValues& replaceOnly) {
    // The query is read once: the pairs in order, and the last value of each key. The results
    // are those of reading the names and then each name's value, in time linear in the pairs.
    QList<QStringView> keys;
    QHash<QStringView, QStringView> last;
    const qsizetype mark = address.indexOf('?');
    const QStringView text = mark < 0 ? QStringView() : QStringView(address).mid(mark + 1);
    // As the names are read: none without a "?", or when the query holds no "=".
    if (text.contains(u'=')) {
        for (QStringView pair : text.split(u'&')) {
            const QStringView key = KeyOf(pair);
            keys << key;
            last.insert(key, ValueOf(pair));
        }
    }
    QString query;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QStringView key = keys[i];
        if (i > 0) query += u'&';
        query += key;
        query += u'=';
        if (const QString* own = Lookup(ownKeys, key)) query += *own;
        else if (const QString* rep = Lookup(replaceOnly, key)) query += *rep;
        else if (key == u"language") query += language;
        else if (key == u"audio") query += audio;
        else query += last.value(key);
    }
    // Own keys the address lacks are appended as "&", key, "=", value, also behind an empty query.
    for (const auto& [k, v] : ownKeys)
        if (!last.contains(k)) query += u'&' + k + u'=' + v;
    return query;
}
