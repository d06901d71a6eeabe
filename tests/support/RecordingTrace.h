/*
 * Keeps trace lines in order; TakeNew returns those added since its last call, while Lines still
 * gives them all.
 */
#pragma once

#include "platform/Trace.h"

#include <QStringList>

class RecordingTrace : public Trace {
public:
    void Line(const QString& text) override { lines_ << text; }
    QStringList Lines() const { return lines_; }
    QStringList TakeNew() {
        QStringList out = lines_.mid(taken_);
        taken_ = lines_.size();
        return out;
    }

private:
    QStringList lines_;
    qsizetype taken_ = 0;
};
