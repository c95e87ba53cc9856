/*
 * Lays out canvases and their objects, draws them, and turns touches into clicks. One walk serves
 * both drawing and input: it resolves rectangles from parent to child and fills hits_ in drawing
 * order, which topmost then searches from the end. Each layout replaces hits_, so topmost answers
 * for the latest one and needs a layout at screen size first. pointers_ carries what each finger
 * holds from one update to the next, while fonts are opened on first use and kept by pixel size.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>

namespace tw::ui {

namespace {

UiRect scaled(const UiRect& r, float scale) {
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// The enabled selectable of the object or its nearest ancestor that has one.
Selectable* owningSelectable(SceneObject& object) {
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (Selectable* s : t->object().getComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) {
                return s;
            }
        }
    }
    return nullptr;
}

// A canvas under an enabled one is reached by the outer canvas's walk, so starting from it as well
// would draw it twice.
bool insideAnotherCanvas(const Canvas& canvas) {
    for (Transform* t = canvas.transform().parent(); t != nullptr; t = t->parent()) {
        for (Canvas* outer : t->object().getComponents<Canvas>()) {
            if (outer->isActiveAndEnabled()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), pictures_(engine.assetFolder()) {}

UiSystem::~UiSystem() = default;

// With a null `draw` the same walk only collects hits and rectangles, which is what pointer events
// need.
void UiSystem::layout(float width, float height, UiDrawListBuilder* draw, bool recordRects) {
    hits_.clear();
    std::vector<Canvas*> canvases;
    engine_.each<Canvas>([&](Canvas& canvas) {
        if (!insideAnotherCanvas(canvas)) {
            canvases.push_back(&canvas);
        }
    });
    // A higher sortingOrder is drawn later, so on top; the stable sort keeps equal ones in the
    // order they were visited.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : canvases) {
        const CanvasScale fit =
            fitCanvas(width, height, canvas->referenceResolution.x, canvas->referenceResolution.y);
        layoutObject(canvas->object(), fit.canvas, fit.scale, draw, true, recordRects);
    }
}

void UiSystem::layoutObject(SceneObject& object, const UiRect& parent, float scale,
                            UiDrawListBuilder* draw, bool isCanvasRoot, bool recordRects) {
    UiRect rect = parent;
    RectTransform* rectTransform = object.getComponent<RectTransform>();
    // A canvas root takes the whole canvas and ignores its own anchors.
    if (rectTransform != nullptr && !isCanvasRoot) {
        rect = resolveRect(rectTransform->layout(), parent);
    }
    const UiRect pixels = scaled(rect, scale);
    if (rectTransform != nullptr && recordRects) {
        rectTransform->screenRect_ = pixels;
    }
    const auto selectables = object.getComponents<Selectable>();
    for (Selectable* s : selectables) {
        if (s->isActiveAndEnabled()) {
            // Runs before this object's graphics and its children are drawn, so their tint shows
            // the current state.
            s->applyTint();
        }
    }
    for (Graphic* graphic : object.getComponents<Graphic>()) {
        if (!graphic->isActiveAndEnabled()) {
            continue;
        }
        if (draw != nullptr) {
            graphic->draw(*draw, pixels, scale, *this);
        }
        if (graphic->raycastTarget) {
            hits_.push_back({pixels, nullptr, graphic});
        }
    }
    // Added after the object's own graphics, so the backward search meets the selectable before
    // them. Children come later still and so win over both.
    for (Selectable* s : selectables) {
        if (s->isActiveAndEnabled()) {
            hits_.push_back({pixels, s, nullptr});
        }
    }
    for (Transform* child : object.transform().children()) {
        if (child->object().activeInHierarchy()) {
            // Children get the rectangle in reference units; passing `pixels` would apply the
            // scale again at each level.
            layoutObject(child->object(), rect, scale, draw, false, recordRects);
        }
    }
}

// The result is a member that the next call clears and refills.
const UiDrawList& UiSystem::buildDrawList(int width, int height) {
    drawList_.clear();
    UiDrawListBuilder builder(drawList_);
    const Vec2 screen = engine_.screenSize();
    // Rectangles are recorded only when drawing at the screen's size, so a picture drawn at
    // another size leaves screenRect as it was for the window.
    layout(static_cast<float>(width), static_cast<float>(height), &builder,
           static_cast<float>(width) == screen.x && static_cast<float>(height) == screen.y);
    return drawList_;
}

Selectable* UiSystem::topmost(Vec2 point) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (!it->rect.contains(point.x, point.y)) {
            continue;
        }
        if (it->selectable) {
            Selectable* s = it->selectable.get();
            if (s->isActiveAndEnabled() && s->interactable) {
                return s;
            }
            continue; // inactive or not interactable: as if it were not there
        }
        if (Graphic* graphic = it->graphic.get()) {
            Selectable* owner = owningSelectable(graphic->object());
            // The first graphic hit ends the search, so a plain panel blocks the controls behind
            // it. A disabled button blocks too when its graphic takes raycasts: its own entry is
            // skipped above, then the graphic finds an owner that is not interactable.
            return owner != nullptr && owner->interactable ? owner : nullptr;
        }
    }
    return nullptr;
}

Selectable* UiSystem::hitTest(Vec2 point) {
    const Vec2 screen = engine_.screenSize();
    layout(screen.x, screen.y, nullptr, true);
    return topmost(point);
}

void UiSystem::showHolds(bool held) {
    for (Pointer& p : pointers_) {
        if (Selectable* s = p.pressed.get()) {
            s->held_ = held;
            // Two fingers may hold one control, and it looks pressed if either is over it. The
            // `||` needs flags cleared by an earlier showHolds(false), or an old press would stay.
            s->pressed_ = held && (s->pressed_ || p.over);
        }
    }
}

void UiSystem::beforeUpdate() {
    const std::vector<Touch>& touches = engine_.input().touches();
    // With pointers left but no touches the update still runs, to release what they held.
    if (touches.empty() && pointers_.empty()) {
        return;
    }
    // Must come before pointers_ changes: a control whose pointer is already gone would keep its
    // held flag.
    showHolds(false);
    // Fingers that vanished without an end (the input was reset) hold nothing any more.
    std::erase_if(pointers_, [&](const Pointer& p) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == p.fingerId; });
    });
    const Vec2 screen = engine_.screenSize();
    // Lays out again so that touches are tested against where things are now.
    layout(screen.x, screen.y, nullptr, true);
    std::vector<Selectable*> clicked;
    for (const Touch& touch : touches) {
        auto pointer = std::find_if(pointers_.begin(), pointers_.end(),
                                    [&](const Pointer& p) { return p.fingerId == touch.fingerId; });
        Selectable* under = topmost(touch.position);
        switch (touch.phase) {
        case TouchPhase::Began:
            // A finger that lands holds what is under it (also one lifted and put down again
            // between two frames).
            if (pointer == pointers_.end()) {
                pointers_.push_back({touch.fingerId, under, under != nullptr});
            } else {
                *pointer = {touch.fingerId, under, under != nullptr};
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // One already down keeps what it took, even when it slides off.
            if (pointer == pointers_.end()) {
                // A finger first met while already down, such as one kept down after
                // sceneUnloading cleared the pointers, is noted as holding nothing, so lifting it
                // later clicks nothing.
                pointers_.push_back({touch.fingerId, nullptr, false});
            } else {
                pointer->over = pointer->pressed && pointer->pressed.get() == under;
            }
            break;
        case TouchPhase::Ended: {
            // A tap that began and ended between two frames counts where it ended.
            Selectable* pressed = pointer == pointers_.end() ? under : pointer->pressed.get();
            if (pointer != pointers_.end()) {
                pointers_.erase(pointer);
            }
            // A click needs the release to be over the control the finger took; sliding off and
            // lifting elsewhere does nothing.
            if (pressed != nullptr && pressed == under) {
                clicked.push_back(pressed);
            }
            break;
        }
        case TouchPhase::Canceled:
            // A cancelled finger lets go without a click.
            if (pointer != pointers_.end()) {
                pointers_.erase(pointer);
            }
            break;
        }
    }
    showHolds(true);
    // Clicks run once the states are settled, so a handler sees the release.
    for (Selectable* s : clicked) {
        s->clicked();
    }
}

void UiSystem::sceneUnloading() {
    // The flags are cleared through the pointers, so this comes before they are dropped.
    showHolds(false);
    pointers_.clear();
}

Font* UiSystem::font(int pixelSize) {
    // Clamped before the lookup, so sizes 0 and 1 share one font, and 600 uses the one for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto found = fonts_.find(pixelSize); found != fonts_.end()) {
        return found->second.get();
    }
    if (!fontSearched_) {
        // Set before the outcome is known, so a failed search is neither repeated nor logged again
        // for each text.
        fontSearched_ = true;
        fontFile_ = findUiFont();
        if (!fontFile_) {
            engine_.log().error("UI: no font with Chinese characters found through fontconfig "
                                "(scripts/install-deps installs one); texts are not drawn");
        }
    }
    // After one failed open no new size is tried, but sizes already open are still found above.
    if (!fontFile_ || fontFailed_) {
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Font> opened = Font::open(*fontFile_, pixelSize, error);
    if (!opened) {
        fontFailed_ = true;
        engine_.log().error("UI: " + error);
        return nullptr;
    }
    return fonts_.emplace(pixelSize, std::move(opened)).first->second.get();
}

std::shared_ptr<const UiImage> UiSystem::picture(std::string_view name) {
    // Asked before load, to tell a new name from one the library already holds; only a new name's
    // failure is logged, not one per frame.
    const bool known = pictures_.contains(name);
    const PictureLibrary::Result& result = pictures_.load(name);
    if (!result.picture && !known) {
        engine_.log().warning("UI: " + result.error);
    }
    return result.picture;
}

const UiDrawList& buildUiFrame(Engine& engine, int width, int height) {
    return engine.part<UiSystem>().buildDrawList(width, height);
}

} // namespace tw::ui
