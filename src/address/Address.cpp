#include "Address.h"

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

}  // namespace Address

QString CarriedQuery(const QString& address, const QString& language, const QString& audio, const KeyValues& ownKeys,
                     const KeyValues& replaceOnly) {
    const QStringList names = Address::ParameterNames(address);
    auto lookup = [](const KeyValues& kv, const QString& key) -> const QString* {
        for (const auto& [k, v] : kv)
            if (k == key) return &v;
        return nullptr;
    };
    QStringList pieces;
    for (const QString& n : names) {
        QString v = Address::Parameter(address, n);
        if (n == QLatin1String("language")) v = language;
        else if (n == QLatin1String("audio")) v = audio;
        if (const QString* own = lookup(ownKeys, n)) v = *own;
        else if (const QString* rep = lookup(replaceOnly, n)) v = *rep;
        pieces << n + '=' + v;
    }
    QString query = pieces.join('&');
    for (const auto& [k, v] : ownKeys) {
        if (names.contains(k)) continue;
        query += (query.isEmpty() ? QString() : QStringLiteral("&")) + k + '=' + v;
    }
    return query;
}
