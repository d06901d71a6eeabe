#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QRectF>
#include <QTransform>
#include <QList>
#include <memory>

class QPaintEngine;

// A paint device that draws nothing: it records what each drawing call on it would put where,
// in device pixels. Two recordings that are equal draw the same pixels: a part that moved by a
// fraction of a pixel but whose pictures land on the same whole pixels needs no repaint.
class BlitRecorder : public QPaintDevice {
public:
    // One drawing call: the picture (its cache key; 0 for a call that is not a picture) and the
    // device rectangle it fills, with the state it was drawn in. A fill of a rectangle in one
    // colour, unturned, is recorded as such (fill, its colour, antialiased or not).
    struct Call {
        qint64 picture = 0;
        QRectF at;
        QRectF source;
        QTransform transform;
        double opacity = 1;
        int mode = 0;
        bool fill = false;
        QRgb colour = 0;
        bool antialiased = false;
        bool operator==(const Call&) const = default;
    };

    BlitRecorder(QSize size, double ratio);
    ~BlitRecorder() override;

    // Starts a new recording.
    void Clear() {
        calls_.clear();
        pictures_.clear();
    }
    const QList<Call>& Calls() const { return calls_; }
    // Keeps what each call drew as well: Pictures()[i] is the picture of Calls()[i] (a null
    // image for a call that is not a picture, a fill among them).
    void KeepPictures() { keepPictures_ = true; }
    const QList<QImage>& Pictures() const { return pictures_; }
    // The device pixels the recorded calls touch (whole pixels, enclosing).
    QRect Touched() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class BlitRecorderEngine;
    QSize size_;
    double ratio_;
    QList<Call> calls_;
    bool keepPictures_ = false;
    QList<QImage> pictures_;
    std::unique_ptr<QPaintEngine> engine_;
};
