#pragma once
// Reads a WAV file's format and length from its header, without decoding the samples
// (the headless backend needs clip lengths; the mixer decodes the samples itself).
#include <filesystem>
#include <string>

namespace triform {

struct WavInfo {
    int channels = 0;
    int sample_rate = 0;
    int bits_per_sample = 0;
    double length_seconds = 0.0;
};

// False with `error` set (naming the file) when it cannot be read or is not PCM WAV.
bool read_wav_info(const std::filesystem::path& path, WavInfo& out, std::string& error);

}  // namespace triform
