#pragma once

#include <QDateTime>

// The device's local clock. Weekdays count 0 Sunday to 6 Saturday and months 0 to 11, the way
// the pages count them; the conversion from Qt's numbering happens here only.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual QDateTime Now() const = 0;

    int Day() const { return Now().date().day(); }
    int Weekday() const { return Now().date().dayOfWeek() % 7; }
    int Month() const { return Now().date().month() - 1; }
    int FullYear() const { return Now().date().year(); }
    int Hours() const { return Now().time().hour(); }
    int Minutes() const { return Now().time().minute(); }
    int Seconds() const { return Now().time().second(); }
};

class SystemClock : public DeviceClock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};
