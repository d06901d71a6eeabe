#pragma once

#include "platform/AppStorage.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

// App storage in which the writes and removals of chosen files fail, as on a full or broken
// disk: the file is left as it was.
class FaultyStorage : public AppStorage {
public:
    using AppStorage::AppStorage;
    void FailWrites(const QString& name) { failWrites_.insert(name); }
    void FailRemoves(const QString& name) { failRemoves_.insert(name); }
    void Heal() {
        failWrites_.clear();
        failRemoves_.clear();
    }
    bool Remove(const QString& name) override {
        return failRemoves_.contains(name) ? false : AppStorage::Remove(name);
    }

protected:
    bool Commit(QSaveFile& file) override {
        // The new bytes have gone to the temporary file; the device then fails the commit.
        if (failWrites_.contains(QFileInfo(file.fileName()).fileName())) file.cancelWriting();
        return AppStorage::Commit(file);
    }

private:
    QSet<QString> failWrites_;
    QSet<QString> failRemoves_;
};
