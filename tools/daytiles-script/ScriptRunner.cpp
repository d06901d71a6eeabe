/*
 * Runs a line-based command language against a harness that holds the app: each line becomes
 * harness calls that advance time, send pointer input, type text, set up random draws and pick
 * outcomes, save a picture or print state. Run takes one line at a time, hands the longer commands
 * to Random and Print, and returns an empty string on success or a message saying why the line was
 * refused. App state lives in the harness and carries over from line to line, so the order of the
 * lines matters. Printed results go to the output stream, errors only to the caller.
 */
#include "ScriptRunner.h"

#include "Harness.h"
#include "app/AppRoot.h"
#include "platform/Clip.h"
#include "platform/TextField.h"

#include <QImage>
#include <QRegularExpression>

namespace {

// Text that is not an ISO date gives an invalid QDateTime, which the caller must check. Without an
// offset the time is read as local time.
QDateTime ReadTime(const QString& text) { return QDateTime::fromString(text, Qt::ISODate); }

// The text field that has the keyboard, if any.
TextField* FocusedField(const Clip* clip) {
    // Depth first: a child is tested before its own children, and the first match wins. The clip
    // passed in is never tested itself. A focused but hidden field is passed over, though the
    // search still goes on beneath it.
    for (Clip* c : clip->ChildClips()) {
        if (auto* field = dynamic_cast<TextField*>(c); field && field->Focused() && field->isVisible()) return field;
        if (TextField* inner = FocusedField(c)) return inner;
    }
    return nullptr;
}

}  // namespace

// A QTextStream cannot be copied, so the runner refers to the caller's stream, which must outlive
// it.
ScriptRunner::ScriptRunner(Harness& harness, QTextStream& out) : h_(harness), out_(out) {}

// Three decimals at most, without trailing zeros: 1.5 gives "1.5", 2 gives "2" and 0.0004 gives
// "0".
QString ScriptRunner::Number(double v) {
    // Without this, -0.0004 would be formatted as "-0.000", a negative zero.
    if (std::abs(v) < 0.0005) v = 0;
    QString s = QString::number(v, 'f', 3);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        // The point stops the loop above, so "10.000" is cut to "10." and then to "10", keeping
        // the zero of the ten.
        if (s.endsWith('.')) s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Reads one position starting at args[at] and moves `at` past it, by one for @PATH and by two for
// X Y, so that calls can be chained. On failure `at` and `stage` are left as they were and `error`
// is set.
bool ScriptRunner::Point(const QStringList& args, int& at, QPointF& stage, QString& error) const {
    if (at >= args.size()) {
        error = QStringLiteral("missing position");
        return false;
    }
    if (args[at].startsWith('@')) {
        const QString path = args[at].mid(1);
        Clip* c = h_.Find(path);
        if (!c) {
            error = QStringLiteral("no clip at @%1").arg(path);
            return false;
        }
        // The clip's centre is used as it comes; only typed coordinates go through ToStage.
        stage = h_.CentreOf(c);
        at += 1;
        return true;
    }
    bool okx = false, oky = false;
    const double x = at < args.size() ? args[at].toDouble(&okx) : 0;
    // A missing Y leaves oky false, so "tap 100" ends in the error below instead of reading past
    // the list.
    const double y = at + 1 < args.size() ? args[at + 1].toDouble(&oky) : 0;
    if (!okx || !oky) {
        error = QStringLiteral("expected X Y or @PATH");
        return false;
    }
    stage = h_.ToStage({x, y});
    at += 2;
    return true;
}

QString ScriptRunner::Run(const QString& rawLine) {
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith('#')) return {};
    // Only a space ends the command word, not a tab. `rest` keeps its inner spacing for type and
    // shot, while `args` loses it: "type a  b" types both spaces.
    const qsizetype space = line.indexOf(' ');
    const QString cmd = space < 0 ? line : line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
    const QStringList args = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);

    if (cmd == QLatin1String("wait")) {
        bool ok = false;
        const int ms = rest.toInt(&ok);
        // An empty argument fails the conversion too, so a bare "wait" is refused while "wait 0"
        // is accepted.
        if (!ok || ms < 0) return QStringLiteral("wait takes a number of milliseconds");
        h_.Advance(ms);
        return {};
    }
    if (cmd == QLatin1String("now")) {
        const QDateTime t = ReadTime(rest);
        if (!t.isValid()) return QStringLiteral("now takes YYYY-MM-DDTHH:MM:SS");
        h_.Clock().Set(t);
        return {};
    }
    if (cmd == QLatin1String("go")) {
        h_.Address().Set(rest);
        return {};
    }
    if (cmd == QLatin1String("press") || cmd == QLatin1String("move") || cmd == QLatin1String("release") ||
        cmd == QLatin1String("tap")) {
        int at = 0;
        QPointF p;
        QString error;
        // Arguments after the position are ignored.
        if (!Point(args, at, p, error)) return error;
        if (cmd == QLatin1String("press")) h_.PressStage(p);
        else if (cmd == QLatin1String("move")) h_.MoveStage(p);
        else if (cmd == QLatin1String("release")) h_.ReleaseStage(p);
        else h_.TapStage(p);
        return {};
    }
    if (cmd == QLatin1String("drag")) {
        int at = 0;
        QPointF from, to;
        QString error;
        // The order matters, as both calls share `at`: in "drag @a 300 200" the first moves it
        // from 0 to 1, the second from 1 to 3.
        if (!Point(args, at, from, error) || !Point(args, at, to, error)) return error;
        h_.DragStage(from, to);
        return {};
    }
    if (cmd == QLatin1String("random")) return Random(args);
    if (cmd == QLatin1String("type")) {
        TextField* field = FocusedField(&h_.Root());
        if (!field) return QStringLiteral("no focused text field");
        if (!field->Type(rest)) return QStringLiteral("the text does not fit the field");
        return {};
    }
    if (cmd == QLatin1String("next")) {
        const QString source = args.value(0);
        // The words are joined again with single spaces, so a file name may contain spaces, but a
        // run of several shrinks to one.
        const auto outcome = PickOutcome::Parse(args.mid(1).join(' '));
        if (!outcome || (source != QLatin1String("browse") && source != QLatin1String("capture")))
            return QStringLiteral("next takes browse|capture FILE|cancel|unsupported");
        (source == QLatin1String("browse") ? h_.Browsing() : h_.Capturing()).SetNext(*outcome);
        return {};
    }
    if (cmd == QLatin1String("print")) return Print(args);
    if (cmd == QLatin1String("shot")) {
        if (rest.isEmpty()) return QStringLiteral("shot takes a file name");
        if (!h_.Shot().save(rest, "PNG")) return QStringLiteral("could not write %1").arg(rest);
        return {};
    }
    return QStringLiteral("unknown command %1").arg(cmd);
}

QString ScriptRunner::Random(const QStringList& args) {
    // "random V..." queues the next draws; "random fixed V" draws V once the queue is used up,
    // "random seeded" goes back to the seeded sequence; "random clear" drops what is queued.
    ScriptedRandom& source = h_.RandomSource();
    const QString first = args.value(0);
    // With further arguments the word falls through to the number parsing below, which refuses it.
    if (first == QLatin1String("clear") && args.size() == 1) {
        source.Clear();
        return {};
    }
    if (first == QLatin1String("seeded") && args.size() == 1) {
        source.SetFixed(std::nullopt);
        return {};
    }
    const bool fixed = first == QLatin1String("fixed");
    const QStringList numbers = fixed ? args.mid(1) : args;
    if (numbers.isEmpty() || (fixed && numbers.size() != 1))
        return QStringLiteral("random takes draws from 0 up to 1, or fixed V, seeded or clear");
    // Every value is checked before one is queued, so a bad draw in the middle of the list leaves
    // the source unchanged.
    std::vector<double> values;
    for (const QString& n : numbers) {
        bool ok = false;
        const double v = n.toDouble(&ok);
        if (!ok || !ScriptedRandom::InRange(v)) return QStringLiteral("a random draw lies from 0 up to 1: %1").arg(n);
        values.push_back(v);
    }
    if (fixed) source.SetFixed(values.front());
    else source.Queue(values);
    return {};
}

QString ScriptRunner::Print(const QStringList& args) {
    const QString what = args.value(0);
    if (what == QLatin1String("address")) {
        out_ << "address " << h_.AddressText() << "\n";
    } else if (what == QLatin1String("page")) {
        out_ << "page " << h_.PageClass() << "\n";
    } else if (what == QLatin1String("file")) {
        const QString name = args.value(1);
        if (name.isEmpty()) return QStringLiteral("print file takes a name");
        const auto data = h_.Storage().Read(name);
        // A missing file is a printed result, not an error, so a script can show that a file is
        // absent.
        if (!data) {
            out_ << "file " << name << " MISSING\n";
        } else if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
            // Data that does not decode gives a null image, printed as 0x0.
            const QImage image = QImage::fromData(*data, "PNG");
            out_ << "file " << name << " png " << image.width() << "x" << image.height() << "\n";
        } else {
            out_ << "file " << name << " " << QString::fromUtf8(*data) << "\n";
        }
    } else if (what == QLatin1String("sounds")) {
        for (const auto& e : h_.Sounds().TakeNew()) {
            if (e.stop) out_ << "stop " << e.name << "\n";
            else out_ << "sound " << e.name << " volume " << Number(e.volume) << " loops " << e.loops << "\n";
        }
    } else if (what == QLatin1String("random")) {
        out_ << "random drawn " << h_.RandomSource().Drawn() << " queued " << h_.RandomSource().Queued() << "\n";
    } else if (what == QLatin1String("traces")) {
        for (const QString& t : h_.Traces().TakeNew()) out_ << "trace " << t << "\n";
    } else if (what == QLatin1String("tree")) {
        const Clip* from = &h_.Root();
        if (args.size() > 1) {
            if (!args[1].startsWith('@')) return QStringLiteral("print tree takes @PATH");
            from = h_.Find(args[1].mid(1));
            if (!from) return QStringLiteral("no clip at %1").arg(args[1]);
        }
        PrintTree(from, 0);
    } else {
        return QStringLiteral("cannot print %1").arg(what);
    }
    // Refused requests return before writing anything, so only complete output reaches this flush.
    out_.flush();
    return {};
}

// Writes a parent before its children, indented two spaces per level, so a clip at depth 2 starts
// after four spaces.
void ScriptRunner::PrintTree(const Clip* clip, int depth) {
    const QRectF box = clip->Bounds();
    // An unnamed clip gets "-" so that its class name does not slip into the name's place.
    out_ << QString(depth * 2, ' ') << (clip->Name().isEmpty() ? QStringLiteral("-") : clip->Name()) << ' '
         << clip->ClassName() << " frame=" << clip->CurrentFrame() << " x=" << Number(clip->X())
         << " y=" << Number(clip->Y()) << " scale=" << Number(clip->Scale()) << " rotation=" << Number(clip->rotation())
         << " w=" << Number(box.width()) << " h=" << Number(box.height()) << " alpha=" << Number(clip->Alpha())
         << " visible=" << (clip->isVisible() ? 1 : 0) << "\n";
    for (const Clip* c : clip->ChildClips()) PrintTree(c, depth + 1);
}
