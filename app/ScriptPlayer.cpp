/*
 * Plays an input script against game time. playDue walks the events in script order, stops at the
 * first one not yet due and resumes there on the next call, so it is meant to be called again and
 * again as the game runs. A scene-load listener supplies the moments that event times count from.
 * playAction carries out a single event, and describeMissing words the failure when it returns
 * false.
 */
#include "app/ScriptPlayer.h"

#include "app/ButtonPress.h"
#include "engine/core/Engine.h"

namespace tw::app {

ScriptPlayer::ScriptPlayer(Engine& engine, InputScript script, const GameHooks& hooks)
    : engine_(engine), script_(std::move(script)), hooks_(hooks) {
    // Covers a player made after its scene has loaded: times count from here until another load.
    sceneStart_ = engine.time().time();
    // The listener captures this, so the player must stay at one address while connected.
    connection_ = engine.scenes().onLoaded([this](const std::string& name, int) {
        sceneStart_ = engine_.time().time();
        // Only the section right after the current one is looked for. If its scene loads again
        // before that section begins, the later load becomes its start.
        const std::size_t next = static_cast<std::size_t>(section_) + 1;
        if (next < script_.sections.size() && name == script_.sections[next]) {
            nextSectionStart_ = sceneStart_;
        }
    });
}

std::string ScriptPlayer::playDue() {
    for (; next_ < script_.events.size(); ++next_) {
        const ScriptEvent& event = script_.events[next_];
        // Moves one section at a time, and each step uses up one recorded load. An event two
        // sections ahead therefore waits for two loads.
        while (event.section != section_) {
            if (!nextSectionStart_) {
                return {};
            }
            ++section_;
            sectionStart_ = *nextSectionStart_;
            nextSectionStart_.reset();
        }
        // Section 0 counts from the latest load of any scene, while later sections keep the load
        // that opened them. With a section opened at 12.0 s, its event at 3.0 plays once game time
        // reaches 15.0.
        const double start = section_ == 0 ? sceneStart_ : sectionStart_;
        if (event.time > engine_.time().time() - start) {
            break;
        }
        // A T+REAL event holds back the ones after it until its real wait is over.
        const double real = engine_.time().unscaledTime();
        // The wait starts at the first call that finds the event due in game time. With a
        // realDelay of 2 first seen at 40.0 it plays from 42.0; a delay of 0 passes in the same
        // call.
        if (!realWaitStart_) {
            realWaitStart_ = real;
        }
        if (real - *realWaitStart_ < event.realDelay) {
            break;
        }
        // Cleared so that the next event starts a wait of its own. On failure next_ stays put, so
        // another call would try the same event again.
        realWaitStart_.reset();
        if (!playAction(engine_, hooks_, event.action)) {
            return "line " + std::to_string(event.line) + ": " + describeMissing(event.action);
        }
        if (onPlayed) {
            onPlayed(event);
        }
    }
    return {};
}

bool playAction(Engine& engine, const GameHooks& hooks, const ScriptAction& action) {
    if (const auto* key = std::get_if<KeyEvent>(&action)) {
        key->down ? engine.input().pressKey(key->key) : engine.input().releaseKey(key->key);
        return true;
    }
    if (const auto* click = std::get_if<ClickEvent>(&action)) {
        return clickAt(engine, click->path);
    }
    if (const auto* press = std::get_if<PressEvent>(&action)) {
        return pressBound(engine, press->component, press->method, press->argument);
    }
    if (const auto* teleport = std::get_if<TeleportEvent>(&action)) {
        // An empty teleport hook counts as a failed event, not as one to skip.
        return hooks.teleport && hooks.teleport(engine, *teleport);
    }
    // The last alternative is fetched without a test: a new kind of action needs its own branch
    // above, or std::get throws here.
    const auto& message = std::get<MessageEvent>(action);
    return engine.sendMessage(message.object, message.method, message.argument) > 0;
}

// Key events have no branch since playAction never fails on them; passing one would throw at the
// final std::get.
std::string describeMissing(const ScriptAction& action) {
    if (const auto* click = std::get_if<ClickEvent>(&action)) {
        return "no button on screen at " + click->path;
    }
    if (std::holds_alternative<TeleportEvent>(action)) {
        return "no player vehicle to teleport, or no ground below the point";
    }
    if (const auto* message = std::get_if<MessageEvent>(&action)) {
        return "no active object " + message->object + " takes the message " + message->method;
    }
    const auto& press = std::get<PressEvent>(action);
    return "no button on screen calls " + press.component + "." + press.method +
           (press.argument ? " " + *press.argument : std::string());
}

} // namespace tw::app
