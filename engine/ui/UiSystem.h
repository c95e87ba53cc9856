#pragma once

#include "engine/core/EnginePart.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/FontFinder.h"
#include "engine/ui/PictureLibrary.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {
class Engine;
class SceneObject;
} // namespace tw

namespace tw::ui {

class Canvas;
class Font;
class Graphic;
class Selectable;
class UiDrawListBuilder;

// The engine's screen-space UI: lays out the canvases, builds what they draw, and sends the
// fingers of the input state (the mouse's left button is one of them) to the top-most button or
// toggle under them, before the components' update of the same frame. Each finger holds what it
// landed on until it lifts, so two thumbs hold two buttons. A click is a press and a release on
// the same interactable element.
class UiSystem : public EnginePart {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Lays out every active canvas for a target of this size in pixels and returns what it
    // draws, valid until the next call. Used for drawing only: pointer events are always
    // matched against the engine's screen size.
    const UiDrawList& buildDrawList(int width, int height);

    // The selectable a finger at this point (window pixels) would use, or null: the top-most
    // active, interactable one whose rectangle holds it, unless a raycast graphic above it
    // belongs to something else.
    Selectable* hitTest(Vec2 point);

    // The UI font at a pixel size, or null (logged once) when no font can be found.
    Font* font(int pixelSize);
    // A picture under the assets folder, or null (logged once per name).
    std::shared_ptr<const UiImage> picture(std::string_view name);

    void beforeUpdate() override;
    void sceneUnloading() override;

private:
    struct Hit {
        UiRect rect;
        Handle<Selectable> selectable; // set for a selectable's own rectangle
        Handle<Graphic> graphic;       // set for a raycast target
    };
    struct Pointer {
        int fingerId = 0;
        Handle<Selectable> pressed;
        bool over = false;
    };
    // `recordRects`: keep each element's rectangle for RectTransform::screenRect (layouts at the
    // screen's size only, so a supersized capture leaves them alone).
    void layout(float width, float height, UiDrawListBuilder* draw, bool recordRects);
    void layoutObject(SceneObject& object, const UiRect& parent, float scale,
                      UiDrawListBuilder* draw, bool isCanvasRoot, bool recordRects);
    Selectable* topmost(Vec2 point) const;
    // Sets every selectable's held and pressed state from the fingers that are down.
    void showHolds(bool held);

    Engine& engine_;
    UiDrawList drawList_;
    std::vector<Hit> hits_;
    std::vector<Pointer> pointers_;
    bool fontSearched_ = false;
    std::optional<FontFile> fontFile_;
    std::map<int, std::unique_ptr<Font>> fonts_;
    bool fontFailed_ = false;
    PictureLibrary pictures_;
};

// What the renderer calls once a drawn frame, after the late update.
const UiDrawList& buildUiFrame(Engine& engine, int width, int height);

} // namespace tw::ui
