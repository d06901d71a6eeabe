#pragma once

#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/questions/common/QuestionPage.h"
#include "platform/Clip.h"

#include <QLineF>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A question page opened through the router on a harness of its own, with helpers that drag
// tiles by their centres at design coordinates and read what the page shows and plays.
template <class P>
class QuestionPageFixture : public ::testing::Test {
protected:
    // The harness's clock by default: Saturday 26 December 2026, 10:00.
    void Open(const QString& address, QDateTime now) { Open(address, {1024, 768}, now); }
    void Open(const QString& address, QSize screen = {1024, 768},
              QDateTime now = QDateTime(QDate(2026, 12, 26), QTime(10, 0))) {
        Harness::Options o;
        o.screen = screen;
        o.now = now;
        h.reset();  // one harness at a time: it installs the animation driver
        h = std::make_unique<Harness>(o);
        h->Start();
        h->Address().Set(address);
        page = dynamic_cast<P*>(h->Root().CurrentPage());
        ASSERT_NE(page, nullptr) << address.toStdString();
        h->Advance(50);  // the widget wires itself on its first frame
        h->Sounds().TakeNew();
    }
    Clip* C(const QString& name) const { return page->Child(name); }
    // Picks a tile up at its centre and lets go with its centre at the point.
    void DragCentreTo(Clip* tile, QPointF centre) {
        const QPointF from = tile->Centre();
        h->Press(from.x(), from.y());
        h->Move((from.x() + centre.x()) / 2, (from.y() + centre.y()) / 2);
        h->Release(centre.x(), centre.y());
    }
    void DropOn(Clip* tile, const char* slot) { DragCentreTo(tile, C(QLatin1String(slot))->Centre()); }
    void DropAway(Clip* tile) { DragCentreTo(tile, {900, 700}); }
    // Whether a press on the tile picks it up; the tile is let go where it was.
    bool PicksUp(Clip* tile) {
        const QPointF at = tile->Centre();
        h->Press(at.x(), at.y());
        const bool picked = page->currentlydragged == tile && tile->IsDragged();
        h->Release(at.x(), at.y());
        return picked;
    }
    // The sounds started since the last look, joined by commas; effects only: no narration.
    std::string NewSounds(bool effectsOnly = false) {
        QStringList out;
        for (const auto& e : h->Sounds().TakeNew())
            if (!e.stop && !(effectsOnly && e.name.contains('_'))) out << e.name;
        return out.join(',').toStdString();
    }
    std::string NewEffects() { return NewSounds(true); }
    std::string Address() const { return h->AddressText().toStdString(); }
    bool ConfirmLive() const { return C("confirm")->Alpha() == 1 && C("confirm")->HasHandler(PointerType::Tap); }
    // Through the widget's panel; the panel is still fading out over the page afterwards.
    void SwitchLanguage(const char* display) {
        h->TapClip("newwidget");
        h->TapClip(QStringLiteral("newwidget/panel/") + display);
        h->TapClip("newwidget/panel/ok");
    }
    void SwitchLanguageAndWait(const char* display) {
        SwitchLanguage(display);
        h->Advance(350);
    }
    // The clips of a class on the page.
    int Count(const QString& className) const {
        int n = 0;
        for (Clip* c : page->ChildClips()) n += c->ClassName() == className ? 1 : 0;
        return n;
    }

    std::unique_ptr<Harness> h;
    P* page = nullptr;
};

// Where a clip stands, to a hundredth of a unit.
inline bool At(const Clip* tile, QPointF place) { return QLineF(tile->pos(), place).length() < 0.01; }
