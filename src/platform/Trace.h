#pragma once

#include <QString>

// Diagnostic trace lines; never shown to the child.
class Trace {
public:
    virtual ~Trace() = default;
    virtual void Line(const QString& text) = 0;
};

class StderrTrace : public Trace {
public:
    void Line(const QString& text) override;
};
