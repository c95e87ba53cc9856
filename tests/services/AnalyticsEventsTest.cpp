/*
 * Fixes the names and parameters of the analytics events and follows them into the engine's event
 * list. Builder functions turn a game action into a name with text parameters, and the sender
 * passes that on unchanged. The static send goes through the current sender instance and drops the
 * event when there is none.
 */
#include "services/AnalyticsEvents.h"

#include "ServicesTest.h"
#include "services/AnalyticsScript.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using tw::AnalyticsParams;
using tw::GameEvent;
namespace events = tw::analytics;

// Pairs a built event with the name and parameters it must have. The event is built when the table
// is set up, before any test body runs.
struct CatalogueCase {
    GameEvent event;
    const char* name;
    AnalyticsParams params;
};

void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class Catalogue : public testing::TestWithParam<CatalogueCase> {};

// Compares letter for letter, so changing the spelling of a name or key in a builder fails here.
TEST_P(Catalogue, SpellsNamesAndKeysAsTheReportsExpect) {
    EXPECT_EQ(GetParam().event.name, GetParam().name);
    EXPECT_EQ(GetParam().event.params, GetParam().params);
}

// The controller rows dereference an optional result, which is valid only for the modes 0 to 2
// used here.
INSTANTIATE_TEST_SUITE_P(
    Analytics, Catalogue,
    testing::Values(
        CatalogueCase{events::MainMenuPlay(), "MainMenuPlay", {}},
        CatalogueCase{events::VehicleMenuPlay(), "VehicleMenuPlay", {}},
        CatalogueCase{events::FB(), "FB", {}},
        CatalogueCase{events::Leaderboard(), "Leaderboard", {}},
        CatalogueCase{events::FreeGold(), "FreeGold", {{"position", "MainMenu"}}},
        CatalogueCase{events::PromoClicked(), "PromoClicked", {}},
        CatalogueCase{events::ShowRewardedAdd(), "ShowRewardedAdd", {{"Positon", "Garage"}}},
        CatalogueCase{events::Unlock(3), "Unlock", {{"CarId", "3"}}},
        CatalogueCase{events::Upgrade(40), "Upgrade", {{"CarId", "40"}}},
        CatalogueCase{events::SelectMode(0), "SelectMode", {{"GameMode", "0"}}},
        CatalogueCase{events::SelectEnviroment(2), "SelectEnviroment", {{"Enviroment", "2"}}},
        CatalogueCase{events::UnlockEnviroment(3), "UnlockEnviroment", {{"Enviroment", "3"}}},
        CatalogueCase{events::level_start(12), "level_start", {{"level_index", "12"}}},
        CatalogueCase{events::level_complete(1), "level_complete", {{"level_index", "1"}}},
        CatalogueCase{events::level_fail(15), "level_fail", {{"level_index", "15"}}},
        CatalogueCase{events::GameOverExit(), "GameOverExit", {}},
        CatalogueCase{events::PauseResume(), "PauseResume", {}},
        CatalogueCase{events::PauseExit(), "PauseExit", {}},
        CatalogueCase{events::PauseRetry(), "PauseRetry", {}},
        CatalogueCase{
            *events::ChangeController(0), "ChangeController", {{"ControllerType", "Buttons"}}},
        CatalogueCase{
            *events::ChangeController(1), "ChangeController", {{"ControllerType", "Tilt"}}},
        CatalogueCase{
            *events::ChangeController(2), "ChangeController", {{"ControllerType", "Steering"}}}));

// Checks the values just outside the accepted range on both sides. They give no event at all, not
// one with an empty or default type.
TEST(Catalogue, OtherSteeringModesSendNothing) {
    EXPECT_FALSE(events::ChangeController(3));
    EXPECT_FALSE(events::ChangeController(-1));
}

// 1000 must come out as "1000" with no digit grouping, and a negative number keeps its sign.
TEST(Catalogue, NumbersAreWrittenAsPlainDecimalText) {
    EXPECT_THAT(events::level_start(1000).params, ElementsAre(Pair("level_index", "1000")));
    EXPECT_THAT(events::Unlock(-2).params, ElementsAre(Pair("CarId", "-2")));
}

class AnalyticsScriptTest : public twtest::ServicesTest {
protected:
    // Reads the list kept by the engine and not by the sender, so an event counts only once it has
    // been passed on.
    const std::vector<tw::AnalyticsEvent>& sent() { return h->part<tw::Analytics>().events(); }
};

// Uses one direct call and one static send. An empty name is passed through, and "b" stays before
// "a", so the parameters keep the caller's order and are not sorted by key.
TEST_F(AnalyticsScriptTest, PassesEventsToTheEngineUnchanged) {
    tw::AnalyticsScript& sender = h.add<tw::AnalyticsScript>("AnalyticsScript");
    EXPECT_EQ(tw::AnalyticsScript::instance.get(), &sender);
    sender.AddAnalyticsEvent("", {{"b", "2"}, {"a", "1"}});
    tw::AnalyticsScript::send(events::level_start(12));

    // Stops the test before the indexed reads below if an event is missing.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].name, "");
    EXPECT_THAT(sent()[0].params, ElementsAre(Pair("b", "2"), Pair("a", "1")));
    EXPECT_EQ(sent()[1].name, "level_start");
    EXPECT_THAT(sent()[1].params, ElementsAre(Pair("level_index", "12")));
}

// No sender is created, so the static call finds no instance and has to return without recording
// anything.
TEST_F(AnalyticsScriptTest, WithoutASenderEventsAreSkipped) {
    tw::AnalyticsScript::send(events::FB());
    EXPECT_THAT(sent(), IsEmpty());
}

// The sender is created in one scene and used after another has replaced it. It has to be kept
// across the load, or the instance would be empty and the event lost.
TEST_F(AnalyticsScriptTest, OneSenderServesEveryScene) {
    h.writeScene("UIScene", R"({"objects": []})");
    h.writeScene("DodoDerudi_Env_Final", R"({"objects": []})");
    ASSERT_TRUE(h.loadScene("UIScene"));
    h.add<tw::AnalyticsScript>("AnalyticsScript");
    h.step();
    h->scenes().load("DodoDerudi_Env_Final");
    h.step();
    ASSERT_NE(tw::AnalyticsScript::instance.get(), nullptr);
    tw::AnalyticsScript::send(events::PauseRetry());
    EXPECT_EQ(sent().size(), 1u);
}

} // namespace
