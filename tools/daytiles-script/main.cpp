// daytiles-script: runs the real app offscreen on test services and drives it from a script.
#include "Harness.h"
#include "ScriptRunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: daytiles-script [--screen WxH] [--now YYYY-MM-DDTHH:MM:SS] [--storage DIR] [SCRIPT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen while QApplication is constructed, so this must come first; a
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DayTiles"));

    Harness::Options options;
    options.now = QDateTime::currentDateTime();
    QString script;
    // Read from Qt rather than argv, since QApplication has by then taken out the options it
    // handles itself, such as -platform.
    const QStringList args = QApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given last, without its value, fails this test and ends in the usage branch
        // below. The ++i consumes the value: "800x600" gives QSize(800, 600), while "800x" is
        // refused.
        if (a == QLatin1String("--screen") && i + 1 < args.size()) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[++i]);
            if (!m.hasMatch()) return Usage();
            options.screen = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        } else if (a == QLatin1String("--now") && i + 1 < args.size()) {
            options.now = QDateTime::fromString(args[++i], Qt::ISODate);
            if (!options.now.isValid()) return Usage();
        } else if (a == QLatin1String("--storage") && i + 1 < args.size()) {
            options.storage = QDir(args[++i]).absolutePath();
            QDir().mkpath(options.storage);
        } else if (a.startsWith(QLatin1String("--")) || !script.isEmpty()) {
            return Usage();
        } else {
            script = a;
        }
    }

    QFile in;
    if (script.isEmpty()) {
        if (!in.open(stdin, QIODevice::ReadOnly | QIODevice::Text)) return Usage();
    } else {
        in.setFileName(script);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "error 0: cannot read %s\n", qPrintable(script));
            return 2;
        }
    }

    // The runner keeps references to harness and out, so both are declared before it and outlive
    // it.
    Harness harness(options);
    QTextStream out(stdout);
    ScriptRunner runner(harness, out);
    harness.Start();

    // Counts every line read, blank ones included, so an error names the script's own line,
    // starting at 1; 0 is used when the script cannot be opened.
    int number = 0;
    while (!in.atEnd()) {
        const QString line = QString::fromUtf8(in.readLine()).chopped(0).trimmed();
        ++number;
        const QString error = runner.Run(line);
        if (!error.isEmpty()) {
            // Flushed before writing to stderr, so that output of the earlier lines comes ahead of
            // the error when both streams share a terminal.
            out.flush();
            std::fprintf(stderr, "error %d: %s\n", number, qPrintable(error));
            return 2;
        }
    }
    out.flush();
    return 0;
}
