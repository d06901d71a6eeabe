/*
 * Takes one still picture through a modal window with a live view, a take button and a cancel
 * button. Capture returns at once; the outcome arrives later through picked or canceled, whichever
 * is reached first, and at most one of them is called.
 */
#include "QtCamera.h"

#include <QApplication>
#include <QCamera>
#include <QDialog>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <memory>

namespace {

constexpr QSize kWindowSize(640, 520);

}  // namespace

bool QtCamera::SupportsCapture() const {
    // The capture window is made of widgets, so a QApplication is required, not just a core or GUI
    // application.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && !QMediaDevices::videoInputs().isEmpty() &&
           stills_.isValid();
}

void QtCamera::Capture(QObject* context, Picked picked, Canceled canceled) {
    auto* window = new QDialog;
    // Closing deletes the window and with it the camera, session and capture parented to it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(QStringLiteral("DayTiles"));
    window->resize(kWindowSize);

    auto* camera = new QCamera(QMediaDevices::defaultVideoInput(), window);
    auto* session = new QMediaCaptureSession(window);
    auto* still = new QImageCapture(window);
    auto* view = new QVideoWidget(window);
    session->setCamera(camera);
    session->setImageCapture(still);
    session->setVideoOutput(view);

    auto* take = new QPushButton(window->style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), window);
    auto* cancel = new QPushButton(window->style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), window);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(take);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);

    QPointer<QObject> guard = context;
    auto answered = std::make_shared<bool>(false);
    // Copied into several connections, so the answered flag is shared between the copies. A
    // context destroyed meanwhile turns the answer into nothing.
    auto answer = [guard, answered](const std::function<void()>& call) {
        if (*answered) return;
        *answered = true;
        if (guard && call) call();
    };
    const QString folder = stills_.path();
    QObject::connect(take, &QPushButton::clicked, still, [still, take, folder] {
        // One press takes one picture; the button stays disabled until the window closes.
        take->setEnabled(false);
        still->captureToFile(folder + QStringLiteral("/still"));
    });
    QObject::connect(still, &QImageCapture::imageSaved, window,
                     [window, answer, picked](int, const QString& file) {
                         // Answer before closing: close also emits finished, which would otherwise
                         // report a cancel first.
                         answer([&] { picked(PictureSource{file, {}}); });
                         window->close();
                     });
    // A camera that fails delivers no picture: the page's decode of nothing fails.
    QObject::connect(still, &QImageCapture::errorOccurred, window, [window, answer, picked](int, QImageCapture::Error, const QString&) {
        answer([&] { picked(PictureSource{}); });
        window->close();
    });
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
    // Covers the cancel button, Escape and the window's own close button; after a picture or an
    // error the flag makes it a no-op.
    QObject::connect(window, &QDialog::finished, window, [answer, canceled](int) { answer(canceled); });
    camera->start();
    window->open();
}
