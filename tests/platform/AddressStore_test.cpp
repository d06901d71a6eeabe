/*
 * Checks when an AddressStore tells its listener of a change and in what form it holds an address.
 * The notification tests register through the fixture's Listen and move virtual time with Advance.
 * Until the first tick a Set just changes the held value; after it, a Set that changes the address
 * calls the listener before returning. The readers answer from the held address at once, so their
 * test needs neither listener nor clock.
 */
#include "VirtualTime.h"
#include "platform/AddressStore.h"

#include <QStringList>

namespace {

// The store with its one listener, which records the address it sees at each notification.
class AddressStoreTest : public VirtualTime {
protected:
    void Listen() {
        store.Listen([this] { seen << store.Value(); });
    }

    AddressStore store;
    QStringList seen;
};

TEST_F(AddressStoreTest, NotifiesOnceOnTheFirstTickAfterListenWithTheAddressHeldThen) {
    Listen();
    store.Set(QStringLiteral("page01?animate=true"));
    EXPECT_TRUE(seen.isEmpty()) << "nothing before the first tick";
    EXPECT_FALSE(store.Initialised());
    EXPECT_EQ(store.Value(), "/page01?animate=true");

    Advance(9);
    EXPECT_TRUE(seen.isEmpty()) << "nothing before 10 ms";

    // This replaces the address set above before the tick, so the first one is never reported. The
    // bare ? at the end is kept.
    store.Set(QStringLiteral("page01b?"));
    Advance(100);
    EXPECT_EQ(seen, QStringList{"/page01b?"});
    EXPECT_TRUE(store.Initialised());
}

TEST_F(AddressStoreTest, AfterInitialisingEverySetNotifiesInsideSet) {
    Listen();
    Advance(50);
    ASSERT_EQ(seen, QStringList{"/"}) << "the empty address is held as /";

    store.Set(QStringLiteral("page02?language=english"));
    EXPECT_EQ(seen, (QStringList{"/", "/page02?language=english"}));
    store.Set(QStringLiteral("/clock?language=english"));
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last(), "/clock?language=english");
    Advance(1000);
    EXPECT_EQ(seen.size(), 3) << "the timer does not notify again";
}

TEST_F(AddressStoreTest, SettingTheHeldAddressAgainDoesNothing) {
    Listen();
    Advance(50);
    store.Set(QStringLiteral("page02?today=3"));
    seen.clear();
    // Both spellings become /page02?today=3 once the missing slash is added, which equals the held
    // address, so neither notifies.
    for (const char* same : {"page02?today=3", "/page02?today=3"}) store.Set(QString::fromLatin1(same));
    EXPECT_TRUE(seen.isEmpty());

    store.Set(QStringLiteral("//page02?today=3"));
    EXPECT_EQ(seen, QStringList{"//page02?today=3"}) << "only a missing / is added";
}

TEST_F(AddressStoreTest, TheEmptyAddressIsTheRoot) {
    EXPECT_EQ(store.Value(), "/");
    Listen();
    Advance(50);
    seen.clear();
    for (const QString& empty : {QString(), QStringLiteral(""), QStringLiteral("/")}) store.Set(empty);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(store.PathNames().isEmpty());
    EXPECT_TRUE(store.ParameterNames().isEmpty());
}

TEST_F(AddressStoreTest, ReadsTheHeldAddress) {
    // With today given twice, Parameter returns the last value, 5, while ParameterNames keeps both
    // entries in their order.
    store.Set(QStringLiteral("page02?today=3&month=1&today=5"));
    EXPECT_EQ(store.PathNames(), QStringList{"page02"});
    EXPECT_EQ(store.Parameter(QStringLiteral("today")), "5");
    EXPECT_EQ(store.ParameterNames(), (QStringList{"today", "month", "today"}));
    EXPECT_EQ(store.QueryString(), "today=3&month=1&today=5");
}

}  // namespace
