#include "Monkey.h"

#include "Harness.h"
#include "address/Address.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "pages/questions/common/QuestionPage.h"
#include "routes/RouteTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStringDecoder>
#include <memory>

namespace {

// How long a tile taken from an endless tray may be missing there: its refill comes within it.
constexpr qint64 kRefillGraceMs = 1000;

const QStringList kTyped = {QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral("é"), QStringLiteral("ب"),
                            QStringLiteral("٣"), QStringLiteral(" "), QStringLiteral("\n")};

}  // namespace

Monkey::Monkey(Harness& harness, quint32 seed) : h_(harness), random_(seed) {
    // The page class of each route, read off a page of it.
    for (const Route& r : RouteTable()) {
        std::unique_ptr<Page> page(r.make(h_.Svc()));
        pageOfRoute_.insert(r.name, page->ClassName());
    }
}

QPointF Monkey::Point() { return QPointF(-40 + random_.bounded(1104.0), -20 + random_.bounded(808.0)); }

Clip* Monkey::Target() {
    QList<Clip*> targets;
    QList<Clip*> open{h_.Root().CurrentPage()};
    while (!open.isEmpty()) {
        Clip* c = open.takeLast();
        if (!c || !c->Visible() || !c->MouseEnabled()) continue;
        if (c->HasHandler(PointerType::Tap) || c->HasHandler(PointerType::Press)) targets << c;
        if (c->MouseChildren()) open << c->ChildClips();
    }
    return targets.isEmpty() ? nullptr : targets[int(random_.bounded(targets.size()))];
}

void Monkey::Step() {
    const double kind = random_.generateDouble();
    QPointF a = Point();
    // Half the taps and drags start on something that answers.
    if (random_.bounded(2))
        if (Clip* target = Target()) {
            const QPointF stage = h_.CentreOf(target);
            a = QPointF((stage.x() - h_.Root().PageOffset()) / h_.Root().factor, stage.y() / h_.Root().factor);
        }
    if (kind < 0.40) {
        h_.Tap(a.x(), a.y());
    } else if (kind < 0.62) {
        const QPointF b = Point();
        h_.Drag(a.x(), a.y(), b.x(), b.y());
    } else if (kind < 0.72) {
        // A held press with a wander, let go elsewhere; now and then the grab is lost instead.
        h_.Press(a.x(), a.y());
        h_.Advance(int(random_.bounded(400)));
        const QPointF b = Point();
        h_.Move(b.x(), b.y());
        if (random_.bounded(8) == 0) h_.StageScene().Dispatcher().CancelGrab();
        else h_.Release(b.x(), b.y());
    } else if (kind < 0.78) {
        const QString text = kTyped[int(random_.bounded(kTyped.size()))];
        const int key = text == QLatin1String("\n") ? Qt::Key_Return : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key ? QString() : text);
        QCoreApplication::sendEvent(&h_.StageScene(), &press);
    } else if (kind < 0.84) {
        SwitchLanguage();
    } else if (kind < 0.955) {
        h_.Advance(int(random_.bounded(800)));
    } else if (kind < 0.97) {
        GoSomewhere();
    } else {
        JumpClock();
    }
    const QString route = Address::Route(h_.AddressText());
    if (pageOfRoute_.contains(route)) shownRoute_ = route;
    ++visits_[shownRoute_];
}

void Monkey::SwitchLanguage() {
    // Through the widget as a child does it: a label, a language in the panel, OK.
    Clip* widget = h_.Find(QStringLiteral("newwidget"));
    if (!widget) return;
    for (const Language& l : kLanguages)
        if (Clip* label = widget->Child(l.Code()); label && label->Visible()) h_.TapStage(h_.CentreOf(label));
    h_.Advance(350);
    const Language& pick = kLanguages[size_t(random_.bounded(int(kLanguages.size())))];
    if (Clip* button = h_.Find(QStringLiteral("newwidget/panel/") + pick.Code())) h_.TapStage(h_.CentreOf(button));
    if (Clip* ok = h_.Find(QStringLiteral("newwidget/panel/ok"))) h_.TapStage(h_.CentreOf(ok));
    h_.Advance(350);
}

void Monkey::GoSomewhere() {
    // Straight to a page of the table with the answers so far, as a page's own button leads on:
    // taps alone seldom get past the settings page and the home menu. Half the time it is the
    // page played least so far.
    const QList<QString> routes = pageOfRoute_.keys();
    QString route = routes[int(random_.bounded(routes.size()))];
    if (random_.bounded(2))
        for (const QString& r : routes)
            if (visits_.value(r) < visits_.value(route)) route = r;
    h_.Address().Set(route + QLatin1Char('?') + Address::QueryString(h_.AddressText()));
    h_.Advance(int(random_.bounded(200)));
}

void Monkey::JumpClock() {
    // To a few seconds before midnight, on the month's last day half the time; the day-change
    // watch then looks once.
    QDateTime now = h_.Clock().Now();
    QDate day = now.date();
    if (random_.bounded(2)) day = QDate(day.year(), day.month(), day.daysInMonth());
    h_.Clock().Set(QDateTime(day, QTime(23, 59, 30 + int(random_.bounded(29)))));
    h_.Advance(61000);
}

QString Monkey::Check() {
    const QString address = h_.AddressText();
    const QString route = Address::Route(address);
    if (h_.PageClass() != pageOfRoute_.value(shownRoute_))
        return QStringLiteral("shows %1 at %2").arg(h_.PageClass(), address.left(200));
    int pages = 0;
    for (QGraphicsItem* item : h_.Root().childItems())
        if (dynamic_cast<Page*>(item) && item->isVisible()) ++pages;
    if (pages != 1) return QStringLiteral("%1 pages shown at %2").arg(pages).arg(address.left(200));
    // The address reads back: its route, its query and every pair.
    const QString rebuilt = QLatin1Char('/') + route + QLatin1Char('?') + Address::QueryString(address);
    if (!address.startsWith(QLatin1Char('/')) || (address.contains('?') && rebuilt != address))
        return QStringLiteral("the address does not read back: %1").arg(address.left(200));
    if (QString problem = CheckFiles(); !problem.isEmpty()) return problem;
    return CheckTiles();
}

QString Monkey::CheckFiles() {
    const QDir dir(h_.Storage().Folder());
    for (const QString& name : dir.entryList(QDir::Files)) {
        const auto bytes = h_.Storage().Read(name);
        if (!bytes) return QStringLiteral("%1 cannot be read").arg(name);
        // Bytes already found whole are not decoded again.
        if (const auto known = checked_.constFind(name); known != checked_.cend() && *known == *bytes) continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(*bytes);
        if (name == QLatin1String("state.xml")) {
            if (utf8.hasError() || text.contains('?') || text.contains('\n'))
                return QStringLiteral("state.xml is no query: %1").arg(text.left(200));
        } else if (name == QLatin1String("date.xml")) {
            bool ok = false;
            const int day = text.toInt(&ok);
            if (!ok || day < 1 || day > 31 || text != QString::number(day))
                return QStringLiteral("date.xml holds %1").arg(text.left(40));
        } else if (name.endsWith(QLatin1String(".png"))) {
            if (QImage::fromData(*bytes, "PNG").isNull()) return QStringLiteral("%1 is no whole picture").arg(name);
        } else if (name.endsWith(QLatin1String(".txt"))) {
            if (utf8.hasError()) return QStringLiteral("%1 is no UTF-8 text").arg(name);
        }
        checked_.insert(name, *bytes);
    }
    return {};
}

QString Monkey::CheckTiles() {
    auto* page = dynamic_cast<QuestionPage*>(h_.Root().CurrentPage());
    if (page != tilesOf_) missingSince_.clear();
    tilesOf_ = page;
    if (!page) return {};
    const qint64 now = h_.Driver().VirtualTime();
    for (int code : page->TrayCodes()) {
        int inSlots = 0;
        for (size_t s = 0; s < page->SlotCount(); ++s) inSlots += page->AnswerCode(s) == code && page->SlotTile(s);
        const int copies = (page->TrayTile(code) ? 1 : 0) + inSlots;
        if (!page->EndlessSupply()) {
            if (copies != 1)
                return QStringLiteral("%1 holds %2 tiles of code %3").arg(page->ClassName()).arg(copies).arg(code);
            continue;
        }
        // A page with an endless supply keeps every tile in its tray, whatever stands in its
        // slots; a tile taken from it comes back within its refill time.
        if (page->TrayTile(code)) {
            missingSince_.remove(code);
        } else if (now - missingSince_.value(code, now) > kRefillGraceMs) {
            return QStringLiteral("%1 has had no tray tile of code %2 for %3 ms")
                .arg(page->ClassName())
                .arg(code)
                .arg(now - missingSince_.value(code));
        } else if (!missingSince_.contains(code)) {
            missingSince_.insert(code, now);
        }
    }
    return {};
}
