/*
 * Holds one address and reports changes to a listener, first from Tick and afterwards from Set.
 * Until that first Tick, Set only replaces the text, so several early changes arrive as one
 * notification.
 */
#include "AddressStore.h"

#include "Timer.h"
#include "address/Address.h"

AddressStore::AddressStore(QObject* parent) : QObject(parent) {}

void AddressStore::Listen(std::function<void()> listener) {
    listener_ = std::move(listener);
    if (!timer_ && !initialised_) {
        timer_ = new Timer(this, 10);
        timer_->OnTick([this] { Tick(); });
        timer_->Start();
    }
}

void AddressStore::InitialiseNow() {
    if (timer_) Tick();
}

void AddressStore::Tick() {
    if (!listener_) return;
    timer_->Stop();
    timer_->deleteLater();
    timer_ = nullptr;
    initialised_ = true;
    // The call runs on a copy, so a listener that registers another one does not destroy itself
    // while running.
    auto notify = listener_;
    notify();
}

void AddressStore::Set(const QString& address) {
    // "home" is stored as "/home", so setting either after the other notifies nobody.
    const QString text = address.startsWith('/') ? address : QStringLiteral("/") + address;
    if (text == value_) return;
    value_ = text;
    if (initialised_ && listener_) {
        auto notify = listener_;
        notify();
    }
}

QStringList AddressStore::PathNames() const { return Address::PathNames(value_); }
QString AddressStore::Parameter(const QString& key) const { return Address::Parameter(value_, key); }
QStringList AddressStore::ParameterNames() const { return Address::ParameterNames(value_); }
QString AddressStore::QueryString() const { return Address::QueryString(value_); }
