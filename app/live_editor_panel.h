#pragma once
// The live editor in the window (developer key F4): a Dear ImGui panel over the game with
// the frame statistics, the time scale, the scene tree, the chosen object's components with
// their registered fields, and every type's class-wide fields, all editable while the game
// runs. Values go through LiveEditor (the type registry), so a refused edit is shown and logged
// with the loader's message and changes nothing.
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/live_editor.h"
#include "platform/core/object_ref.h"

union SDL_Event;
struct SDL_Window;

namespace triform {

class Engine;
class FrameStatistics;
class SceneObject;
struct FieldInfo;

namespace render {
class RenderWindow;
}

class LiveEditorPanel {
  public:
    // Sets up Dear ImGui on the window's current GL context; null (logged) when it cannot.
    static std::unique_ptr<LiveEditorPanel> create(SDL_Window* window, Engine& engine);
    ~LiveEditorPanel();
    LiveEditorPanel(const LiveEditorPanel&) = delete;
    LiveEditorPanel& operator=(const LiveEditorPanel&) = delete;

    bool open() const { return open_; }
    void toggle() { open_ = !open_; }

    // While open, the panel sees every event; true when it takes it (the pointer is over the
    // panel, or a text box has the keyboard) and the game must not.
    bool handle_event(const SDL_Event& event);
    // Draws the panel over the frame just drawn (into the bound target).
    void draw(const FrameStatistics& frames, const render::RenderWindow& window);

  private:
    explicit LiveEditorPanel(Engine& engine) : engine_(engine), live_editor_(engine) {}
    void draw_header(const FrameStatistics& frames, const render::RenderWindow& window);
    void draw_tree_node(SceneObject& object);
    void draw_selected();
    void draw_class_wide_fields();
    // One field's row: a typed widget for bools and numbers, a JSON text box for the rest.
    // `component` is null for a class-wide field of `type`.
    void draw_field(Component* component, const TypeInfo& type, const FieldInfo& field);
    void apply(Component* component, const TypeInfo& type, const FieldInfo& field,
               const nlohmann::json& value);

    Engine& engine_;
    LiveEditor live_editor_;
    bool open_ = false;
    ObjectRef selected_;
    // The pointer's last position in the window's events (points from the top left).
    std::optional<glm::vec2> pointer_;
    std::string last_error_;
};

}  // namespace triform
