#pragma once

#include "app/GameStart.h"
#include "app/HeadlessRun.h"
#include "app/Replay.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tw::app {

// Runs a window kept: the last this many, besides the best winning run of each level.
inline constexpr int kKeptRuns = 20;

// Records a run in a window: the game's start, every input its devices feed and the length of
// every frame, so that `tarnwheel replay` plays it again frame for frame.
class WindowRecording {
public:
    // After makeGameEngine and before startGame: the data folder's files as the run finds them.
    WindowRecording(Engine& engine, const GameSetup& setup, GameHooks hooks);
    ~WindowRecording();
    WindowRecording(const WindowRecording&) = delete;
    WindowRecording& operator=(const WindowRecording&) = delete;

    // After startGame.
    void started();
    // Runs one engine frame of the window's `seconds`, in whole milliseconds: what a frame
    // loses to rounding goes to the next, so the game's clock keeps up with the window's.
    void frame(double seconds);
    // The run so far, its final hash taken now.
    Replay finish();

private:
    Engine& engine_;
    GameHooks hooks_;
    Replay replay_;
    double carryMillis_ = 0.0;
    bool resultBefore_ = false;
    double levelLoadedAt_ = 0.0;
    Connection sceneLoads_;
};

// Writes `replay` to `folder` as the next run-N.twrp, removes the oldest runs beyond kKeptRuns,
// and copies it to best-level-L.twrp for every level L it won faster than the file there. Empty
// on success, else what failed.
std::string keepReplay(const std::filesystem::path& folder, const Replay& replay);

} // namespace tw::app
