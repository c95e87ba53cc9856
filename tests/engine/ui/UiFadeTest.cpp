/*
 * Plays colour animations on two HUD widgets and checks both the component colours and the alpha
 * that reaches the draw list. The scene joins an overlay taken from the documentation page with a
 * banner defined here, and the fixture loads it anew for each test. Activating the overlay's
 * object starts its fade, after which the harness advances time in fixed frames. Hiding and
 * showing it again, from the test or from a component's update, has to restart the fade from the
 * beginning.
 */
#include "engine/harness/Harness.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using tw::Color;
using tw::Harness;
using tw::SceneObject;
using namespace tw::ui;

// The overlay example of the UI fade page, so the page cannot drift from what works.
std::string documentedOverlay() {
    std::ifstream file(TARNWHEEL_SOURCE_DIR "/engine/ui/UI_FADES.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const std::string open = "```json\n";
    const auto begin = page.find(open);
    // The search starts behind the opening fence, whose own backticks would otherwise match as the
    // closing one.
    const auto end = page.find("```", begin + open.size());
    // An unreadable page or a missing fence both end here. The empty result is what SetUp checks
    // for before it builds the scene.
    if (begin == std::string::npos || end == std::string::npos) {
        return {};
    }
    return page.substr(begin + open.size(), end - begin - open.size());
}

// A banner whose text turns from white to clear red over two seconds.
constexpr const char* kBanner = R"(
  {"name": "Banner", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [600, 100], "anchoredPosition": [40, 40]}},
    {"type": "Text", "fields": {"text": "超时了！", "fontSize": 48, "color": [1, 1, 1, 1]}},
    {"type": "Animator", "fields": {"controller": {
      "clips": {"out": {"tracks": [{"property": "colour",
                                    "keys": [[0, [1, 1, 1, 1]], [2, [1, 0, 0, 0]]]}]}},
      "states": {"out": {"clip": "out"}}}}}]})";

// The page's example is pasted in as the first child of HUD, with a comma after it, so it has to
// be exactly one complete JSON object.
std::string hudScene() {
    return std::string(R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}],
                           "children": [)") +
           documentedOverlay() + "," + kBanner + "]}]}";
}

// What the draw list holds for one widget, told apart by its red channel (the overlay is
// black, the banner's text keeps full red).
struct Drawn {
    std::size_t vertices = 0;
    // The limits start at opposite ends, so the first matching vertex sets both. Without a match
    // they remain 255 and 0.
    int minAlpha = 255;
    int maxAlpha = 0;
};

Drawn drawnWithRed(const UiDrawList& list, std::uint8_t red) {
    Drawn d;
    for (const UiVertex& v : list.vertices) {
        if (v.r == red) {
            ++d.vertices;
            d.minAlpha = std::min<int>(d.minAlpha, v.a);
            d.maxAlpha = std::max<int>(d.maxAlpha, v.a);
        }
    }
    return d;
}

class UiFade : public testing::Test {
protected:
    // Scene files name component types as strings, so both sets of types are registered before the
    // first scene is loaded.
    static void SetUpTestSuite() {
        registerUiTypes();
        tw::render::registerRenderTypes();
    }
    void SetUp() override {
        // Checked first, so a page without its example is reported as that and not as a scene that
        // fails to load.
        ASSERT_FALSE(documentedOverlay().empty()) << "UI_FADES.md lost its example";
        h.writeScene("Hud", hudScene());
        ASSERT_TRUE(h.loadScene("Hud")) << (h.log().empty() ? "" : h.log().back().text);
        flash = &h.find("HUD")->transform().find("Flash")->object();
        overlay = flash->getComponent<Image>();
        banner = h.component<Text>("HUD/Banner");
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(banner, nullptr);
    }
    // Frames of the harness's fixed 0.02 s.
    static int frames(float seconds) { return static_cast<int>(std::lround(seconds / 0.02f)); }

    Harness h;
    SceneObject* flash = nullptr;
    Image* overlay = nullptr;
    Text* banner = nullptr;
};

// Expected values after a given time. The overlay loses all its alpha in one second, while the
// banner's green, blue and alpha take two: at 0.2 s that is 1 - 0.2 = 0.8 against 1 - 0.1 = 0.9.
// The 3 s case lies past both ends, where the last key holds.
struct FadeCase {
    float seconds;
    float overlayAlpha;
    Color banner;
};

// GoogleTest finds this by argument-dependent lookup and prints the time in place of the raw bytes
// of the struct.
void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.seconds << " s";
}

class UiFadeAt : public UiFade, public testing::WithParamInterface<FadeCase> {};

// Both widgets start their fade together: the overlay when shown, the banner with the scene.
TEST_P(UiFadeAt, WidgetsReachTheirColourAndTheDrawListShowsIt) {
    const FadeCase& c = GetParam();
    flash->setActive(true);
    // For the 0 s case this is zero frames, so the colours are checked with no time played.
    h.step(frames(c.seconds));
    EXPECT_NEAR(overlay->color.a, c.overlayAlpha, 1e-3f);
    EXPECT_EQ(overlay->color.r, 0.0f) << "an alpha track leaves the colour alone";
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(banner->color[i], c.banner[i], 1e-3f) << "channel " << i;
    }

    const UiDrawList& list = buildUiFrame(h.engine(), 1280, 720);
    const Drawn shade = drawnWithRed(list, 0);
    if (c.overlayAlpha > 0.0f) {
        ASSERT_EQ(shade.vertices, 4u) << "one full-screen quad";
        // Equal limits mean that the four corners share one alpha, with no gradient across the
        // quad.
        EXPECT_EQ(shade.minAlpha, shade.maxAlpha);
        // One step of tolerance for the conversion to bytes: an alpha of 0.5 gives 127.5, which
        // can be stored as 127 or 128.
        EXPECT_NEAR(shade.maxAlpha, c.overlayAlpha * 255.0f, 1.0f);
    } else {
        // A fully transparent widget may be left out of the list or be kept with zero alpha; both
        // look the same.
        EXPECT_TRUE(shade.vertices == 0 || shade.maxAlpha == 0) << shade.maxAlpha;
    }
    const Drawn text = drawnWithRed(list, 255);
    if (c.banner.a > 0.0f) {
        // Four vertices for each of four glyphs, so at least 16.
        EXPECT_GE(text.vertices, 4u * 4u) << "four glyphs";
        EXPECT_EQ(text.minAlpha, text.maxAlpha);
        EXPECT_NEAR(text.maxAlpha, c.banner.a * 255.0f, 1.0f);
    } else {
        EXPECT_TRUE(text.vertices == 0 || text.maxAlpha == 0) << text.maxAlpha;
    }
}

INSTANTIATE_TEST_SUITE_P(Times, UiFadeAt,
                         testing::Values(FadeCase{0.0f, 1.0f, {1, 1, 1, 1}},
                                         FadeCase{0.2f, 0.8f, {1, 0.9f, 0.9f, 0.9f}},
                                         FadeCase{0.5f, 0.5f, {1, 0.75f, 0.75f, 0.75f}},
                                         FadeCase{1.0f, 0.0f, {1, 0.5f, 0.5f, 0.5f}},
                                         FadeCase{3.0f, 0.0f, {1, 0, 0, 0}}),
                         [](const testing::TestParamInfo<FadeCase>& param) {
                             // Test names may not contain a decimal point, so the time is written
                             // in whole milliseconds: 0.2 s becomes "At200ms".
                             return "At" + std::to_string(std::lround(param.param.seconds * 1000)) +
                                    "ms";
                         });

TEST_F(UiFade, SwitchingTheOverlayOffAndOnReplaysItsFade) {
    flash->setActive(true);
    // Past the one-second end of the fade, so alpha rests at exactly 0.
    h.step(frames(1.2f));
    ASSERT_EQ(overlay->color.a, 0.0f);
    flash->setActive(false);
    flash->setActive(true);
    // No frame runs between showing the object and this check, so activation itself has to apply
    // the first key.
    EXPECT_FLOAT_EQ(overlay->color.a, 1.0f) << "shown black at once";
    h.step(frames(0.5f));
    EXPECT_NEAR(overlay->color.a, 0.5f, 1e-3f);

    // Hidden halfway and shown again later: from the start, not from where it stopped.
    flash->setActive(false);
    h.step(frames(2.0f));
    EXPECT_NEAR(overlay->color.a, 0.5f, 1e-3f) << "nothing plays while hidden";
    flash->setActive(true);
    h.step(frames(0.2f));
    // A fresh start gives 1 - 0.2 = 0.8, whereas carrying on from the halfway point would give
    // 0.3.
    EXPECT_NEAR(overlay->color.a, 0.8f, 1e-3f);
}

// The level's game code replays the flash from inside a frame, as the pick-up and countdown do.
class FlashReplayer : public tw::Component {
    TW_COMPONENT(FlashReplayer)
public:
    static void describe(tw::TypeBuilder<FlashReplayer>&) {}
    SceneObject* flash = nullptr;
    bool replay = false;

protected:
    void update() override {
        if (replay) {
            // Cleared before the switch, so one request causes one replay and later frames leave
            // the fade running.
            replay = false;
            flash->setActive(false);
            flash->setActive(true);
        }
    }
};

TEST_F(UiFade, AReplayFromGameCodeRestartsWithinTheFrame) {
    tw::registerTypes<FlashReplayer>();
    auto& replayer = h.add<FlashReplayer>("Replayer");
    replayer.flash = flash;
    flash->setActive(true);
    h.step(frames(0.7f));
    ASSERT_NEAR(overlay->color.a, 0.3f, 1e-3f);
    replayer.replay = true;
    h.step();
    // Whether the animator's update came before or after the replay in that frame, the fade
    // starts over once: no frame lost, none counted twice.
    EXPECT_GE(overlay->color.a, 1.0f - 0.02f - 1e-4f);
    h.step(frames(0.5f));
    const float a = overlay->color.a;
    // 25 further frames take away 0.5, so the two possible orders end at 0.5 or 0.48. Any other
    // value means a frame was lost or counted twice.
    EXPECT_TRUE(std::abs(a - 0.5f) < 1e-3f || std::abs(a - 0.48f) < 1e-3f) << a;
}

} // namespace
