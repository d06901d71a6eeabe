#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <ostream>
#include <string>

// How failed checks print Qt values: as text and numbers, not as byte dumps.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

// A parameterised case's name made from its text: letters and digits kept, every other run of
// characters one "_", behind the case's number so that names stay unique ("3_page02_today_3").
inline std::string CaseName(size_t index, const std::string& text) {
    std::string out = std::to_string(index);
    bool gap = true;
    for (const char ch : text) {
        const bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (word) {
            if (gap) out += '_';
            out += ch;
        }
        gap = !word;
    }
    return out;
}
