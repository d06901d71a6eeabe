#pragma once

#include <QtGlobal>

// A premultiplied picture blended over another at a constant opacity, pixel for pixel as Qt's
// raster engine blends a blit of an ARGB32 premultiplied picture at that opacity over RGB32 or
// ARGB32 premultiplied pixels, but writing the result to a third place: the copy of what lies
// beneath and the blend over it are done in one pass.
class OverBlend {
public:
    // The painter's opacity as the 0-255 factor Qt's blit applies to each pixel of the picture.
    static int Alpha(double opacity);
    // to[i] = over[i], faded by alpha, over under[i].
    static void Row(quint32* to, const quint32* under, const quint32* over, int count, int alpha);
    // The same for a picture whose pixels are all one colour (a veil's plain fill).
    static void RowOfColour(quint32* to, const quint32* under, quint32 colour, int count, int alpha);
};
