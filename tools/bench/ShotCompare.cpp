// shot-compare: whether two screenshots show the same thing. Pixels may differ only as
// antialiasing does: each pixel of one has nearly a blend of the colours within two pixels of
// the same place in the other. Prints "identical", "antialiasing only" or "differs", with counts;
// exits 1 when the shots differ. With a third file, writes the first shot faded with the
// differences in red.
#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTolerance = 16;  // per channel, of 255
// How far around a pixel its blend may come from: a picture placed at whole pixels instead of
// resampled at a fraction of one moves an edge by up to a pixel, and its blend by one more.
constexpr int kReach = 2;
constexpr QRgb kMark = 0xFFFF0000;

// Pixels of a whose colour lies outside the range of colours around the same place in b (a
// blend of b's neighbouring pixels is antialiasing), marked in `marks`.
long Unmatched(const QImage& a, const QImage& b, QImage& marks) {
    long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            int lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
            for (int dy = -kReach; dy <= kReach; ++dy)
                for (int dx = -kReach; dx <= kReach; ++dx) {
                    const int qx = x + dx, qy = y + dy;
                    if (qx < 0 || qy < 0 || qx >= b.width() || qy >= b.height()) continue;
                    const QRgb q = b.pixel(qx, qy);
                    const int c[4] = {qRed(q), qGreen(q), qBlue(q), qAlpha(q)};
                    for (int k = 0; k < 4; ++k) {
                        lo[k] = std::min(lo[k], c[k]);
                        hi[k] = std::max(hi[k], c[k]);
                    }
                }
            const QRgb p = a.pixel(x, y);
            const int c[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            bool inside = true;
            for (int k = 0; k < 4; ++k) inside = inside && c[k] >= lo[k] - kTolerance && c[k] <= hi[k] + kTolerance;
            if (!inside) {
                ++n;
                marks.setPixel(x, y, kMark);
            }
        }
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: shot-compare A.png B.png [MARKS.png]\n");
        return 2;
    }
    const QImage a = QImage(argv[1]).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(argv[2]).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::printf("differs: cannot read both, or sizes differ\n");
        return 1;
    }
    long changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
    if (changed == 0) {
        std::printf("identical\n");
        return 0;
    }
    // The first shot, faded, with what differs beyond antialiasing in red.
    QImage marks = a.copy();
    for (int y = 0; y < marks.height(); ++y)
        for (int x = 0; x < marks.width(); ++x) {
            const QRgb p = marks.pixel(x, y);
            marks.setPixel(x, y, qRgb(128 + qRed(p) / 2, 128 + qGreen(p) / 2, 128 + qBlue(p) / 2));
        }
    const long unmatched = Unmatched(a, b, marks) + Unmatched(b, a, marks);
    if (argc == 4) marks.save(QString::fromLocal8Bit(argv[3]));
    // Where an edge moved by a pixel, thin lines of pixels stay outside any blend; a tile out of
    // place, a wrong colour or a clipped word leaves patches. A patch is a marked pixel whose
    // neighbours are all marked too.
    long patches = 0;
    for (int y = 1; y + 1 < marks.height(); ++y)
        for (int x = 1; x + 1 < marks.width(); ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx) all = marks.pixel(x + dx, y + dy) == kMark;
            if (all) ++patches;
        }
    std::printf("%s: %ld pixels changed, %ld beyond antialiasing, %ld in patches\n",
                patches ? "differs" : "antialiasing only", changed, unmatched, patches);
    return patches ? 1 : 0;
}
