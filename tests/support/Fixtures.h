#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

// The picture fixtures under tests/fixtures/pictures (made by its make.py): wide.png 240 x 120,
// tall.png 120 x 240, square.png 160 x 160, each sky over a hill with a sun at the upper left;
// corrupt.png, empty.png and huge-header.png (a header claiming 100000 x 100000) never decode.
inline QString PictureFixture(const QString& name) {
    return QStringLiteral(DAYTILES_SOURCE_DIR "/tests/fixtures/pictures/") + name;
}

// A drawing stored on an earlier visit, as PNG: a board of this size, transparent but for an
// opaque red band across its top rows.
inline QByteArray BandedDrawingPng(QSize board, int rows) {
    QImage drawing(board, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    for (int y = 0; y < rows && y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) drawing.setPixel(x, y, qRgba(200, 30, 30, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawing.save(&buffer, "PNG");
    return png;
}

// Writes an asset library of one file, library/test.json, under root; false when it cannot.
inline bool WriteLibrary(const QString& root, const QByteArray& json) {
    if (!QDir(root).mkpath(QStringLiteral("library"))) return false;
    QFile f(root + QStringLiteral("/library/test.json"));
    return f.open(QIODevice::WriteOnly) && f.write(json) == json.size();
}
