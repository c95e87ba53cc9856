#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace tw::test {

// Fractions compared as the 32-bit floats the records hold, so that two spellings of the same
// float ("55.0000038", "55.000004") agree. Objects compare in key order.
inline void asFloats(nlohmann::ordered_json& json) {
    if (json.is_number_float()) {
        json = static_cast<double>(static_cast<float>(json.get<double>()));
    } else if (json.is_structured()) {
        for (auto& child : json) {
            asFloats(child);
        }
    }
}

inline testing::AssertionResult sameJson(const std::string& actual, const std::string& expected) {
    auto a = nlohmann::ordered_json::parse(actual, nullptr, false);
    auto e = nlohmann::ordered_json::parse(expected, nullptr, false);
    if (a.is_discarded() || e.is_discarded()) {
        return testing::AssertionFailure() << "not JSON: " << actual;
    }
    asFloats(a);
    asFloats(e);
    if (a == e) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "\n  actual:   " << actual << "\n  expected: " << expected;
}

} // namespace tw::test
