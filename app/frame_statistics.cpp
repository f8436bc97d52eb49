#include "app/frame_statistics.h"

#include <algorithm>
#include <numeric>

namespace triform {

void FrameStatistics::add(double seconds) {
    frames_[next_] = seconds;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

double FrameStatistics::mean_seconds() const {
    if (count_ == 0) {
        return 0.0;
    }
    // Unfilled slots are zero, so the sum of all of them is the sum of the frames held.
    return std::accumulate(frames_.begin(), frames_.end(), 0.0) / static_cast<double>(count_);
}

double FrameStatistics::longest_seconds() const {
    return count_ == 0 ? 0.0 : *std::max_element(frames_.begin(), frames_.end());
}

double FrameStatistics::frames_per_second() const {
    const double mean = mean_seconds();
    return mean > 0.0 ? 1.0 / mean : 0.0;
}

}  // namespace triform
