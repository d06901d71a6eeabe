#pragma once

#include <QApplication>

// The fuzz targets run on the offscreen platform with one application object for the whole run.
// It is never destroyed: libFuzzer ends the process from inside its loop, and Qt's own statics
// must not outlive the application in the exit handlers.
inline void StartFuzzApplication(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The image readers' complaints about each broken input would drown the fuzzer's report.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) qputenv("QT_LOGGING_RULES", "qt.gui.imageio*=false");
    // Held by a static pointer, so the leak checker sees it as still in use.
    static QApplication* application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
}
