/*
 * Queues pictures and texts as draw commands for the current frame. The static draw calls find the
 * Overlay through the scene's UiSystem, fill a recycled command and add it to the list; without a
 * UiSystem they draw nothing. clear moves the finished commands to a spare list, and reused takes
 * their string memory from there.
 */
#include "platform/ui/overlay.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace triform {

Overlay* Overlay::of(Scene& scene) {
    if (UiSystem* ui = scene.system<UiSystem>()) {
        return &ui->overlay();
    }
    // Every frame would repeat it; once is enough to point at the missing set-up.
    static bool reported = false;
    // One flag serves every scene, so after the first report other scenes stay silent too.
    if (!reported) {
        reported = true;
        log::error(
            "overlay drawing in scene '{}' is dropped: the scene has no UiSystem "
            "(call install_ui before making scenes)",
            scene.name());
    }
    return nullptr;
}

void Overlay::clear() {
    spare_.clear();  // what last frame left over; its vector keeps its room
    for (UiDrawCommand& command : commands_) {
        spare_.push_back(std::move(command));
    }
    commands_.clear();
}

UiDrawCommand Overlay::reused() {
    UiDrawCommand command;
    if (!spare_.empty()) {
        // Both strings are taken, whichever kind the old command was, and emptied below so no old
        // text shows. The other fields keep their defaults, so no earlier tint or rotation carries
        // over.
        command.quad.picture = std::move(spare_.back().quad.picture);
        command.text.text = std::move(spare_.back().text.text);
        spare_.pop_back();
        command.quad.picture.clear();
        command.text.text.clear();
    }
    return command;
}

void Overlay::draw_picture(Scene& scene, const PixelRect& rect, std::string_view picture,
                           const Color& tint, float rotation_degrees, glm::vec2 pivot) {
    Overlay* overlay = of(scene);
    if (overlay == nullptr) {
        return;
    }
    UiDrawCommand command = overlay->reused();
    command.kind = UiDrawKind::Quad;
    command.quad.rect = rect;
    command.quad.color = tint;
    // Copied into the command, so the caller's text need only last for this call.
    command.quad.picture.assign(picture);
    command.quad.rotation_degrees = rotation_degrees;
    // The renderer takes the pivot as a fraction of the rect; an empty rect has no fraction.
    for (int axis = 0; axis < 2; ++axis) {
        // A rect starting at 100 and 50 wide with its pivot at 125 gives 0.5; a pivot at 200,
        // outside the rect, gives 2.
        command.quad.pivot[axis] =
            rect.size[axis] != 0.0f ? (pivot[axis] - rect.min[axis]) / rect.size[axis] : 0.5f;
    }
    overlay->add(std::move(command));
}

void Overlay::draw_picture(Scene& scene, const PixelRect& rect, std::string_view picture,
                           const Color& tint) {
    draw_picture(scene, rect, picture, tint, 0.0f, rect.center());
}

void Overlay::draw_text(Scene& scene, const PixelRect& rect, std::string_view text,
                        float pixel_size, const Color& color, TextAlignment alignment) {
    Overlay* overlay = of(scene);
    if (overlay == nullptr) {
        return;
    }
    UiDrawCommand command = overlay->reused();
    command.kind = UiDrawKind::Text;
    command.text.text.assign(text);
    command.text.rect = rect;
    command.text.pixel_size = pixel_size;
    command.text.color = color;
    command.text.alignment = alignment;
    overlay->add(std::move(command));
}

}  // namespace triform
