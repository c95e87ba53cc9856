#pragma once

#include "engine/harness/Harness.h"
#include "engine/host/DesktopHost.h"
#include "services/AdEmpty.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace twtest {

// A harness with the desktop host installed (answering nothing unless told), the bridge's
// process-wide state reset, and the log kept on so its lines can be read.
class ServicesTest : public testing::Test {
protected:
    ServicesTest() {
        resetBridge();
        tw::DesktopHostSettings quiet;
        quiet.reward = tw::HostReward::None;
        host.configure(quiet);
    }
    ~ServicesTest() override {
        resetBridge();
        tw::Log::setEnabled(true);
    }

    static void resetBridge() {
        tw::AdEmpty::platform = tw::AdEmpty::platformName::VIVO;
        tw::AdEmpty::keepLogOn = true;
    }

    // The host methods called so far, in order.
    std::vector<std::string> hostMethods() const {
        std::vector<std::string> methods;
        for (const tw::HostCall& call : host.calls()) {
            methods.push_back(call.method);
        }
        return methods;
    }

    // The log's texts since the last clearLog.
    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const tw::LogLine& line : h.log()) {
            texts.push_back(line.text);
        }
        return texts;
    }

    tw::Harness h;
    tw::DesktopHost& host = h->part<tw::DesktopHost>();
};

} // namespace twtest
