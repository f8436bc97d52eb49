#pragma once
// The window's recent frame times, for the live inspector: the mean and the longest of the
// last frames, and the frames a second they make.
#include <array>
#include <cstddef>

namespace triform {

class FrameStatistics {
  public:
    static constexpr std::size_t kFrames = 120;

    // One frame's real duration in seconds.
    void add(double seconds);
    std::size_t count() const { return count_; }
    double mean_seconds() const;
    double longest_seconds() const;
    double frames_per_second() const;

  private:
    std::array<double, kFrames> frames_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace triform
