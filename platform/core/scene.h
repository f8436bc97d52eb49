#pragma once
// One loaded scene: its objects, the lists the frame loop walks, its routines and delayed
// calls, and its subsystems. Everything in it ends when another scene is loaded.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/invoke_scheduler.h"
#include "platform/core/prototype_store.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_object.h"
#include "platform/core/scene_system.h"

namespace triform {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every object, with disabled and destroyed calls if the scene was started.
    ~Scene();

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    const GameTime& time() const;

    // Creates an object under `parent` (or as a root). While the scene is being built, or
    // under an object that is not live yet, no lifecycle call runs until begin() or the
    // spawn finishes; otherwise the object is live at once.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Starts a loaded scene: created and enabled calls on every active object, in order.
    void begin();
    bool started() const { return started_; }

    // Spawns a copy of a template or resource, named "<template>(Clone)". Logs an error and
    // returns no object when the name is unknown. The template's data is read once per
    // scene; spawns copy the prototype made from it.
    ObjectRef spawn(std::string_view template_name, const glm::vec3& position,
                    const glm::quat& rotation, SceneObject* parent = nullptr);
    ObjectRef spawn(std::string_view template_name, SceneObject* parent = nullptr);
    // Runs the lifecycle for a subtree built while not live (used by spawning).
    void make_live(SceneObject& root);

    // Removes the object and its subtree at the end of this frame, or `delay` scaled
    // seconds later.
    void destroy(SceneObject& object, double delay = 0.0);
    void destroy(const ObjectRef& object, double delay = 0.0);
    // Removes it now. Not for use from inside the object's own calls.
    void destroy_immediate(SceneObject& object);

    // Lookups over active objects, in hierarchy pre-order.
    SceneObject* find(std::string_view name) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    void find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    // A path of names from a root ("level/General"), inactive objects included.
    SceneObject* find_path(std::string_view path) const;
    std::vector<SceneObject*> roots() const;
    // The same into `out` (cleared first), for per-frame callers that keep the list.
    void roots(std::vector<SceneObject*>& out) const;
    std::size_t object_count() const { return objects_.size(); }

    template <typename T>
    T* system() const {
        for (const auto& s : systems_) {
            if (auto* typed = dynamic_cast<T*>(s.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    SceneSystem& add_system(std::unique_ptr<SceneSystem> system);
    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

    // The move journal: objects whose local transform or parent changed since the journal was
    // last taken, each once (their subtrees moved with them). Kept from the first call to
    // track_moves() on; it has one reader, the scene's physics, which takes it before it
    // steps or answers a query.
    void track_moves() { moves_tracked_ = true; }
    // Hands the journal over in `out` (its old contents are dropped) and starts a new one.
    void take_moved(std::vector<ObjectId>& out);

    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    // Frame-loop steps, in the order the engine calls them.
    void run_first_frames();
    void run_physics_step(float step_seconds);
    void run_before_frame(float delta_seconds);
    void run_invokes();
    void run_frames();
    void run_routines();
    void run_after_frame(float delta_seconds);
    void run_late_frames();
    void run_end_of_frame();

  private:
    friend class SceneObject;
    friend class Component;

    void attach_root(SceneObject& object);
    void detach_root(SceneObject& object);
    void enlist(Component& component);
    void destroy_now(SceneObject& object);
    void collect_subtree(SceneObject& object, std::vector<SceneObject*>& out);
    void compact_frame_list();

    Engine* engine_;
    std::string name_;
    bool started_ = false;
    bool tearing_down_ = false;
    // While a spawn builds its template, new roots wait to go live until the spawned object
    // stands at its place (its components start there, not at the origin).
    int building_spawn_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // owner of every object
    std::vector<ObjectId> roots_;
    std::vector<Component*> frame_list_;  // components with frame calls; null = removed
    // The same components, in the same order, by the calls they have: a pass walks only those.
    std::vector<Component*> physics_step_list_;
    std::vector<Component*> late_frame_list_;
    std::vector<Component*> first_frame_list_;  // enabled but not started yet; null = removed
    bool frame_list_dirty_ = false;
    struct DelayedDestroy {
        ObjectRef object;
        double due;
    };
    std::vector<DelayedDestroy> delayed_destroys_;
    std::vector<ObjectRef> destroy_queue_;
    std::vector<SceneObject*> scratch_;
    bool moves_tracked_ = false;
    std::vector<ObjectId> moved_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    PrototypeStore prototypes_;
};

}  // namespace triform
