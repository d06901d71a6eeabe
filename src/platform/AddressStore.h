#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Timer;

// Keeps the app's one address in memory and notifies one listener when it changes. It
// initialises on the first 10 ms tick after the listener registered, notifying once with the
// address held then; after that every change notifies synchronously, inside Set.
class AddressStore : public QObject {
    Q_OBJECT
public:
    explicit AddressStore(QObject* parent = nullptr);

    void Listen(std::function<void()> listener);
    // Initialises now instead of on the tick, when a listener waits: the app's start-up, which
    // has nothing to wait for before its first page.
    void InitialiseNow();
    void Set(const QString& address);
    bool Initialised() const { return initialised_; }

    QString Value() const { return value_; }
    QStringList PathNames() const;
    QString Parameter(const QString& key) const;
    QStringList ParameterNames() const;
    QString QueryString() const;

private:
    void Tick();

    QString value_ = QStringLiteral("/");
    std::function<void()> listener_;
    Timer* timer_ = nullptr;
    bool initialised_ = false;
};
