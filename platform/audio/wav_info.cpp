/*
 * Walks the chunks of a RIFF/WAVE file from front to back, keeps the format fields it meets and
 * turns the size of the data chunk into a length in seconds. The format chunk has to come before
 * the data chunk, since the length is computed from it. The results gather in a local struct that
 * is copied out on success, so a failed read leaves the caller's struct as it was.
 */
#include "platform/audio/wav_info.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace triform {

namespace {

std::uint32_t le32(const unsigned char* p) {
    // Each byte is widened before its shift; a plain int shifted by 24 could run into the sign
    // bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool read_wav_info(const std::filesystem::path& path, WavInfo& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be opened";
        return false;
    }
    std::array<unsigned char, 12> riff{};
    if (!file.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        error = path.string() + ": not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    WavInfo info;
    bool have_format = false;
    std::array<unsigned char, 8> chunk{};
    while (file.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        const std::uint32_t size = le32(chunk.data() + 4);
        if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> format{};
            if (size < format.size() ||
                !file.read(reinterpret_cast<char*>(format.data()), format.size())) {
                break;
            }
            if (le16(format.data()) != 1) {
                error = path.string() + ": only uncompressed PCM WAV is supported";
                return false;
            }
            info.channels = le16(format.data() + 2);
            info.sample_rate = static_cast<int>(le32(format.data() + 4));
            info.bits_per_sample = le16(format.data() + 14);
            // A rate above the int range turns negative in the cast and fails here like a zero
            // would.
            have_format = info.channels > 0 && info.sample_rate > 0 && info.bits_per_sample > 0;
            // The first 16 bytes are already read; a size of 18 skips 2 more, and an odd size one
            // extra pad byte.
            file.seekg(size - format.size() + (size & 1u), std::ios::cur);
        } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
            if (!have_format) {
                break;
            }
            // A truncated file holds less than its header claims; its length is what is there.
            const std::streamoff here = file.tellg();
            file.seekg(0, std::ios::end);
            const std::streamoff present = std::max<std::streamoff>(0, file.tellg() - here);
            const double bytes = std::min<double>(size, static_cast<double>(present));
            const double frame_bytes = info.channels * (info.bits_per_sample / 8.0);
            // For example, 88200 bytes of 16-bit stereo at 44100 Hz: 4 bytes a frame, 22050
            // frames, 0.5 seconds.
            info.length_seconds = bytes / frame_bytes / info.sample_rate;
            out = info;
            return true;
        } else {
            file.seekg(size + (size & 1u), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    error = path.string() + ": broken WAV file (missing or truncated format or data chunk)";
    return false;
}

}  // namespace triform
