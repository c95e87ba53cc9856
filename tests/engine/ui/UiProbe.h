#pragma once

// A small UI for screen tests: a Chinese text and a half-filled radial ring at fixed places.
// At 1280x720 (the reference size) their rectangles in window pixels are kTextRect and
// kRingRect; the ring's right half is filled (clockwise from the top) and its left half is not.

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tw::ui::probe {

inline constexpr UiRect kTextRect{40, 40, 400, 80};
inline constexpr UiRect kRingRect{1040, 40, 200, 200};
inline constexpr const char* kText = "超时了！";

struct UiProbe {
    SceneObject* canvas = nullptr;
    Text* text = nullptr;
    Image* ring = nullptr;
};

// A fixed rectangle from the canvas's top left, in reference units.
inline RectTransform& placeAt(SceneObject& object, const UiRect& r) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f);
    rect.anchoredPosition = Vec2(r.x, r.y);
    rect.sizeDelta = Vec2(r.width, r.height);
    return rect;
}

inline UiProbe addUiProbe(Engine& engine) {
    UiProbe probe;
    probe.canvas = &engine.createObject("ProbeCanvas");
    probe.canvas->addComponent<Canvas>();

    SceneObject& label = engine.createObject("ProbeText");
    label.transform().setParent(&probe.canvas->transform());
    placeAt(label, kTextRect);
    probe.text = &label.addComponent<Text>();
    probe.text->text = kText;
    probe.text->fontSize = 48;
    probe.text->alignment = TextAnchor::MiddleCenter;
    probe.text->color = Color(0.05f, 0.05f, 0.05f, 1.0f);

    SceneObject& ring = engine.createObject("ProbeRing");
    ring.transform().setParent(&probe.canvas->transform());
    placeAt(ring, kRingRect);
    probe.ring = &ring.addComponent<Image>();
    probe.ring->type = ImageType::Filled;
    probe.ring->fillMethod = FillMethod::Radial360;
    probe.ring->fillOrigin = FillOrigin::Top;
    probe.ring->fillClockwise = true;
    probe.ring->setFillAmount(0.5f);
    probe.ring->color = Color(1.0f, 0.8f, 0.0f, 1.0f);
    return probe;
}

} // namespace tw::ui::probe
