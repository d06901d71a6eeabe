#pragma once

#include <QRandomGenerator>

// A uniform random source in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double Next() = 0;
};

class SystemRandom : public Random {
public:
    double Next() override { return QRandomGenerator::global()->generateDouble(); }
};

// A repeatable source for tests and scripted runs.
class SeededRandom : public Random {
public:
    explicit SeededRandom(quint32 seed) : gen_(seed) {}
    double Next() override { return gen_.generateDouble(); }

private:
    QRandomGenerator gen_;
};
