#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Counts the paints of a widget it watches (installed as its event filter) and keeps the region
// each one drew.
class PaintWatch : public QObject {
public:
    int paints = 0;
    QRegion drawn;

    void Clear() {
        paints = 0;
        drawn = QRegion();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            drawn += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};
