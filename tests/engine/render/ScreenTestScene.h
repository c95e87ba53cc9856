#pragma once

// The screen test's scene: a red box standing on grey ground under the sky, seen by the main
// camera, with a Chinese text and a half-filled radial image on a canvas. The probes of the
// screen test know where each stands; the headless test steps the same scene without GL.
namespace tw::render::testing {

// Rectangles in reference pixels (1280 × 720), top left and size.
constexpr float kTextRect[4] = {40, 40, 480, 120};
constexpr float kRingRect[4] = {1000, 40, 240, 240};

constexpr const char* kScreenTestScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.5, -6], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 50}}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "scale": [10, 1, 10], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "plane", "color": [0.5, 0.5, 0.5]}}]},
    {"name": "Red Box", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "box", "color": [1, 0, 0]}}]},
    {"name": "Smoke", "position": [3, 0.5, 0], "components": [
        {"type": "ParticleSystem", "fields": {"emissionRate": 20, "startSize": 0.5}}]},
    {"name": "CustomCanvas", "tag": "CustomCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Reason", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "anchoredPosition": [40, 40], "sizeDelta": [480, 120]}},
            {"type": "Text", "fields": {"text": "超时了！", "fontSize": 96, "color": [0, 1, 0, 1]}}]},
        {"name": "Ring", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                "pivot": [0, 0], "anchoredPosition": [1000, 40], "sizeDelta": [240, 240]}},
            {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial360",
                "fillOrigin": "Bottom", "fillAmount": 0.5, "color": [0, 0, 1, 1]}}]}
    ]}
]})";

} // namespace tw::render::testing
