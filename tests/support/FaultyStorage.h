#pragma once

#include "platform/AppStorage.h"

#include <QSet>

// App storage in which chosen writes and removals fail, as on a full or broken disk: the file
// is left as it was.
class FaultyStorage : public AppStorage {
public:
    using AppStorage::AppStorage;
    void FailWrites(const QString& name) { failWrites_.insert(name); }
    void FailRemoves(const QString& name) { failRemoves_.insert(name); }
    void Heal() {
        failWrites_.clear();
        failRemoves_.clear();
    }
    bool Write(const QString& name, const QByteArray& data) override {
        return failWrites_.contains(name) ? false : AppStorage::Write(name, data);
    }
    bool Remove(const QString& name) override {
        return failRemoves_.contains(name) ? false : AppStorage::Remove(name);
    }

private:
    QSet<QString> failWrites_;
    QSet<QString> failRemoves_;
};
