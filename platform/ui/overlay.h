#pragma once
// Immediate-mode drawing over the user interface: behaviours draw pictures and text in
// screen rects every frame (the radar and its blips). Commands are cleared at the start of
// each frame's update (the UiSystem's before-frame work), so draw from frame or late-frame
// calls; they come last in the draw list, on top of every canvas.
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/ui/ui_draw_list.h"

namespace triform {

class Scene;

class Overlay {
  public:
    // A picture in `rect` (screen pixels), tinted, turned counter-clockwise by
    // `rotation_degrees` about `pivot` (a screen pixel).
    static void draw_picture(Scene& scene, const PixelRect& rect, std::string_view picture,
                             const Color& tint, float rotation_degrees, glm::vec2 pivot);
    // Unrotated.
    static void draw_picture(Scene& scene, const PixelRect& rect, std::string_view picture,
                             const Color& tint);
    static void draw_text(Scene& scene, const PixelRect& rect, std::string_view text,
                          float pixel_size, const Color& color,
                          TextAlignment alignment = TextAlignment::Left);

    void add(UiDrawCommand command) { commands_.push_back(std::move(command)); }
    // Empties the list; the commands' texts keep their memory for the next frame's.
    void clear();
    const std::vector<UiDrawCommand>& commands() const { return commands_; }

  private:
    static Overlay* of(Scene& scene);
    // A default command whose texts hold the memory of one drawn before.
    UiDrawCommand reused();

    std::vector<UiDrawCommand> commands_;
    std::vector<UiDrawCommand> spare_;  // last frame's commands, for their texts' memory
};

}  // namespace triform
