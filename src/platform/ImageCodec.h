#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QObject;

// Where a picture's bytes are: a file, read through the decoder and never whole into memory, or
// bytes already in memory (used when file is empty).
struct PictureSource {
    QString file;
    QByteArray bytes;
};

// Decoding of pictures into bitmaps and PNG encoding. Every decode is guarded: the header's size
// is read first and an absurd size is refused before anything is allocated, the allocation is
// limited, the picture is decoded no larger than it will be drawn, and an empty, corrupt or
// zero-sized picture is a failure, never a null bitmap.
class ImageCodec {
public:
    // The size a picture of a natural size will be drawn at; the decoder never decodes larger
    // (it never enlarges either: a picture drawn larger is decoded at its natural size).
    using DrawnSize = std::function<QSize(QSize natural)>;
    using Decoded = std::function<void(const QImage&)>;
    using Failed = std::function<void()>;

    // The largest picture side and pixel count the decoder accepts.
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
    // The most memory, in megabytes, that one decode may allocate.
    static constexpr int kAllocationLimitMb = 512;
    // Files larger than this are refused unread.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

    virtual ~ImageCodec() = default;

    // Starts decoding and returns at once. Later, on the event loop, exactly one of decoded and
    // failed is called, unless context is gone by then (then neither is).
    virtual void Decode(QObject* context, PictureSource source, DrawnSize drawn, Decoded decoded,
                        Failed failed) = 0;

    // Decodes at once, with the same guards; a null image means the picture failed to decode.
    static QImage DecodeNow(const PictureSource& source, const DrawnSize& drawn = {});
    // PNG bytes with the alpha channel; empty when the picture cannot be encoded.
    static QByteArray EncodePng(const QImage& picture);
};

// Decodes on the app's one thread, one event-loop turn after the request.
class QtImageCodec : public ImageCodec {
public:
    void Decode(QObject* context, PictureSource source, DrawnSize drawn, Decoded decoded, Failed failed) override;
};
