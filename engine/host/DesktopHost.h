#pragma once

#include "engine/analytics/JsonLinesFile.h"
#include "engine/core/EnginePart.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Engine;
class HostClass;

// How the desktop host answers a rewarded-video request.
enum class HostReward { Ok, Fail, None };

struct DesktopHostSettings {
    HostReward reward = HostReward::Ok;
    // Real seconds from a rewarded-video request to its reply.
    double rewardDelaySeconds = 1.0;
    // Sent once with ChangePlatform on the first frame ("1", "2", "3"); empty sends nothing.
    std::string platformCode;
    // The scene object the host's messages are addressed to.
    std::string receiver = "AdEmpty";
};

// "ok", "fail", "none".
std::optional<HostReward> hostRewardFromName(std::string_view name);
// The host's code for a publishing platform: "mi" 1, "vivo" 2, "oppo" 3.
std::optional<std::string> platformCodeFromName(std::string_view name);

// One call the game made to the host: a method of a host object, or a constructor ("<init>").
struct HostCall {
    // Real seconds since the engine started.
    double time = 0.0;
    // "activity", "android.content.Intent#1", or the class for a constructor.
    std::string target;
    std::string method;
    std::vector<std::string> args;
    // Why the call failed; empty when it ran.
    std::string error;
    // The text the call put on the clipboard, if any.
    std::string clipboard;
};

// One message the host sent to the game.
struct HostMessage {
    double time = 0.0;
    std::string receiver;
    std::string method;
    std::string argument;
    // How many components received it.
    int received = 0;
};

// The host app on the desktop, standing in for the phone's activity around the game. It records
// every call in memory and as one JSON line in host.ndjson in the data folder, answers
// rewarded-video requests after a real-time delay, quits on the quit request and puts a shared
// text on the clipboard; everything else it only records. Installed with
// engine.part<DesktopHost>().
class DesktopHost final : public EnginePart {
public:
    static constexpr std::string_view kFileName = "host.ndjson";
    static constexpr std::string_view kRewardReply = "Reward";
    static constexpr std::string_view kFailReply = "fail";

    explicit DesktopHost(Engine& engine);
    ~DesktopHost() override;

    void configure(DesktopHostSettings settings) { settings_ = std::move(settings); }
    const DesktopHostSettings& settings() const { return settings_; }

    const std::vector<HostCall>& calls() const { return calls_; }
    const std::vector<HostMessage>& messages() const { return messages_; }
    const std::filesystem::path& filePath() const { return file_.path(); }

    // Null when the host has no class of that name.
    const HostClass* findClass(std::string_view name) const;

    // Sends the platform on the first frame and the replies that are due.
    void beforeUpdate() override;

private:
    class Activity;
    class Intent;
    class PlayerClass;
    class IntentClass;
    struct Reply {
        double due;
        std::string method;
        std::string argument;
    };

    double now() const;
    void record(HostCall call);
    // Records the call as failed and throws HostError.
    [[noreturn]] void refuse(HostCall call, std::string error);
    void send(const std::string& method, const std::string& argument);
    void requestReward();
    void share(const std::string& text, HostCall& call);

    Engine& engine_;
    DesktopHostSettings settings_;
    JsonLinesFile file_;
    std::shared_ptr<Activity> activity_;
    std::unique_ptr<PlayerClass> playerClass_;
    std::unique_ptr<IntentClass> intentClass_;
    std::vector<HostCall> calls_;
    std::vector<HostMessage> messages_;
    std::vector<Reply> replies_;
    int intentsMade_ = 0;
    bool platformSent_ = false;
};

} // namespace tw
