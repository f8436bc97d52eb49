#pragma once
// The rewarded-video advertising service the game asks for videos that pay a reward.
// Every callback arrives on the main thread between frames, never inside show().
#include <functional>
#include <string>
#include <string_view>

namespace triform {

enum class ShowResult { Failed, Skipped, Finished };

// What a placement holds right now; only a showable ad can be shown.
struct PlacementContent {
    std::string placement;
    bool showable = false;
};

class RewardedVideoService {
  public:
    using ShowCompleted = std::function<void(ShowResult)>;

    virtual ~RewardedVideoService() = default;

    virtual void initialize(std::string_view game_id, bool test_mode) = 0;
    virtual bool is_initialized() const = 0;
    virtual bool is_ready(std::string_view placement) const = 0;
    virtual PlacementContent placement_content(std::string_view placement) const = 0;
    // Shows a showable ad; `on_completed` receives how it ended, on a later frame.
    virtual void show(const PlacementContent& content, ShowCompleted on_completed) = 0;
};

}  // namespace triform
