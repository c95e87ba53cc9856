#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace twtest {

// A shared list the recorders write their callbacks to, as "name:hook".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes every lifecycle callback it gets to the journal, tagged with its object's name.
class Recorder : public tw::Component {
    TW_COMPONENT(Recorder)
public:
    static void describe(tw::TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
    std::string label;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* hook) {
        journal().push_back((label.empty() ? object().name() : label) + ":" + hook);
    }
};

} // namespace twtest
