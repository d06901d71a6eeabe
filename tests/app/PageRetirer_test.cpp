#include "../platform/VirtualTime.h"
#include "app/PageRetirer.h"
#include "platform/Clip.h"

#include <QPointer>
#include <QVariantAnimation>
#include <new>

namespace {

class PageRetiring : public VirtualTime {
protected:
    static void Start(QVariantAnimation* a) {
        a->setDuration(100000);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        a->start();
    }
};

TEST_F(PageRetiring, APageGoesWhenItsLastAnimationStops) {
    QObject owner;
    QPointer<Clip> page = new Clip(QStringLiteral("Page"));
    auto* fade = new QVariantAnimation(page);
    Start(fade);
    RetirePage(page, &owner);
    ProcessEvents();
    EXPECT_FALSE(page.isNull());
    fade->stop();
    ProcessEvents();
    EXPECT_TRUE(page.isNull());
}

TEST_F(PageRetiring, ALaterAnimationAtTheAddressOfAnEndedOneIsStillWatched) {
    QObject owner;
    QPointer<Clip> page = new Clip(QStringLiteral("Page"));
    // Both animations in one place of memory, as the allocator may give a new one the address
    // of one just deleted.
    alignas(QVariantAnimation) unsigned char place[sizeof(QVariantAnimation)];
    auto* first = new (place) QVariantAnimation(page);
    Start(first);
    RetirePage(page, &owner);
    ProcessEvents();
    // The first ends and goes; before the retirement looks again, the page's completion work
    // starts a second one.
    first->stop();
    first->~QVariantAnimation();
    auto* second = new (place) QVariantAnimation(page);
    Start(second);
    ProcessEvents();
    EXPECT_FALSE(page.isNull()) << "the second still runs";
    // Out of the page first: the page must not delete what lives in this test's memory.
    second->setParent(nullptr);
    second->stop();
    ProcessEvents();
    EXPECT_TRUE(page.isNull()) << "retired once its last animation stopped";
    second->~QVariantAnimation();
}

}  // namespace
