/*
 * Checks the garage and orbit-camera rules as plain function calls, with no scene, engine or saved
 * file behind them. Small builders make a vehicle or a whole player record in a chosen state; the
 * tests pass it to the rule and compare the result, the balance and the changed record. Money is
 * handed over by reference, so a refusal is checked by its return value and by the balance staying
 * as it was. Table tests put the row's inputs in a trace, because a failure inside the loop would
 * otherwise not say which row it came from.
 */
#include "menus/GarageRules.h"

#include "core/PlayerDataSerializeable.h"
#include "menus/OrbitCameraMenu.h"

#include <gtest/gtest.h>
#include <limits>

namespace tw::menus {
namespace {

// Upper end of the gold range, for the cases where 32-bit arithmetic would run over.
constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// Vehicles are numbered from 1 to count, not from 0, so stepping on from count gives 1 and
// stepping back from 1 gives count.
struct WrapCase {
    int count;
    int current;
    int next;
    int previous;
};

TEST(GarageBrowsing, WrapsBothWaysOverTheVehicleCount) {
    const WrapCase cases[] = {
        {5, 1, 2, 5},
        {5, 3, 4, 2},
        {5, 5, 1, 4},
        {7, 7, 1, 6},
        {7, 1, 2, 7},
        {7, 5, 6, 4},
        // A damaged save's number is brought into range before the step.
        {5, 9, 1, 4},
        {5, 0, 2, 5},
        {5, -3, 2, 5},
        // A garage without models stays on vehicle 1.
        {0, 1, 1, 1},
    };
    // Both directions run on the same row. For 9 of 5 the number first becomes 5, so next wraps to
    // 1 and previous is 4; for -3 of 5 it becomes 1, giving 2 and 5.
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.count);
        EXPECT_EQ(nextVehicle(c.current, c.count), c.next);
        EXPECT_EQ(previousVehicle(c.current, c.count), c.previous);
    }
}

// Sets just the two flags that decide the buttons; the other fields keep their defaults.
PlayerCar car(bool locked, bool full) {
    PlayerCar c;
    c.isLocked = locked;
    c.isFullyUpgraded = full;
    return c;
}

TEST(GarageButtonsTest, FollowTheVehiclesState) {
    // Members left out of a designated initialiser take their defaults, so the comparison also
    // fails when a button that is not named here is switched on.
    EXPECT_EQ(garageButtons(car(true, false)), (GarageButtons{.buy = true, .lock = true}));
    EXPECT_EQ(garageButtons(car(false, false)), (GarageButtons{.upgrade = true}));
    EXPECT_EQ(garageButtons(car(false, true)), (GarageButtons{.fullyUpgraded = true}));
    // A file may say locked and fully upgraded: it still has to be bought first.
    EXPECT_EQ(garageButtons(car(true, true)), (GarageButtons{.buy = true, .lock = true}));
}

TEST(GarageUpgrade, EachStatGainsATenthIn32BitFloatArithmetic) {
    // EXPECT_EQ on floats is exact on purpose here: the result must match to the last bit, not
    // just closely.
    EXPECT_EQ(upgradedStat(100.0f), 110.0f);
    EXPECT_EQ(upgradedStat(110.0f), 121.0f);
    // Multiplication, then division, then the sum, each rounded to float: not s × 1.1f.
    EXPECT_EQ(upgradedStat(1.37f), 1.50699997f);
    // Guards the order of operations: shortening the rule to one multiplication would give a
    // different float and shift the stats players have saved.
    EXPECT_NE(upgradedStat(1.37f), 1.37f * 1.1f);
    // Rounding carries over from one upgrade to the next: 90, 99, 108.9, 119.79, 131.769 and then
    // about 144.9459, the value a fully upgraded vehicle ends on.
    float speed = 90.0f;
    for (int i = 0; i < 5; ++i) {
        speed = upgradedStat(speed);
    }
    EXPECT_EQ(speed, 144.945892f);
}

struct FillCase {
    float stat;
    float max;
    int entry;
    float fill;
};

// With 110 of 220, entry 1 shows 110 / 220 = 0.5, and entries 0 and 2 show the stat after one more
// upgrade, 121 / 220 = 0.55. Fills stay within 0 and 1: 50 of 50 would go to 1.1 on the next
// upgrade but shows 1, while a negative stat or NaN shows an empty bar.
TEST(GarageBars, EntryOneShowsTheStatTheOthersTheNextUpgrade) {
    const FillCase cases[] = {
        {110.0f, 220.0f, 1, 0.5f},
        {110.0f, 220.0f, 0, 0.55f},
        {110.0f, 220.0f, 2, 0.55f},
        {50.0f, 50.0f, 1, 1.0f},
        {50.0f, 50.0f, 0, 1.0f},
        {300.0f, 220.0f, 1, 1.0f},
        {0.0f, 100.0f, 0, 0.0f},
        {-5.0f, 100.0f, 1, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 100.0f, 1, 0.0f},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stat << " / " << c.max << " entry " << c.entry);
        EXPECT_FLOAT_EQ(barFill(c.stat, c.max, c.entry), c.fill);
    }
}

// A locked vehicle at the given price, ready for buyVehicle.
PlayerCar forSale(std::int32_t price) {
    PlayerCar c;
    c.ID = 2;
    c.UnlockPrice = price;
    c.isLocked = true;
    return c;
}

// A price equal to the balance is enough, leaving 0; one gold less than the price is refused, with
// the lock and the balance untouched.
TEST(GaragePurchase, SpendsTheGoldOnceAndOnlyWhenItSuffices) {
    PlayerCar pickUp = forSale(400);
    std::int32_t gold = 400;
    EXPECT_TRUE(buyVehicle(pickUp, gold));
    EXPECT_EQ(gold, 0);
    EXPECT_FALSE(pickUp.isLocked);
    // A second press of the confirm button: already bought, nothing spent.
    gold = 1000;
    EXPECT_FALSE(buyVehicle(pickUp, gold));
    EXPECT_EQ(gold, 1000);

    PlayerCar tank = forSale(2000);
    gold = 1999;
    EXPECT_FALSE(buyVehicle(tank, gold));
    EXPECT_EQ(gold, 1999);
    EXPECT_TRUE(tank.isLocked);
}

// Taking away -10 adds 10, and kMost - 5 + 10 does not fit in 32 bits. The purchase still goes
// through, but the balance stops at kMost instead of turning negative.
TEST(GaragePurchase, ADamagedNegativePriceCannotWrapTheGoldRound) {
    PlayerCar odd = forSale(-10);
    std::int32_t gold = kMost - 5;
    EXPECT_TRUE(buyVehicle(odd, gold));
    EXPECT_EQ(gold, kMost);
}

// An unlocked vehicle with one value in all four stats, so that a stat the upgrade missed would
// stand out against the others.
PlayerCar owned(std::int32_t level, float stat = 100.0f) {
    PlayerCar c;
    c.ID = 2;
    c.UpgradePrice = 300;
    c.UpgradeLevel = level;
    c.Speed = c.Acceleration = c.Control = c.N2O = stat;
    return c;
}

TEST(GarageUpgrade, EveryUpgradeCostsTheSameAndTheFifthCompletesTheVehicle) {
    PlayerCar pickUp = owned(0);
    std::int32_t cash = 1600;
    for (int i = 1; i <= 5; ++i) {
        // ASSERT rather than EXPECT: once an upgrade is refused, the level and cash expected in
        // later rounds make no sense.
        ASSERT_TRUE(upgradeVehicle(pickUp, cash)) << "upgrade " << i;
        EXPECT_EQ(cash, 1600 - 300 * i);
        EXPECT_EQ(pickUp.UpgradeLevel, i);
        EXPECT_EQ(pickUp.UpgradePrice, 300);
        EXPECT_EQ(pickUp.isFullyUpgraded, i == 5);
    }
    // Five compounded tenths on 100: 110, 121, 133.1, 146.41, 161.051. The cash goes from 1600 to
    // 100 in the same five steps, as the price does not rise with the level.
    EXPECT_EQ(pickUp.Speed, 161.05101f);
    EXPECT_EQ(pickUp.N2O, pickUp.Speed);
    // A sixth press changes nothing, with cash to spare.
    const PlayerCar full = pickUp;
    EXPECT_FALSE(upgradeVehicle(pickUp, cash));
    EXPECT_EQ(cash, 100);
    // Compares the whole vehicle, so a refused upgrade may not touch the stats, price or flags
    // either.
    EXPECT_EQ(pickUp, full);
}

// The vehicle starts at level 4 without the flag set; reaching level 5 is what sets it, and the
// buttons follow from the flag. Cash equal to the price is enough.
TEST(GarageUpgrade, LevelFourBecomesFullyUpgradedWithTheNextUpgrade) {
    PlayerCar c = owned(4);
    std::int32_t cash = 300;
    EXPECT_TRUE(upgradeVehicle(c, cash));
    EXPECT_EQ(c.UpgradeLevel, 5);
    EXPECT_TRUE(c.isFullyUpgraded);
    EXPECT_EQ(cash, 0);
    EXPECT_EQ(garageButtons(c), (GarageButtons{.fullyUpgraded = true}));
}

TEST(GarageUpgrade, RefusesWithoutEnoughCashOrOnALockedVehicle) {
    PlayerCar c = owned(1);
    std::int32_t cash = 299;
    EXPECT_FALSE(upgradeVehicle(c, cash));
    EXPECT_EQ(cash, 299);
    // A freshly built vehicle is the expected value, which shows that the refusal left no
    // half-applied change.
    EXPECT_EQ(c, owned(1));
    PlayerCar locked = owned(0);
    locked.isLocked = true;
    cash = 5000;
    // The cash would pay for many upgrades, so the lock alone is the reason for this refusal.
    EXPECT_FALSE(upgradeVehicle(locked, cash));
    EXPECT_EQ(cash, 5000);
}

TEST(GarageShortfall, IsThePriceLessTheBalanceWithoutOverflow) {
    EXPECT_EQ(shortfall(3000, 1200), 1800);
    EXPECT_EQ(shortfall(1200, 3000), -1800);
    // The largest gap between two 32-bit values, 2147483647 + 2147483648 = 4294967295, needs a
    // 64-bit result; a balance above the price gives a negative shortfall.
    EXPECT_EQ(shortfall(kMost, std::numeric_limits<std::int32_t>::min()), 4294967295LL);
}

// Five vehicles, of which 1 and 2 are unlocked and 3 to 5 locked. CarsList has to be emplaced
// before vehicles can be added through it.
PlayerDataSerializeable garage(int selected, int lastUnlocked) {
    PlayerDataSerializeable record;
    record.CarsList.emplace();
    for (int id = 1; id <= 5; ++id) {
        PlayerCar c;
        c.ID = id;
        c.isLocked = id > 2;
        record.CarsList->add(c);
    }
    record.CurrentSelectedVehicle = selected;
    record.LastUnlockedVehicle = lastUnlocked;
    return record;
}

// One run of opening the garage and then showing the vehicle it settled on.
struct LastUnlockedCase {
    int selected;
    int lastUnlocked;
    int opensOn;       // the selection once the garage opens
    int lastAfterShow; // LastUnlockedVehicle once it is shown
};

TEST(OffRoadGarageRules, KeepsTheLastUnlockedVehicleShown) {
    const LastUnlockedCase cases[] = {
        {2, 1, 2, 2},               // unlocked: shown, and becomes the last unlocked
        {1, 2, 1, 1}, {4, 2, 2, 2}, // locked: the garage falls back to the last unlocked
        {5, 1, 1, 1}, {9, 2, 9, 2}, // no such vehicle: left as it is
    };
    for (const LastUnlockedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected);
        PlayerDataSerializeable record = garage(c.selected, c.lastUnlocked);
        // Opening has to come before noting, since noteShownVehicle looks at the selection that
        // opening may have changed. With 4 selected and 2 last unlocked, opening moves the
        // selection to 2, and noting it then keeps 2.
        openOnUnlockedVehicle(record);
        EXPECT_EQ(record.CurrentSelectedVehicle, c.opensOn);
        noteShownVehicle(record);
        EXPECT_EQ(record.LastUnlockedVehicle, c.lastAfterShow);
    }
}

// Skips the opening step, as when a player browses on to a locked vehicle: the selection may rest
// on 4 while 2 stays the one to fall back to.
TEST(OffRoadGarageRules, ShowingALockedVehicleLeavesTheLastUnlockedOne) {
    PlayerDataSerializeable record = garage(4, 2);
    noteShownVehicle(record);
    EXPECT_EQ(record.LastUnlockedVehicle, 2);
    EXPECT_EQ(record.CurrentSelectedVehicle, 4);
}

// At most one turn of 360 is added or taken off before the limits apply. -370 becomes -10 and 400
// becomes 40, but -750 becomes -390, still below the minimum, and ends at -360.
TEST(OrbitRules, ClampAngleTakesOneTurnOffThenClamps) {
    struct Case {
        float angle, min, max, result;
    };
    const Case cases[] = {
        {30.0f, -20.0f, 80.0f, 30.0f},    {95.0f, -20.0f, 80.0f, 80.0f},
        {-45.0f, -20.0f, 80.0f, -20.0f},  {-370.0f, -360.0f, 360.0f, -10.0f},
        {400.0f, -360.0f, 360.0f, 40.0f}, {-750.0f, -360.0f, 360.0f, -360.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(OrbitCameraMenu::ClampAngle(c.angle, c.min, c.max), c.result);
    }
}

// The velocity is multiplied by 1 minus the factor: 2 × 0.96 = 1.92. A factor of 3 would give -4
// and turn the camera backwards, so factors above 1 count as 1 and stop it.
TEST(OrbitRules, DampingStopsAtAFactorOfOne) {
    EXPECT_FLOAT_EQ(dampedVelocity(2.0f, 0.04f), 1.92f);
    EXPECT_FLOAT_EQ(dampedVelocity(-2.0f, 0.5f), -1.0f);
    EXPECT_EQ(dampedVelocity(2.0f, 1.0f), 0.0f);
    EXPECT_EQ(dampedVelocity(2.0f, 3.0f), 0.0f);
    EXPECT_EQ(dampedVelocity(2.0f, 0.0f), 2.0f);
}

// A scroll amount counts five times: 1.5 - 0.1 × 5 = 1.0 is the near limit, and -1.0 would lead to
// 6.5 but stops at 3.0.
TEST(OrbitRules, ScrollingForwardBringsTheCameraNearerWithinItsLimits) {
    EXPECT_FLOAT_EQ(zoomedDistance(1.5f, 0.1f, 1.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(zoomedDistance(1.5f, 0.05f, 1.0f, 3.0f), 1.25f);
    EXPECT_FLOAT_EQ(zoomedDistance(1.5f, -0.2f, 1.0f, 3.0f), 2.5f);
    EXPECT_FLOAT_EQ(zoomedDistance(1.5f, -1.0f, 1.0f, 3.0f), 3.0f);
}

// The arguments after the state are the toggle key pressed, Shift pressed, Shift released, the
// normal speed and the fast speed. rkeyActive remembers that the toggle started the turn, which is
// how the release of Shift tells whether to stop or to drop back to normal speed.
TEST(OrbitRules, ShiftTurnsFastAndOnlyTheToggleKeySurvivesItsRelease) {
    const AutoRotation idle{};
    // Shift alone: fast while held, stopped when released.
    AutoRotation s = orbitKeys(idle, false, true, false, 1.0f, 5.0f);
    EXPECT_EQ(s, (AutoRotation{.on = true, .faster = true, .speed = 5.0f}));
    s = orbitKeys(s, false, false, true, 1.0f, 5.0f);
    EXPECT_EQ(s, (AutoRotation{.speed = 1.0f}));
    // "r", then Shift, then Shift released: the normal turn goes on.
    s = orbitKeys(idle, true, false, false, 1.0f, 5.0f);
    EXPECT_EQ(s, (AutoRotation{.on = true, .rkeyActive = true, .speed = 1.0f}));
    s = orbitKeys(s, false, true, false, 1.0f, 5.0f);
    EXPECT_EQ(s.speed, 5.0f);
    s = orbitKeys(s, false, false, true, 1.0f, 5.0f);
    EXPECT_EQ(s, (AutoRotation{.on = true, .rkeyActive = true, .speed = 1.0f}));
    // "r" again switches it off.
    s = orbitKeys(s, true, false, false, 1.0f, 5.0f);
    EXPECT_EQ(s, (AutoRotation{.speed = 1.0f}));
    // A release without a press changes nothing.
    EXPECT_EQ(orbitKeys(idle, false, false, true, 1.0f, 5.0f), idle);
}

} // namespace
} // namespace tw::menus
