#pragma once

#include <QPointF>
#include <QString>
#include <QTextStream>
#include <memory>

class Clip;
class Harness;

// Drives the whole app from a script, one command a line, and prints what it is asked to.
class ScriptRunner {
public:
    ScriptRunner(Harness& harness, QTextStream& out);
    // Runs one line; returns an error text, or the empty text when the line was carried out.
    QString Run(const QString& line);

    // Numbers with up to three decimals and no trailing zeros.
    static QString Number(double v);

private:
    QString Print(const QStringList& args);
    QString Random(const QStringList& args);
    void PrintTree(const Clip* clip, int depth);
    // The stage point of "@PATH" (a clip's centre) or of "X Y" design coordinates.
    bool Point(const QStringList& args, int& at, QPointF& stage, QString& error) const;

    Harness& h_;
    QTextStream& out_;
};
