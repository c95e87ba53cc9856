/*
 * Stands in on the desktop for the Android activity and Intent class that callers look up by name.
 * findClass hands out the class objects, and calls on them come back to the host as a HostCall
 * that is either recorded or refused with a HostError. Messages go the other way: beforeUpdate
 * sends the platform code once, then the reward replies that have come due. Both directions are
 * appended as JSON lines to one file and kept in memory, stamped from the same clock.
 */
#include "engine/host/DesktopHost.h"

#include "engine/core/Engine.h"
#include "engine/host/Java.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>

namespace tw {

namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kActionSend = "android.intent.action.SEND";
constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
constexpr std::string_view kPlainText = "text/plain";
constexpr std::string_view kConstructor = "<init>";

// Requests whose showing is the phone's business: the desktop only records them.
constexpr std::array<std::string_view, 12> kRecordedOnly = {
    "ADShowKaiPing",
    "ADShowBanner",
    "ADShowNative",
    "ADShowNative_IntervalTime",
    "ADShowNative_IntervalNumber",
    "ADShowChaPing",
    "MoreExciting",
    "ADShowMobileType",
    "YinSiZhengCe",
    "DisableShowBanner",
    "EnableShowBanner",
    "DestroyNativeAd",
};

// The bounds test comes first, so an index past the end gives false instead of reading beyond the
// span.
template <class T> bool holds(std::span<const JavaValue> args, std::size_t index) {
    return index < args.size() && std::holds_alternative<T>(args[index]);
}

// The count must match exactly, and a single argument of another type, null included, fails the
// whole check.
bool texts(std::span<const JavaValue> args, std::size_t count) {
    return args.size() == count && std::all_of(args.begin(), args.end(), [](const JavaValue& v) {
               return std::holds_alternative<std::string>(v);
           });
}

// Goes by the variant's index, so the cases must follow the order of JavaValue's alternatives;
// reordering those would misname types in error messages.
std::string javaTypeName(const JavaValue& value) {
    switch (value.index()) {
    case 0:
        return "null";
    case 1:
        return "boolean";
    case 2:
        return "int";
    case 3:
        return "String";
    default:
        return "Object";
    }
}

// "putExtra(String, int)", as a missing-method error names it.
std::string signature(std::string_view method, std::span<const JavaValue> args) {
    std::string text(method);
    text += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i == 0 ? "" : ", ") + javaTypeName(args[i]);
    }
    return text + ')';
}

HostCall makeCall(double time, std::string target, std::string_view method,
                  std::span<const JavaValue> args) {
    // The error and clipboard fields start empty; refuse and share fill them in before the call is
    // recorded.
    HostCall call{time, std::move(target), std::string(method), {}, {}, {}};
    for (const JavaValue& arg : args) {
        call.args.push_back(describeJavaValue(arg));
    }
    return call;
}

} // namespace

class DesktopHost::Intent final : public HostObject {
public:
    Intent(DesktopHost& host, int number) : host_(host), number_(number) {}

    std::string describe() const override {
        return std::string(kIntentClass) + "#" + std::to_string(number_);
    }

    void call(std::string_view method, std::span<const JavaValue> args) override {
        HostCall call = makeCall(host_.now(), describe(), method, args);
        if ((method == "setAction" || method == "setType") && texts(args, 1)) {
            (method == "setAction" ? action_ : type_) = std::get<std::string>(args[0]);
        } else if (method == "putExtra" && texts(args, 2)) {
            // A repeated key replaces the earlier value.
            extras_[std::get<std::string>(args[0])] = std::get<std::string>(args[1]);
        } else {
            // refuse throws, so the moved-from call never reaches the record below.
            host_.refuse(std::move(call), "no method " + signature(method, args));
        }
        host_.record(std::move(call));
    }

    // The text of a plain-text share, or none for any other intent.
    std::optional<std::string> sharedText() const {
        // Action, type and text extra must all fit, in whatever order they were set. A text that
        // is present but empty still counts.
        const auto text = extras_.find(std::string(kExtraText));
        if (action_ != kActionSend || type_ != kPlainText || text == extras_.end()) {
            return std::nullopt;
        }
        return text->second;
    }

private:
    DesktopHost& host_;
    int number_;
    std::string action_;
    std::string type_;
    std::map<std::string, std::string> extras_;
};

class DesktopHost::Activity final : public HostObject {
public:
    explicit Activity(DesktopHost& host) : host_(host) {}

    std::string describe() const override { return "activity"; }

    void call(std::string_view method, std::span<const JavaValue> args) override {
        HostCall call = makeCall(host_.now(), describe(), method, args);
        // The string argument is only recorded; the outcome of the video comes from the settings.
        if (method == "ADShowReward" && texts(args, 1)) {
            host_.record(std::move(call));
            host_.requestReward();
        } else if (method == "ADShowQuit" && args.empty()) {
            host_.record(std::move(call));
            host_.engine_.quit();
        } else if (method == "startActivity" && args.size() == 1 && holds<JavaObject>(args, 0)) {
            // The cast gives null for a host object that is not an Intent. Such a call, like an
            // intent that is no plain-text share, is still recorded as accepted but shares
            // nothing.
            const auto* intent =
                dynamic_cast<const Intent*>(&std::get<JavaObject>(args[0]).hostObject());
            if (intent != nullptr) {
                if (std::optional<std::string> text = intent->sharedText()) {
                    host_.share(*text, call);
                }
            }
            // Recorded only now because share writes the clipboard text into this call.
            host_.record(std::move(call));
        } else if (args.empty() && std::find(kRecordedOnly.begin(), kRecordedOnly.end(), method) !=
                                       kRecordedOnly.end()) {
            host_.record(std::move(call));
        } else {
            host_.refuse(std::move(call), "no method " + signature(method, args));
        }
    }

private:
    DesktopHost& host_;
};

class DesktopHost::PlayerClass final : public HostClass {
public:
    explicit PlayerClass(DesktopHost& host) : host_(host) {}

    JavaValue getStatic(std::string_view field) const override {
        // An unknown field throws without leaving a record, unlike a refused call.
        if (field != kCurrentActivityField) {
            throw HostError("no static field " + std::string(kHostPlayerClass) + "." +
                            std::string(field));
        }
        return JavaObject(host_.activity_);
    }

    JavaObject construct(std::span<const JavaValue> args) const override {
        // Needs no return value, since refuse ends by throwing.
        host_.refuse(makeCall(host_.now(), std::string(kHostPlayerClass), kConstructor, args),
                     "no public constructor");
    }

private:
    DesktopHost& host_;
};

class DesktopHost::IntentClass final : public HostClass {
public:
    explicit IntentClass(DesktopHost& host) : host_(host) {}

    JavaValue getStatic(std::string_view field) const override {
        if (field == "ACTION_SEND") {
            return std::string(kActionSend);
        }
        if (field == "EXTRA_SUBJECT") {
            return std::string(kExtraSubject);
        }
        if (field == "EXTRA_TEXT") {
            return std::string(kExtraText);
        }
        throw HostError("no static field " + std::string(kIntentClass) + "." + std::string(field));
    }

    JavaObject construct(std::span<const JavaValue> args) const override {
        HostCall call = makeCall(host_.now(), std::string(kIntentClass), kConstructor, args);
        // Arguments are refused before the counter moves, so a failed construction uses up no
        // number: the first intent made is "android.content.Intent#1".
        if (!args.empty()) {
            host_.refuse(std::move(call), "no constructor " + signature(kConstructor, args));
        }
        host_.record(std::move(call));
        return JavaObject(std::make_shared<Intent>(host_, ++host_.intentsMade_));
    }

private:
    DesktopHost& host_;
};

// Matches exact lower-case names. An unknown name gives no value, which is distinct from "none", a
// valid choice meaning that no reply is sent.
std::optional<HostReward> hostRewardFromName(std::string_view name) {
    if (name == "ok") {
        return HostReward::Ok;
    }
    if (name == "fail") {
        return HostReward::Fail;
    }
    if (name == "none") {
        return HostReward::None;
    }
    return std::nullopt;
}

// The code is text because it travels as a message argument; an unknown name gives no value rather
// than a default.
std::optional<std::string> platformCodeFromName(std::string_view name) {
    if (name == "mi") {
        return "1";
    }
    if (name == "vivo") {
        return "2";
    }
    if (name == "oppo") {
        return "3";
    }
    return std::nullopt;
}

// The activity and class objects keep a reference to this host, so it must outlive any use of
// them.
DesktopHost::DesktopHost(Engine& engine)
    : engine_(engine), file_(engine.dataFolder() / kFileName, engine.log()),
      activity_(std::make_shared<Activity>(*this)),
      playerClass_(std::make_unique<PlayerClass>(*this)),
      intentClass_(std::make_unique<IntentClass>(*this)) {}

// Defined here, where the nested classes are complete, as a unique_ptr to one of them needs for
// deletion.
DesktopHost::~DesktopHost() = default;

// The pointer stays owned by the host; an unknown name gives null.
const HostClass* DesktopHost::findClass(std::string_view name) const {
    if (name == kHostPlayerClass) {
        return playerClass_.get();
    }
    if (name == kIntentClass) {
        return intentClass_.get();
    }
    return nullptr;
}

void DesktopHost::beforeUpdate() {
    if (!platformSent_ && !settings_.platformCode.empty()) {
        // Set before sending, so the code goes out once even if no receiver takes it.
        platformSent_ = true;
        send("ChangePlatform", settings_.platformCode);
    }
    const double time = now();
    // Replies still waiting move to the front and due ones to the back. At time 2.0, replies due
    // at 3.0, 1.0 and 2.0 split into {3.0} and {1.0, 2.0}; one due exactly now is sent.
    const auto due = std::stable_partition(replies_.begin(), replies_.end(),
                                           [time](const Reply& r) { return r.due > time; });
    if (due == replies_.end()) {
        return;
    }
    // Taken out first: a receiver may ask for another video while its reply is delivered.
    std::vector<Reply> sending(std::make_move_iterator(due),
                               std::make_move_iterator(replies_.end()));
    replies_.erase(due, replies_.end());
    // Earliest due first; the stable sort keeps request order between equal times.
    std::stable_sort(sending.begin(), sending.end(),
                     [](const Reply& a, const Reply& b) { return a.due < b.due; });
    for (const Reply& reply : sending) {
        send(reply.method, reply.argument);
    }
}

// Call stamps, message stamps and reply due times all come from here, so they can be compared with
// one another.
double DesktopHost::now() const {
    return engine_.time().unscaledTime();
}

void DesktopHost::record(HostCall call) {
    // The ordered variant keeps the keys as inserted, so lines read time, on, call, args, then
    // error or clipboard when there is one.
    nlohmann::ordered_json line;
    line["time"] = JsonLinesFile::stamp(call.time);
    line["on"] = call.target;
    line["call"] = call.method;
    line["args"] = call.args;
    if (!call.error.empty()) {
        line["error"] = call.error;
    }
    if (!call.clipboard.empty()) {
        line["clipboard"] = call.clipboard;
    }
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8,
    // which would otherwise make dump throw.
    file_.append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    calls_.push_back(std::move(call));
}

void DesktopHost::refuse(HostCall call, std::string error) {
    // The error goes into the record before the throw, so refused calls show up in the file and in
    // calls_ too.
    call.error = error;
    record(std::move(call));
    throw HostError(error);
}

void DesktopHost::send(const std::string& method, const std::string& argument) {
    // The received count is known only after delivery, so the message's line follows any calls
    // recorded while it was being delivered.
    const int received = engine_.sendMessage(settings_.receiver, method, argument);
    HostMessage& message =
        messages_.emplace_back(HostMessage{now(), settings_.receiver, method, argument, received});
    nlohmann::ordered_json line;
    line["time"] = JsonLinesFile::stamp(message.time);
    line["message"] = message.method;
    line["to"] = message.receiver;
    line["arg"] = message.argument;
    line["received"] = message.received;
    file_.append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopHost::requestReward() {
    if (settings_.reward == HostReward::None) {
        return;
    }
    const std::string_view reply = settings_.reward == HostReward::Ok ? kRewardReply : kFailReply;
    // A request at 10.0 with a delay of 2 falls due at 12.0 and leaves in the first beforeUpdate
    // at or after that. Even a zero delay waits for a beforeUpdate, so the reply never arrives
    // inside the ADShowReward call.
    replies_.push_back(Reply{now() + settings_.rewardDelaySeconds, "ReceiveRewardFromAndroid",
                             std::string(reply)});
}

void DesktopHost::share(const std::string& text, HostCall& call) {
    // Stored whether or not a real clipboard exists, so headless runs can still check the shared
    // text. A failing SDL clipboard only logs a warning.
    call.clipboard = text;
    // The clipboard belongs to the video system; a headless run has none.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) != 0) {
        engine_.log().warning(std::string("clipboard: ") + SDL_GetError());
    }
    engine_.log().info("shared to the clipboard: " + text);
}

} // namespace tw
