// bench-empty-window: the machine's baseline for the bench. An empty Qt Widgets window filled
// with one colour that changes on every click, or (--animate) a small box that moves on every
// animation frame, repainting only where it was and where it is.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// The box has the size of the day board's pendulum at the window's scale.
constexpr double kBoxWidth = 24;
constexpr double kBoxHeight = 48;
constexpr double kDesignHeight = 768;
constexpr int kSwingMs = 1000;

class EmptyWindow : public QWidget {
public:
    explicit EmptyWindow(bool animate) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        if (!animate) return;
        auto* swing = new QVariantAnimation(this);
        swing->setStartValue(0.0);
        swing->setEndValue(1.0);
        swing->setDuration(kSwingMs);
        swing->setLoopCount(-1);
        connect(swing, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { MoveBox(v.toDouble()); });
        swing->start();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), dark_ ? QColor(0x2E, 0x3A, 0x59) : QColor(0x8F, 0xD3, 0xFF));
        if (!box_.isEmpty()) p.fillRect(box_, QColor(0xFF, 0xD2, 0x4D));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        dark_ = !dark_;
        update();
    }

private:
    void MoveBox(double phase) {
        const double factor = height() / kDesignHeight;
        const QSize size(int(kBoxWidth * factor), int(kBoxHeight * factor));
        const int swing = int(width() / 4 * std::sin(phase * 2 * M_PI));
        const QRect next(QPoint(width() / 2 + swing, height() / 2), size);
        update(box_.united(next));
        box_ = next;
    }

    bool dark_ = false;
    QRect box_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    EmptyWindow window(QApplication::arguments().contains(QStringLiteral("--animate")));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
