/*
 * Reads, writes and removes whole files in one folder, checking each name before the disk is
 * touched. Failures come back as false or an empty optional, and those met while opening, writing
 * or removing a file also leave a trace line.
 */
#include "AppStorage.h"

#include "Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

AppStorage::AppStorage(QString folder, Trace& trace) : folder_(std::move(folder)), trace_(trace) {}

QString AppStorage::DefaultFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

bool AppStorage::IsPlainName(const QString& name) {
    // Separators and the two dot names could lead out of the folder: "../a" fails on its slash,
    // ".." on the last comparison.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

QString AppStorage::PathOf(const QString& name) const { return QDir(folder_).filePath(name); }

bool AppStorage::Exists(const QString& name) const {
    return IsPlainName(name) && QFileInfo(PathOf(name)).isFile();
}

std::optional<QByteArray> AppStorage::Read(const QString& name) const {
    if (!IsPlainName(name)) return std::nullopt;
    QFile f(PathOf(name));
    // A missing file is an ordinary answer and leaves no trace, unlike one that exists but does
    // not open.
    if (!f.exists()) return std::nullopt;
    if (!OpenToRead(f)) {
        trace_.Line(QStringLiteral("could not read %1: %2").arg(name, f.errorString()));
        return std::nullopt;
    }
    return f.readAll();
}

std::optional<QString> AppStorage::ReadText(const QString& name) const {
    const auto data = Read(name);
    if (!data) return std::nullopt;
    return QString::fromUtf8(*data);
}

bool AppStorage::Write(const QString& name, const QByteArray& data) {
    if (!IsPlainName(name)) {
        trace_.Line(QStringLiteral("refused to write %1: not a plain file name").arg(name));
        return false;
    }
    // A file that holds these bytes already is left as it stands: the write would change nothing,
    // and its flush to the disk is the slowest step of a page change (the board stores its state
    // on every visit).
    if (Holds(name, data)) return true;
    QDir().mkpath(folder_);
    QSaveFile f(PathOf(name));
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure in
    // any of these steps, a short write included, keeps the old contents.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !Commit(f)) {
        trace_.Line(QStringLiteral("could not write %1: %2").arg(name, f.errorString()));
        f.cancelWriting();
        return false;
    }
    return true;
}

bool AppStorage::Holds(const QString& name, const QByteArray& data) const {
    QFile f(PathOf(name));
    // Comparing sizes first spares reading a file that cannot match.
    if (!QFileInfo(f).isFile() || f.size() != data.size() || !OpenToRead(f)) return false;
    return f.readAll() == data;
}

bool AppStorage::OpenToRead(QFile& file) const { return file.open(QIODevice::ReadOnly); }

bool AppStorage::Commit(QSaveFile& file) { return file.commit(); }

bool AppStorage::Remove(const QString& name) {
    // Missing counts as failure here; callers content with absence test Exists first, as
    // PlannerEntry::Remove does.
    if (!Exists(name)) return false;
    if (!QFile::remove(PathOf(name))) {
        trace_.Line(QStringLiteral("could not remove %1").arg(name));
        return false;
    }
    return true;
}
