// Field values as scenes and the runner write them: one JSON value written into every field of
// a registered component type (ints, floats, vectors, colours, rotations, enums, lists,
// object and template references, animation data...). A value either fits or is refused
// with a message; what fits reads back.
#include <algorithm>
#include <functional>

#include "fuzz_game.h"
#include "platform/core/json_file.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace {

// References name objects of a small fixed scene by path.
class PathRefs : public triform::RefContext {
  public:
    explicit PathRefs(triform::Scene& scene) : scene_(scene) {}
    bool resolve(const nlohmann::json& value, triform::ObjectRef& out,
                 std::string& error) const override {
        if (value.is_null()) {
            out = {};
            return true;
        }
        triform::SceneObject* found =
            value.is_string() ? scene_.find_path(value.get<std::string>()) : nullptr;
        if (found == nullptr) {
            error = "no such object";
            return false;
        }
        out = found->ref();
        return true;
    }
    bool template_exists(std::string_view name) const override { return name == "Bullet"; }

  private:
    triform::Scene& scene_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace triform;
    GameApp& app = fuzz::game();
    std::string error;
    std::optional<nlohmann::json> value =
        parse_json_text(fuzz::as_text(data, size), "value.json", error);
    if (!value) {
        return 0;
    }
    static std::unique_ptr<Scene> scene = [&] {
        std::unique_ptr<Scene> s = app.engine().make_scene("codecs");
        s->create_object("level", nullptr);
        s->create_object("Panel", s->find_path("level"));
        return s;
    }();
    PathRefs refs(*scene);
    // One type per input, picked by the input's text: every field of all types per input
    // would make each run a hundred times slower and tell the fuzzer no more.
    static const std::vector<const TypeInfo*> types = [] {
        std::vector<const TypeInfo*> creatable;
        for (const TypeInfo* type : TypeRegistry::instance().all()) {
            if (type->create) {
                creatable.push_back(type);
            }
        }
        std::sort(creatable.begin(), creatable.end(),
                  [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
        return creatable;
    }();
    const std::size_t pick = std::hash<std::string_view>()(fuzz::as_text(data, size));
    for (const TypeInfo* type : {types[pick % types.size()]}) {
        // On an object of a scene that never starts: fields are set, nothing comes to life.
        SceneObject& object = scene->create_object("probe", scene->find_path("level"));
        Component& component = object.add_component(type->create(), type);
        for (const FieldInfo& field : type->fields) {
            std::string message;
            if (field.write(&component, *value, refs, message)) {
                (void)field.read(&component)
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            } else if (message.empty()) {
                __builtin_trap();  // a refusal must say why
            }
        }
        scene->destroy_immediate(object);
    }
    fuzz::forget_log();
    return 0;
}
