#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;
class QSaveFile;
class Trace;

// The app's private folder. Names are plain file names chosen by the app (never paths).
// Writes are atomic: a crash or a full disk never leaves a half-written file. A file that cannot
// be read counts as missing; a failed write leaves a trace and the app goes on.
class AppStorage {
public:
    AppStorage(QString folder, Trace& trace);
    virtual ~AppStorage() = default;
    AppStorage(const AppStorage&) = delete;
    AppStorage& operator=(const AppStorage&) = delete;

    QString Folder() const { return folder_; }
    bool Exists(const QString& name) const;
    std::optional<QByteArray> Read(const QString& name) const;
    std::optional<QString> ReadText(const QString& name) const;
    bool Write(const QString& name, const QByteArray& data);
    bool WriteText(const QString& name, const QString& text) { return Write(name, text.toUtf8()); }
    virtual bool Remove(const QString& name);

    // The app's data folder on this device.
    static QString DefaultFolder();

protected:
    // The two steps at which the device refuses access (permissions, a full or read-only disk);
    // tests that must see them fail, also when run as root, replace them.
    virtual bool OpenToRead(QFile& file) const;
    virtual bool Commit(QSaveFile& file);

private:
    QString PathOf(const QString& name) const;
    // Whether the file reads as exactly these bytes.
    bool Holds(const QString& name, const QByteArray& data) const;
    static bool IsPlainName(const QString& name);

    QString folder_;
    Trace& trace_;
};
