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
    if (!reported) {
        reported = true;
        log::error(
            "overlay drawing in scene '{}' is dropped: the scene has no UiSystem "
            "(call install_ui before making scenes)",
            scene.name());
    }
    return nullptr;
}

void Overlay::draw_picture(Scene& scene, const PixelRect& rect, std::string_view picture,
                           const Color& tint, float rotation_degrees, glm::vec2 pivot) {
    Overlay* overlay = of(scene);
    if (overlay == nullptr) {
        return;
    }
    UiDrawCommand command;
    command.kind = UiDrawKind::Quad;
    command.quad.rect = rect;
    command.quad.color = tint;
    command.quad.picture = std::string(picture);
    command.quad.rotation_degrees = rotation_degrees;
    // The renderer takes the pivot as a fraction of the rect; an empty rect has no fraction.
    for (int axis = 0; axis < 2; ++axis) {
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
    UiDrawCommand command;
    command.kind = UiDrawKind::Text;
    command.text.text = std::string(text);
    command.text.rect = rect;
    command.text.pixel_size = pixel_size;
    command.text.color = color;
    command.text.alignment = alignment;
    overlay->add(std::move(command));
}

}  // namespace triform
