#pragma once

#include "platform/AppStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <limits>

// App storage in which the device fails chosen files, as on a full or broken disk: reads that
// are refused, writes refused at the commit or cut off part-way, removals refused, and a disk
// with only so many bytes free. A failed write leaves the file as it was.
class FaultyStorage : public AppStorage {
public:
    using AppStorage::AppStorage;
    void FailReads(const QString& name) { failReads_.insert(name); }
    void FailWrites(const QString& name) { failWrites_.insert(name); }
    // The device takes half of the new bytes and then fails.
    void FailWritesPartWay(const QString& name) { failPartWay_.insert(name); }
    void FailRemoves(const QString& name) { failRemoves_.insert(name); }
    // Only this many more bytes fit: a write that needs more stops where the disk is full.
    void FillDisk(qint64 freeBytes = 0) { freeBytes_ = freeBytes; }
    void Heal() {
        failReads_.clear();
        failWrites_.clear();
        failPartWay_.clear();
        failRemoves_.clear();
        freeBytes_ = std::numeric_limits<qint64>::max();
    }
    bool Remove(const QString& name) override {
        return failRemoves_.contains(name) ? false : AppStorage::Remove(name);
    }

protected:
    bool OpenToRead(QFile& file) const override {
        return failReads_.contains(QFileInfo(file.fileName()).fileName()) ? false : AppStorage::OpenToRead(file);
    }
    bool Commit(QSaveFile& file) override {
        // The new bytes have gone to the temporary file; the device then fails the commit.
        const QString name = QFileInfo(file.fileName()).fileName();
        const qint64 size = file.size();
        if (failPartWay_.contains(name)) file.resize(size / 2);
        if (size > freeBytes_) file.resize(freeBytes_);
        if (failWrites_.contains(name) || failPartWay_.contains(name) || size > freeBytes_) {
            file.cancelWriting();
            return AppStorage::Commit(file);
        }
        if (!AppStorage::Commit(file)) return false;
        freeBytes_ -= size;
        return true;
    }

private:
    QSet<QString> failReads_;
    QSet<QString> failWrites_;
    QSet<QString> failPartWay_;
    QSet<QString> failRemoves_;
    qint64 freeBytes_ = std::numeric_limits<qint64>::max();
};
