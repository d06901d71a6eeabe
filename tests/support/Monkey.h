#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QPointF>
#include <QRandomGenerator>
#include <QString>

class Clip;
class Harness;

// A child hammering the app: random taps, drags, held presses, typing, waits, language switches,
// now and then a page of the route table opened directly, and jumps of the clock over midnight and a month's end, one event a step. After every step
// the app is checked: one page shown and it is the page of the address's route, the address
// reads back, the stored files are whole, and every question page holds each of its tiles once.
class Monkey {
public:
    Monkey(Harness& harness, quint32 seed);

    // One random event.
    void Step();
    // What is broken now, or the empty text.
    QString Check();
    // The route whose page should be shown: the last route of the table the address named.
    QString ShownRoute() const { return shownRoute_; }
    // The steps that ended on each route's page so far.
    const QMap<QString, long>& Visits() const { return visits_; }

private:
    QPointF Point();
    // A shown clip of the page that answers a tap or a press, as a child aims at what looks
    // like a button or a tile; none when the page has none.
    Clip* Target();
    void SwitchLanguage();
    void GoSomewhere();
    void JumpClock();
    QString CheckFiles();
    QString CheckTiles();

    Harness& h_;
    QRandomGenerator random_;
    QMap<QString, QString> pageOfRoute_;
    QString shownRoute_ = QStringLiteral("page01");
    QMap<QString, long> visits_;
    QHash<QString, QByteArray> checked_;  // each file's bytes when last found whole
    // The question page last checked, and since when (virtual ms) each code has been missing
    // from its endless tray.
    const void* tilesOf_ = nullptr;
    QHash<int, qint64> missingSince_;
};
