#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

namespace audio {
class AudioSource;
}
namespace kits {
class TouchButtons;
}

// The start of a run: the mission panel is shown and the driving controls are held off until
// the panel's start button is pressed; then the run counts as started and, after a stepped
// countdown when the step counter allows one, the controls are handed over. Each step of the
// countdown and the hand-over beep.
class ReadyToGO : public Component {
    TW_COMPONENT(ReadyToGO)
public:
    static void describe(TypeBuilder<ReadyToGO>& t);

    // The step counter; at 4 or more the sequence is over, and it starts at 5.
    static inline int count = 5;
    static constexpr int kStartCount = 5;
    static constexpr int kLastStep = 4;
    static constexpr float kStepSeconds = 2.0f;

    // The countdown's step texts: entry i shows at step i.
    std::vector<Handle<SceneObject>> TextArray;
    Handle<SceneObject> blackImage;
    Handle<kits::TouchButtons> rcMobileButton;
    // The mission panel with the start button.
    Handle<SceneObject> MissionInfo;
    Handle<audio::AudioSource> beepSound;

    void StartGame();
    void readyToGo();
    void Counter();

protected:
    void start() override;

private:
    Routine waitForNextStep();
};

} // namespace tw
