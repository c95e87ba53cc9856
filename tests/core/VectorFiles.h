/*
 * Locates and reads the test vectors, pairs of files in the nrbf folder that share a base name:
 * the .Gd holds a save's bytes and the .json the same record as text. Tests take base names from
 * the lists here, read both halves, and turn the names into test names with testName.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tw::test {

// The name needs its extension; vectorBytes and vectorJson add theirs to a base name.
inline std::filesystem::path vectorPath(const std::string& name) {
    return std::filesystem::path(TARNWHEEL_TEST_DATA) / "nrbf" / name;
}

// The stream iterators copy every byte, whitespace included. A file that cannot be opened gives an
// empty vector and no error, so a mistyped name shows up later as a failed comparison.
inline std::vector<std::uint8_t> vectorBytes(const std::string& name) {
    std::ifstream in(vectorPath(name + ".Gd"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string vectorJson(const std::string& name) {
    std::ifstream in(vectorPath(name + ".json"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every vector, and the subsets the format's promises are about.
inline const std::vector<std::string> kAllVectors{"player-first-run",
                                                  "player-played",
                                                  "player-null-lists",
                                                  "player-empty-lists",
                                                  "player-exact-capacity",
                                                  "player-300-cars",
                                                  "player-700-envs",
                                                  "player-shared-entry",
                                                  "player-null-entry",
                                                  "promo-defaults",
                                                  "promo-shared-and-odd-strings"};

// Written from their values alone: no shared objects, lists built by adds.
inline const std::vector<std::string> kBuiltByAdds{
    "player-first-run", "player-played",   "player-null-lists", "player-empty-lists",
    "player-300-cars",  "player-700-envs", "promo-defaults"};

// Without shared objects: a record read from them writes back unchanged.
inline const std::vector<std::string> kUnshared{
    "player-first-run",   "player-played",         "player-null-lists",
    "player-empty-lists", "player-exact-capacity", "player-300-cars",
    "player-700-envs",    "player-null-entry",     "promo-defaults"};

// GoogleTest allows no dashes in test names, so player-300-cars becomes player_300_cars. Two
// vectors that differ just in '-' and '_' would clash.
inline std::string testName(const std::string& vector) {
    std::string name = vector;
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

} // namespace tw::test
