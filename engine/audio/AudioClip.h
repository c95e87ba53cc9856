#pragma once

#include <string>
#include <vector>

namespace tw::audio {

// Decoded sound: float samples in -1..1, interleaved when there are two channels.
struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 1; // 1 or 2
    std::vector<float> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

} // namespace tw::audio
