/*
 * Opens locations through one list object and checks the pointer it returns, which location is
 * current, and what the load handler sees. OpenStandort calls the handler before it returns, so
 * state that holds only during loading is recorded inside the handler and checked afterwards. The
 * frame manager factory is static and outlives a single list, so the test that sets it also clears
 * it.
 */
#include <QPointer>

#include <gtest/gtest.h>
#include <stdexcept>

#include "data/session/standorte.h"
#include "support/text.h"

namespace {

// Snapshot taken while the handler runs; Loading() is false again once OpenStandort has returned,
// so it cannot be checked later.
struct Event {
    int standortId;
    bool loading;
    bool current;
};
} // namespace

TEST(Standorte, OpeningFiresEveryTimeAndKeepsOneObjectPerId)
{
    TZorvDevStandorte standorte;
    EXPECT_EQ(standorte.objectName(), S("ZorvDevStandorte"));
    EXPECT_EQ(standorte.Current(), nullptr);
    EXPECT_FALSE(standorte.IsLoginStandortCurrent());

    std::vector<Event> events;
    standorte.OnLoadStandort = [&](TZorvDevStandorte* sender, TZorvDevStandort* standort, bool& allowChange) {
        EXPECT_EQ(sender, &standorte);
        EXPECT_TRUE(allowChange);
        events.push_back({standort->StandortID(), sender->Loading(), sender->Current() == standort});
    };

    TZorvDevStandort* mitte = standorte.OpenStandort(1, S("Mitte"), true);
    EXPECT_TRUE(standorte.IsLoginStandortCurrent());
    TZorvDevStandort* nord = standorte.OpenStandort(2, S("Nord"), true);
    EXPECT_FALSE(standorte.IsLoginStandortCurrent());
    EXPECT_EQ(standorte.CurrentStandortID(), 2);
    // Back to the first one: the same object, its name kept, the event fires again.
    EXPECT_EQ(standorte.OpenStandort(1, S("anders"), true), mitte);
    EXPECT_EQ(mitte->StandortName(), S("Mitte"));
    EXPECT_TRUE(standorte.IsLoginStandortCurrent());
    // Without the flag the current one stays.
    EXPECT_EQ(standorte.OpenStandort(2, S("Nord"), false), nord);
    EXPECT_EQ(standorte.Current(), mitte);
    EXPECT_FALSE(standorte.Loading());

    // Stops the test here on a wrong count, since events[0] and events[3] are read below.
    ASSERT_EQ(events.size(), 4u);
    const int ids[] = {1, 2, 1, 2};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].standortId, ids[i]);
        EXPECT_TRUE(events[i].loading);
    }
    // Opened with the flag, location 1 was already current when its handler ran; the fourth call,
    // without it, ran while location 1 stayed current.
    EXPECT_TRUE(events[0].current);
    EXPECT_FALSE(events[3].current);
    EXPECT_EQ(standorte.Standorte(), (std::vector<TZorvDevStandort*>{mitte, nord}));
}

TEST(Standorte, LoadingIsClearedWhenTheHandlerFails)
{
    TZorvDevStandorte standorte;
    // The exception leaves through OpenStandort, so the loading flag must be reset on that path
    // too.
    standorte.OnLoadStandort = [](TZorvDevStandorte*, TZorvDevStandort*, bool&) {
        throw std::runtime_error("Handler");
    };
    EXPECT_THROW(standorte.OpenStandort(3, S("Süd"), true), std::runtime_error);
    EXPECT_FALSE(standorte.Loading());
    ASSERT_NE(standorte.Current(), nullptr);
    EXPECT_EQ(standorte.Current()->StandortID(), 3); // already current when the handler ran
}

TEST(Standorte, EachLocationOwnsTheFrameManagerOfTheFactory)
{
    // Declared outside the block to outlive the list; a QPointer turns null when its object is
    // destroyed.
    QPointer<QObject> managerOfNord;
    {
        TZorvDevStandorte standorte;
        TZorvDevStandort* ohne = standorte.OpenStandort(1, S("Mitte"), true);
        EXPECT_EQ(ohne->FrameManager(), nullptr);

        int made = 0;
        // The lambda holds a reference to the local made, so it must be removed before the block
        // ends.
        TZorvDevStandort::setFrameManagerFactory([&](TZorvDevStandort& standort) {
            ++made;
            auto manager = std::make_unique<QObject>();
            manager->setObjectName(S("FrameManager_") + QString::number(standort.StandortID()));
            return manager;
        });
        TZorvDevStandort* nord = standorte.OpenStandort(2, S("Nord"), true);
        // Reopening finds the existing location, so the factory is not asked again and made stays
        // 1.
        standorte.OpenStandort(2, S("Nord"), true);
        EXPECT_EQ(made, 1);
        ASSERT_NE(nord->FrameManager(), nullptr);
        EXPECT_EQ(nord->FrameManager()->objectName(), S("FrameManager_2"));
        managerOfNord = nord->FrameManager();
        TZorvDevStandort::setFrameManagerFactory(nullptr);
    }
    EXPECT_TRUE(managerOfNord.isNull());
}
