#pragma once

#include "Gallery.h"

#include <QString>

class DeviceClock;
class Trace;

// A gallery that is a folder: each picture is a new PNG named from the time of the device clock
// and a counter ("DayTiles-20261226-100000-001.png"). On a desktop the folder is DayTiles in the
// user's Pictures folder; the test harness gives a folder of its own. Browsing opens a file
// dialog on the user's Pictures folder that shows images only.
class FolderGallery : public Gallery {
public:
    FolderGallery(QString folder, const DeviceClock& clock, Trace& trace);

    QString Folder() const { return folder_; }
    bool SupportsAdd() const override;
    bool Add(const QImage& picture) override;
    // A file dialog needs a window system: none offscreen.
    bool SupportsBrowse() const override;
    void Browse(QObject* context, Picked picked, Canceled canceled) override;

    static QString DefaultFolder();

private:
    QString folder_;
    const DeviceClock& clock_;
    Trace& trace_;
    int counter_ = 0;
};
