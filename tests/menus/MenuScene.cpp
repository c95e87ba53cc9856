/*
 * Sets up the game's menu scene for a test and turns its state into plain strings and flags that
 * are easy to compare. The constructor registers the types, resets the process-wide flags, quiets
 * the host and creates the services; open() then loads the scene, and may do so again within one
 * test. Presses go through the bindings of the on-screen buttons, and the readers look at panels,
 * labels, events and host calls without changing them. The live record and the saved one are read
 * separately, so a test can tell a change in memory from one that was stored.
 */
#include "MenuScene.h"

#include "app/ButtonPress.h"
#include "app/GameTypes.h"
#include "core/MConstants.h"
#include "core/PlayerDataController.h"
#include "core/RecordCodec.h"
#include "engine/analytics/Analytics.h"
#include "engine/ui/Text.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "services/AdEmpty.h"
#include "services/AdsManager.h"
#include "services/ProcessServices.h"

#include <fstream>
#include <iterator>

namespace tw::test {

namespace {

// Builds both folders on the TARNWHEEL_SOURCE_DIR macro, so the tests find scenes and assets
// whatever directory they are started from, given an absolute path there.
HarnessOptions gameResources() {
    HarnessOptions options;
    options.sceneFolder = std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "scenes";
    options.assetFolder = std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "assets";
    return options;
}

// These are static members, which one test would otherwise hand on to the next in the same
// process. A new static that a menu test changes belongs here too.
void resetProcessState() {
    MainMenuManager::isGoToGrage = false;
    MainMenuManager::isRankUp = false;
    OutOfCashMenu::isCarBuy = false;
    AdsManager::isUnLockLevel = false;
    AdEmpty::platform = AdEmpty::platformName::VIVO;
    AdEmpty::keepLogOn = true;
    MConstants::CurrentLevelNumber = 8;
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
}

} // namespace

// Members are initialised in the order they are declared, so the harness exists before the host
// reference is taken from it. The types are registered before the services are created and before
// any scene is loaded.
MenuScene::MenuScene() : h(gameResources()) {
    app::registerGameTypes();
    resetProcessState();
    DesktopHostSettings quiet;
    quiet.reward = HostReward::None;
    host.configure(quiet);
    // ASSERT macros cannot be used in a constructor, because they return from the function. This
    // records the failure and lets construction finish.
    if (createProcessServices(h.engine()) == nullptr) {
        ADD_FAILURE() << "the process-wide services did not load";
    }
}

// Resets on the way out as well, so that tests without this fixture do not inherit the flags
// either.
MenuScene::~MenuScene() {
    resetProcessState();
    Log::setEnabled(true);
}

void MenuScene::open() {
    // A failed load leaves just this function; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(h.loadScene("UIScene"));
}

void MenuScene::press(const std::string& component, const std::string& method,
                      const std::optional<std::string>& argument) {
    EXPECT_TRUE(pressable(component, method, argument))
        << "no button on screen calls " << component << "." << method << " "
        << argument.value_or("");
}

// A true result means that the button has been pressed, so this is not a question without effect.
// It is the form to use when a missing button is the expected outcome.
bool MenuScene::pressable(const std::string& component, const std::string& method,
                          const std::optional<std::string>& argument) {
    return app::pressBound(h.engine(), component, method, argument);
}

// The record in memory. Changes made through this reference reach the file with the next save.
PlayerDataSerializeable& MenuScene::record() {
    return PlayerDataController::Instance->playerData;
}

// Decodes the file afresh on each call, so a test sees what a new start of the game would read.
// When decoding fails, the test is marked as failed and gets a default record, which lets its
// remaining checks run.
PlayerDataSerializeable MenuScene::saved() {
    std::ifstream in(PlayerDataController::Instance->filePath(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto decoded = decodePlayerData(bytes);
    EXPECT_TRUE(decoded.ok()) << "the save file does not read back";
    return decoded.ok() ? decoded.value() : PlayerDataSerializeable{};
}

// The enum's value is the index into the manager's list. No manager, an index past the end and an
// empty slot all count as not showing, as does a panel whose parent is switched off.
bool MenuScene::showing(MenuNames menu) const {
    const MainMenuManager* manager = MainMenuManager::Instance.get();
    const auto index = static_cast<std::size_t>(menu);
    return manager != nullptr && index < manager->menusList.size() && manager->menusList[index] &&
           manager->menusList[index]->activeInHierarchy();
}

bool MenuScene::showing(SubMenuNames popUp) const {
    const MainMenuManager* manager = MainMenuManager::Instance.get();
    const auto index = static_cast<std::size_t>(popUp);
    return manager != nullptr && index < manager->subMenusList.size() &&
           manager->subMenusList[index] && manager->subMenusList[index]->activeInHierarchy();
}

// Menus come before pop-ups, each group in the order of its enum and not in the order of opening.
// Expected lists in the tests have to follow that order.
std::vector<std::string> MenuScene::onScreen() const {
    std::vector<std::string> names;
    for (const auto& entry : enumNames(MenuNames{})) {
        if (showing(entry.value)) {
            names.emplace_back(entry.name);
        }
    }
    for (const auto& entry : enumNames(SubMenuNames{})) {
        if (showing(entry.value)) {
            names.emplace_back(entry.name);
        }
    }
    return names;
}

// Builds lines such as "FreeGold position=MainMenu". The list is not cleared by reading, so it
// grows over a test.
std::vector<std::string> MenuScene::events() {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : h->part<Analytics>().events()) {
        std::string line = event.name;
        for (const auto& [key, value] : event.params) {
            line += " " + key + "=" + value;
        }
        names.push_back(line);
    }
    return names;
}

// Keeps repeated calls, so that they can be counted, and drops the arguments.
std::vector<std::string> MenuScene::hostCalls() const {
    std::vector<std::string> methods;
    for (const HostCall& call : host.calls()) {
        methods.push_back(call.method);
    }
    return methods;
}

// A path that finds no object reads as inactive, the same as an object that is hidden.
bool MenuScene::active(const std::string& path) const {
    const SceneObject* object = h.find(path);
    return object != nullptr && object->activeInHierarchy();
}

std::string MenuScene::text(const std::string& path) const {
    const ui::Text* label = h.component<ui::Text>(path);
    // The path in the fallback text makes a failed comparison say which label was not found.
    return label != nullptr ? label->text : "(no text at " + path + ")";
}

} // namespace tw::test
