#pragma once

#include <QString>

// The picture fixtures under tests/fixtures/pictures (made by its make.py): wide.png 240 x 120,
// tall.png 120 x 240, square.png 160 x 160, each sky over a hill with a sun at the upper left;
// corrupt.png, empty.png and huge-header.png (a header claiming 100000 x 100000) never decode.
inline QString PictureFixture(const QString& name) {
    return QStringLiteral(DAYTILES_SOURCE_DIR "/tests/fixtures/pictures/") + name;
}
