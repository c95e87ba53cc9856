/*
 * Builds the process-wide services from the game's real template files and checks that they work
 * together. One call creates the component tree, after which the services are reached through
 * their static instances, survive scene loads and write their files to the data folder. The last
 * test follows a whole session from platform code to paid reward. Because the templates come from
 * the source tree, an edit to them can fail these tests without any code change.
 */
#include "services/ProcessServices.h"

#include "ServicesTest.h"
#include "core/CoreTypes.h"
#include "core/PlayerDataController.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"
#include "services/AdmobAds.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsScript.h"
#include "services/PromoDataController.h"
#include "services/ServicesTypes.h"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>

namespace {

using tw::SceneObject;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, not an error.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts line ends, so a last line without one is not included and a missing file counts as 0.
int lineCount(const std::filesystem::path& file) {
    const std::string text = readText(file);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The game's own services template, in a scene folder of two plain scenes.
class ProcessServicesTest : public twtest::ServicesTest {
protected:
    // Registers the types before any template or scene naming them is used, then copies the two
    // templates into the harness and adds two scenes without service objects of their own.
    ProcessServicesTest() {
        tw::ui::registerUiTypes();
        tw::registerCoreTypes();
        tw::registerServicesTypes();
        const std::filesystem::path templates =
            std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "scenes" / "templates";
        for (const char* name : {"ProcessServices", "PlayerDataController"}) {
            h.writeTemplate(name, readText(templates / (std::string(name) + ".json")));
        }
        h.writeScene("UIScene", R"({"objects": [{"name": "Menu"}]})");
        h.writeScene("DodoDerudi_Env_Final", R"({"objects": [{"name": "Level"}]})");
    }
};

TEST_F(ProcessServicesTest, MakesEveryProcessWideComponentOnceUnderOneKeptRoot) {
    SceneObject* services = tw::createProcessServices(h.engine());
    // The log is printed on failure, since a null result by itself does not say what went wrong
    // while creating the services.
    ASSERT_NE(services, nullptr) << testing::PrintToString(logTexts());
    EXPECT_TRUE(services->survivesLoads());
    // Compares addresses, so a service has to sit under this very root and not under another of
    // the same kind. A missing service gives false and does not crash the test.
    const auto under = [services](const tw::Component* c) {
        return c != nullptr && &c->object().transform().root() == &services->transform();
    };
    EXPECT_TRUE(under(tw::PlayerDataController::Instance.get()));
    EXPECT_TRUE(under(tw::AdEmpty::Instance.get()));
    EXPECT_TRUE(under(tw::AnalyticsScript::instance.get()));
    EXPECT_TRUE(under(tw::PromoDataController::Instance.get()));
    EXPECT_TRUE(under(tw::AdsManager::instance.get()));
    EXPECT_TRUE(under(tw::AdmobAds::instance.get()));

    // Both files have to exist without a frame having run, so they are written while the services
    // are being created.
    EXPECT_TRUE(std::filesystem::exists(h.dataFolder() / "GameState.Gd"));
    EXPECT_TRUE(std::filesystem::exists(h.dataFolder() / "Promodata.Gd"));
    const auto& promos = *tw::PromoDataController::Instance->playerData.PromoListList;
    ASSERT_EQ(promos.size(), 3u);
    for (std::size_t i = 0; i < promos.size(); ++i) {
        // Ids start at 1 while positions start at 0: the entry at position 0 has Id 1 and the
        // last, at position 2, has Id 3.
        EXPECT_EQ(promos.entry(i)->Id, static_cast<int>(i) + 1);
        EXPECT_FALSE(promos.entry(i)->isPromoClicked);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(promos.entry(i)->gameLink->rfind("https://", 0), 0u);
    }
}

TEST_F(ProcessServicesTest, TheBridgeFindsItsCanvasAndDialogs) {
    tw::createProcessServices(h.engine());
    tw::AdEmpty& bridge = *tw::AdEmpty::Instance;
    ASSERT_NE(bridge.m_Canvas(), nullptr);
    EXPECT_EQ(bridge.m_Canvas()->tag(), "CustomCanvas");
    ASSERT_NE(bridge.LoopDialog(), nullptr);
    ASSERT_NE(bridge.RewardDialog(), nullptr);
    ASSERT_NE(bridge.DialogText(), nullptr);
    // Both dialogs start hidden and need children with these exact names, each carrying a button.
    for (SceneObject* dialog : {bridge.LoopDialog(), bridge.RewardDialog()}) {
        EXPECT_FALSE(dialog->activeSelf());
        for (const char* button : {"Button_No", "Button_Yes"}) {
            tw::Transform* found = dialog->transform().find(button);
            ASSERT_NE(found, nullptr) << button;
            EXPECT_NE(found->object().getComponent<tw::ui::Button>(), nullptr) << button;
        }
    }
}

// The kept tree must pass through the scene change without being lost or doubled. The old scene's
// Menu has to be gone, which proves that the change really happened.
TEST_F(ProcessServicesTest, SurviveSceneLoadsWhileTheScenesCarryNoCopies) {
    ASSERT_NE(tw::createProcessServices(h.engine()), nullptr);
    ASSERT_TRUE(h.loadScene("UIScene"));
    h.step();
    h->scenes().load("DodoDerudi_Env_Final");
    h.step(2);
    EXPECT_NE(h.find("ProcessServices/AdEmpty"), nullptr);
    EXPECT_NE(h.find("Level"), nullptr);
    EXPECT_EQ(h.find("Menu"), nullptr);
    EXPECT_EQ(h->findObjectsOfType<tw::AdEmpty>().size(), 1u);
    EXPECT_EQ(h->findObjectsOfType<tw::PromoDataController>().size(), 1u);
    EXPECT_NE(tw::AnalyticsScript::instance.get(), nullptr);
}

TEST_F(ProcessServicesTest, AHeadlessSessionLeavesWhatHappenedInTheDataFolder) {
    tw::DesktopHostSettings settings;
    // Set before the services are created, so the code is ready when the bridge starts. It arrives
    // as "1", which selects MI after the first frame.
    settings.platformCode = "1";
    host.configure(settings);
    tw::createProcessServices(h.engine());
    ASSERT_TRUE(h.loadScene("DodoDerudi_Env_Final"));
    h.step();
    EXPECT_EQ(tw::AdEmpty::CurrentPlateform(), tw::AdEmpty::platformName::MI);

    int paid = 0;
    tw::AdEmpty::Instance->ShowRewardPanel("", [&paid] { ++paid; });
    tw::AnalyticsScript::send(tw::analytics::level_start(3));
    // The reply is not immediate. Running on for 1.5 seconds gives the host time to answer the
    // video request, and that answer pays the reward.
    h.runFor(1.5);
    EXPECT_EQ(paid, 1);

    // ChangePlatform, the video request and its reply.
    EXPECT_EQ(lineCount(h.dataFolder() / "host.ndjson"), 3);
    EXPECT_EQ(lineCount(h.dataFolder() / "analytics.ndjson"), 1);
    // The level number is written as quoted text, because event parameters are strings.
    EXPECT_NE(readText(h.dataFolder() / "analytics.ndjson").find(R"("level_index":"3")"),
              std::string::npos);
}

} // namespace
