/*
 * Builds a Replay while a game runs in a window, and files it on disk afterwards. The input
 * listener tags each feed with the index of the coming frame, and frame() stores a whole number of
 * milliseconds and runs the engine on that same number, so feeds and frames line up by index.
 * finish() adds the state hash to what has gathered in replay_. keepReplay is separate: it numbers
 * the run, prunes old ones and updates the best file of each level won.
 */
#include "app/WindowRecording.h"

#include "core/MConstants.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace tw::app {

namespace {

// The engine counts no more of a frame than a third of a second; a longer stall (a dragged
// window) is recorded as a second and its rest dropped.
constexpr double kLongestFrameMillis = 1000.0;

// The run number of a file named run-N.twrp; nothing for other files.
std::optional<long> runNumber(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // Prefix and suffix take 9 characters, so a longer name has something between them:
    // "run-12.twrp" is 11 long and leaves the 2 characters "12".
    if (!name.starts_with("run-") || !name.ends_with(".twrp") || name.size() <= 9) {
        return std::nullopt;
    }
    const std::string digits = name.substr(4, name.size() - 9);
    // Nine digits at most keep the number within a 32-bit long, so stol cannot throw.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stol(digits);
}

// One run may win the same level several times; the shortest time counts, and nothing is returned
// for a level it did not win.
std::optional<double> fastestWin(const Replay& replay, int level) {
    std::optional<double> best;
    for (const ReplayWin& win : replay.header.wins) {
        if (win.level == level && (!best || win.seconds < *best)) {
            best = win.seconds;
        }
    }
    return best;
}

} // namespace

WindowRecording::WindowRecording(Engine& engine, const GameSetup& setup, GameHooks hooks)
    : engine_(engine), hooks_(std::move(hooks)) {
    ReplayHeader& h = replay_.header;
    h.version = TARNWHEEL_VERSION;
    h.level = setup.level.value_or(0);
    h.freeMode = setup.freeMode;
    h.platform = setup.platform;
    h.seed = setup.seed;
    h.hostReward = setup.hostReward;
    h.window = true;
    h.startFiles = dataFolderFiles(engine.dataFolder());
    engine.input().setFeedListener([this](const InputFeed& feed) {
        // The count of frames recorded so far is the index of the next one: after frames 0 to 3, a
        // feed is tagged 4.
        const auto frame = static_cast<std::int64_t>(replay_.frameMillis.size());
        // Only the last of several pointer moves within a frame is ever read.
        if (feed.kind == InputFeed::Kind::MousePosition && !replay_.feeds.empty() &&
            replay_.feeds.back().frame == frame &&
            replay_.feeds.back().feed.kind == InputFeed::Kind::MousePosition) {
            // Replaced only when the move is the very last feed. A click between two moves keeps
            // both, so it still happens at the right position.
            replay_.feeds.back().feed = feed;
            return;
        }
        replay_.feeds.push_back({frame, feed});
    });
    sceneLoads_ = engine.scenes().onLoaded(
        [this](const std::string&, int) { levelLoadedAt_ = engine_.time().time(); });
}

WindowRecording::~WindowRecording() {
    // The listener captures this and writes to replay_, so it must be gone before they are.
    engine_.input().setFeedListener({});
}

void WindowRecording::started() {
    if (hooks_.selectedVehicle) {
        replay_.header.vehicle = hooks_.selectedVehicle(engine_);
    }
}

void WindowRecording::frame(double seconds) {
    const auto frame = static_cast<std::int64_t>(replay_.frameMillis.size());
    const Vec2 size = engine_.screenSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // The first frame always stores a size; later ones only a change, under the index of the frame
    // that first runs with it.
    if (replay_.resizes.empty() || replay_.resizes.back().width != width ||
        replay_.resizes.back().height != height) {
        replay_.resizes.push_back({frame, width, height});
    }
    // At a steady 16.67 ms the first frame is stored as 17 and carries -0.33; the next wants
    // 16.34, is stored as 16 and carries 0.34. A duration that is not finite adds nothing.
    const double wanted =
        std::isfinite(seconds) ? std::max(seconds, 0.0) * 1000.0 + carryMillis_ : carryMillis_;
    const double millis = std::min(std::round(wanted), kLongestFrameMillis);
    // A 1500 ms stall is stored as 1000 and carries nothing, or the dropped rest would come back
    // in the following frames.
    carryMillis_ = wanted > kLongestFrameMillis ? 0.0 : wanted - millis;
    replay_.frameMillis.push_back(static_cast<std::uint16_t>(millis));
    // The engine gets the stored value, not `seconds`; otherwise a replay would step through
    // different times.
    engine_.frame(static_cast<float>(millis / 1000.0));

    // Asked after each frame until it gives something other than 0, then kept for the rest of the
    // run.
    if (replay_.header.vehicleTuning == 0 && hooks_.vehicleTuning) {
        replay_.header.vehicleTuning = hooks_.vehicleTuning(engine_).value_or(0);
    }
    const bool result = hooks_.resultShown && hooks_.resultShown(engine_);
    // A win is added only on the frame where the result appears, so a result screen left open
    // counts once. Its time runs from the latest scene load.
    if (result && !resultBefore_ && hooks_.won && hooks_.won(engine_) &&
        MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
        replay_.header.wins.push_back(
            {MConstants::CurrentLevelNumber, engine_.time().time() - levelLoadedAt_});
    }
    resultBefore_ = result;
}

Replay WindowRecording::finish() {
    // The recording goes on after this: the caller gets a copy, and a later call returns a longer
    // run with a new hash.
    replay_.finalHash = stateHash(engine_);
    return replay_;
}

std::string keepReplay(const std::filesystem::path& folder, const Replay& replay) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return folder.string() + ": " + error.message();
    }
    std::vector<std::pair<long, std::filesystem::path>> runs;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (const auto number = runNumber(entry.path())) {
            runs.emplace_back(*number, entry.path());
        }
    }
    // Sorts by number, so run-10 comes after run-9, which sorting by name would not give.
    std::sort(runs.begin(), runs.end());
    // One past the highest number, not the count: gaps left by removed runs are never filled, and
    // a higher number stays a newer run.
    const long next = runs.empty() ? 1 : runs.back().first + 1;
    const auto file = folder / ("run-" + std::to_string(next) + ".twrp");
    if (std::string failed = saveReplay(file, replay); !failed.empty()) {
        return file.string() + ": " + failed;
    }
    runs.emplace_back(next, file);
    // Runs only after the new file is saved, so a failed save removes nothing. With 21 runs and 20
    // kept, only index 0, the oldest, goes; a failed removal is ignored.
    for (std::size_t i = 0; i + kKeptRuns < runs.size(); ++i) {
        std::filesystem::remove(runs[i].second, error);
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        const auto won = fastestWin(replay, level);
        if (!won) {
            continue;
        }
        const auto bestFile = folder / ("best-level-" + std::to_string(level) + ".twrp");
        const ReplayLoad best = loadReplay(bestFile);
        // A best file that does not load, or holds no win of this level, counts as beaten and is
        // replaced. An equal time keeps the file already there.
        const auto bestWin = best.error.empty() ? fastestWin(best.replay, level) : std::nullopt;
        if (!bestWin || *won < *bestWin) {
            if (std::string failed = saveReplay(bestFile, replay); !failed.empty()) {
                return bestFile.string() + ": " + failed;
            }
        }
    }
    return {};
}

} // namespace tw::app
