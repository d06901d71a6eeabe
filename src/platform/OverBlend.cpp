#include "OverBlend.h"

#include <cstring>

// Both rows go eight pixels at a time in the compiler's vector types, with a second build of
// each for AVX2 picked at load time where the CPU has it.
// GCC only: clang 14 leaves the load-time pick of a class member undefined at link time.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define OVERBLEND_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef OVERBLEND_CLONES
#define OVERBLEND_CLONES
#endif

namespace {

// Each byte of x times a / 255, rounded as Qt rounds it.
inline quint32 ByteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

inline quint32 Over(quint32 under, quint32 over, quint32 alpha) {
    const quint32 s = ByteMul(over, alpha);
    return s + ByteMul(under, 255 - (s >> 24));
}

#if defined(__GNUC__)
typedef quint32 Pixels __attribute__((vector_size(32)));
typedef quint16 Channels __attribute__((vector_size(32)));

// ByteMul of eight pixels: two channels of each pixel in 16-bit lanes at a time, as Qt's own
// vector blits do. factor holds each pixel's factor in both of its lanes. (By reference: a
// vector passed by value would be passed apart in the AVX2 build and the other.)
inline void Scale(Pixels& out, const Pixels& x, const Channels& factor, const Pixels& mask) {
    const Channels half = Channels{} + quint16(0x80);
    Channels rb = Channels(x & mask) * factor;
    Channels ag = Channels((x >> 8) & mask) * factor;
    rb = (rb + (rb >> 8) + half) >> 8;
    ag = (ag + (ag >> 8) + half) >> 8;
    out = (Pixels(rb) & mask) | ((Pixels(ag) & mask) << 8);
}
#endif

}  // namespace

int OverBlend::Alpha(double opacity) {
    // Qt keeps the opacity in 256ths, cut down to a whole one, and its blit scales that to 0-255.
    const int steps = qBound(0, int(opacity * 256), 256);
    return (steps * 255) >> 8;
}

OVERBLEND_CLONES
void OverBlend::Row(quint32* to, const quint32* under, const quint32* over, int count, int alpha) {
    int i = 0;
#if defined(__GNUC__)
    const Channels factor = Channels{} + quint16(alpha);
    const Pixels mask = Pixels{} + quint32(0x00ff00ff);
    for (; i + 8 <= count; i += 8) {
        Pixels o, u;
        std::memcpy(&o, over + i, sizeof o);
        std::memcpy(&u, under + i, sizeof u);
        // The picture's pixels faded, then what shows of those beneath through them.
        Pixels s, beneath;
        Scale(s, o, factor, mask);
        const Pixels keep = (Pixels{} + 255u) - (s >> 24);
        Scale(beneath, u, Channels(keep | (keep << 16)), mask);
        const Pixels out = s + beneath;
        std::memcpy(to + i, &out, sizeof out);
    }
#endif
    for (; i < count; ++i) to[i] = Over(under[i], over[i], quint32(alpha));
}

OVERBLEND_CLONES
void OverBlend::RowOfColour(quint32* to, const quint32* under, quint32 colour, int count, int alpha) {
    const quint32 s = ByteMul(colour, quint32(alpha));
    const quint32 keep = 255 - (s >> 24);
    int i = 0;
#if defined(__GNUC__)
    const Channels factor = Channels{} + quint16(keep);
    const Pixels mask = Pixels{} + quint32(0x00ff00ff);
    const Pixels source = Pixels{} + s;
    for (; i + 8 <= count; i += 8) {
        Pixels u;
        std::memcpy(&u, under + i, sizeof u);
        Pixels beneath;
        Scale(beneath, u, factor, mask);
        const Pixels out = source + beneath;
        std::memcpy(to + i, &out, sizeof out);
    }
#endif
    for (; i < count; ++i) to[i] = s + ByteMul(under[i], keep);
}
