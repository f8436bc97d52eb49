/*
 * Draws a Dear ImGui window over the running game and passes the edits made in it to the engine.
 * While the panel is open, handle_event feeds it SDL events and draw rebuilds its widgets from the
 * live objects each frame. The selection, the last pointer position and the last error carry over
 * between frames. A field edit runs from draw_field through apply to LiveEditor, and a refusal is
 * shown by draw_header at the next draw.
 */
#include "app/live_editor_panel.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/frame_statistics.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"
#include "platform/render/gl_context.h"

namespace triform {

namespace {

constexpr float kMaxTimeScale = 4.0f;

bool is_pointer_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return true;
        default:
            return false;
    }
}

bool is_keyboard_event(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
}

}  // namespace

// The order matters: the ImGui context must exist before GetIO and both backends, and the window's
// GL context must be current. Each failure path undoes just the steps already done.
std::unique_ptr<LiveEditorPanel> LiveEditorPanel::create(SDL_Window* window, Engine& engine) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file left in the working folder
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext())) {
        log::error("inspector: Dear ImGui's SDL set-up failed");
        ImGui::DestroyContext();
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        log::error("inspector: Dear ImGui's OpenGL 3 set-up failed");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return nullptr;
    }
    return std::unique_ptr<LiveEditorPanel>(new LiveEditorPanel(engine));
}

// Runs create's steps backwards: the backends shut down while the ImGui context still exists, and
// the OpenGL one deletes GL objects, so the window's GL context must outlive the panel.
LiveEditorPanel::~LiveEditorPanel() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool LiveEditorPanel::handle_event(const SDL_Event& event) {
    if (!open_) {
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_MOUSEMOTION) {
        pointer_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        pointer_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
    }
    // ImGui works these flags out in NewFrame, so the answer follows the last frame drawn, not
    // this event alone.
    const ImGuiIO& io = ImGui::GetIO();
    return (io.WantCaptureMouse && is_pointer_event(event)) ||
           (io.WantCaptureKeyboard && is_keyboard_event(event));
}

void LiveEditorPanel::draw(const FrameStatistics& frames, const render::RenderWindow& window) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    if (pointer_) {
        // Where the events put the pointer, as the game reads it: the backend polls the
        // pointer only while SDL counts the window focused or hovered, which a window without
        // a window manager (or one just clicked into) may not be yet, and a click there
        // landed where the pointer had been.
        ImGui::GetIO().MousePos = {pointer_->x, pointer_->y};
    }
    // NewFrame reads the input the two backends have just gathered, so the pointer override has to
    // come after them and before this call.
    ImGui::NewFrame();
    // With no layout file, FirstUseEver applies the place and size when the window first appears;
    // a user's move or resize then lasts until the panel is destroyed.
    ImGui::SetNextWindowPos({12.0f, 40.0f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({470.0f, 640.0f}, ImGuiCond_FirstUseEver);
    // The window's close button clears open_ directly, without toggle. Begin returns false while
    // the window is collapsed, yet End must be called either way.
    if (ImGui::Begin("Inspector (F4)", &open_)) {
        draw_header(frames, window);
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("tree", {0.0f, 200.0f}, true);
            if (Scene* scene = engine_.scene()) {
                for (SceneObject* root : scene->roots()) {
                    draw_tree_node(*root);
                }
            }
            ImGui::EndChild();
            // Comes after the tree, so an object clicked there is shown in the same frame.
            draw_selected();
        }
        if (ImGui::CollapsingHeader("Class-wide fields")) {
            draw_class_wide_fields();
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void LiveEditorPanel::draw_header(const FrameStatistics& frames,
                                  const render::RenderWindow& window) {
    const auto& drawn = window.last_frame_stats();
    ImGui::Text("%.0f frames/s   mean %.1f ms   longest %.1f ms", frames.frames_per_second(),
                frames.mean_seconds() * 1000.0, frames.longest_seconds() * 1000.0);
    ImGui::Text("frame %ld   %llu draw calls   %llu triangles", engine_.time().frame,
                drawn.draw_calls, drawn.triangles);
    // A copy read afresh each frame, so a scale changed elsewhere shows here; the engine is told
    // only when the slider changes it.
    float scale = engine_.time().time_scale;
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, kMaxTimeScale, "%.2f")) {
        engine_.set_time_scale(scale);
    }
    if (!last_error_.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, {1.0f, 0.45f, 0.4f, 1.0f});
        ImGui::TextWrapped("%s", last_error_.c_str());
        ImGui::PopStyleColor();
    }
}

// Draws one object, then recurses into its children while the node is open. ImGui reports a leaf
// as open, so a childless object skips the loop but still needs its TreePop.
void LiveEditorPanel::draw_tree_node(SceneObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.child_count() == 0) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (selected_.get() == &object) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    if (!object.active_in_hierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    }
    // The object's address is the ImGui ID, so siblings of the same name stay apart and a renamed
    // object keeps its open state.
    const bool expanded = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    // Must give the same answer as the test above, or ImGui's style stack is left uneven.
    if (!object.active_in_hierarchy()) {
        ImGui::PopStyleColor();
    }
    // A click on the arrow also counts as an item click; the second test keeps opening or closing
    // a node from changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        selected_ = object.ref();
    }
    if (expanded) {
        for (std::size_t i = 0; i < object.child_count(); ++i) {
            if (SceneObject* child = object.child(i)) {
                draw_tree_node(*child);
            }
        }
        ImGui::TreePop();
    }
}

void LiveEditorPanel::draw_selected() {
    SceneObject* object = selected_.get();
    if (object == nullptr) {
        ImGui::TextDisabled("Pick an object in the tree.");
        return;
    }
    ImGui::TextUnformatted(object->path().c_str());
    bool active = object->active_self();
    if (ImGui::Checkbox("active", &active)) {
        object->set_active(active);
    }
    for (const auto& component : object->components()) {
        const TypeInfo* type = component->type_info();
        if (type == nullptr) {
            continue;
        }
        // Two components of one type would have the same labels; the address keeps their widgets
        // apart.
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(type->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = component->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) {
                component->set_enabled(enabled);
            }
            for (const FieldInfo* field : LiveEditor::instance_fields(*component)) {
                draw_field(component.get(), *type, *field);
            }
        }
        ImGui::PopID();
    }
}

void LiveEditorPanel::draw_class_wide_fields() {
    for (const TypeInfo* type : LiveEditor::types_with_class_wide_fields()) {
        if (ImGui::TreeNode(type->name.c_str())) {
            for (const FieldInfo* field : LiveEditor::class_wide_fields(*type)) {
                draw_field(nullptr, *type, *field);
            }
            ImGui::TreePop();
        }
    }
}

// Reads the field each frame and lets the widget edit a local copy, which is written back only
// through apply. Both the registered type and the JSON kind must fit a typed widget, or the row
// falls through to the text box. A float field holding the integer 2 passes is_number and shows as
// 2.000.
void LiveEditorPanel::draw_field(Component* component, const TypeInfo& type,
                                 const FieldInfo& field) {
    ImGui::PushID(&field);
    const nlohmann::json value = field.read(component);
    const char* label = field.name.c_str();
    if (field.read_only) {
        ImGui::Text("%s: %s", label, LiveEditor::text_of(value).c_str());
    } else if (field.type == "bool" && value.is_boolean()) {
        bool flag = value.get<bool>();
        if (ImGui::Checkbox(label, &flag)) {
            apply(component, type, field, flag);
        }
    } else if (field.type == "int" && value.is_number_integer()) {
        int number = value.get<int>();
        // The buttons step by 1, or by 10 with Ctrl held; typed digits wait for Enter.
        if (ImGui::InputInt(label, &number, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) {
            apply(component, type, field, number);
        }
    } else if (field.type == "float" && value.is_number()) {
        float number = value.get<float>();
        if (ImGui::InputFloat(label, &number, 0.0f, 0.0f, "%.3f",
                              ImGuiInputTextFlags_EnterReturnsTrue)) {
            apply(component, type, field, number);
        }
    } else {
        // Everything else as the scene files write it; Enter applies.
        std::string text = LiveEditor::text_of(value);
        if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
            apply(component, type, field, LiveEditor::value_of(text));
        }
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s", field.type.c_str());
        }
    }
    ImGui::PopID();
}

// A null component selects the class-wide write. After a refusal the next frame reads the field
// again, so the widget goes back to the value still held.
void LiveEditorPanel::apply(Component* component, const TypeInfo& type, const FieldInfo& field,
                            const nlohmann::json& value) {
    std::string error;
    const bool written = component != nullptr
                             ? live_editor_.write_field(*component, field.name, value, error)
                             : live_editor_.write_class_wide(type, field.name, value, error);
    if (written) {
        // An accepted edit clears the message even when it was about another field.
        last_error_.clear();
        return;
    }
    last_error_ = error;
    log::error("inspector: {}", error);
}

}  // namespace triform
