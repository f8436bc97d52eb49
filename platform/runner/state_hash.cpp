#include "platform/runner/state_hash.h"

#include <fmt/format.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace triform {
namespace {

// 64-bit FNV-1a: simple, stable across runs and machines of one byte order.
class Hasher {
  public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ p[i]) * 1099511628211ull;
        }
    }
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        bytes("\0", 1);  // "ab"+"c" differs from "a"+"bc"
    }
    template <typename T>
    void scalar(T v) {
        bytes(&v, sizeof v);
    }
    void vec(const float* v, std::size_t n) { bytes(v, n * sizeof(float)); }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

void hash_object(Hasher& h, const SceneObject& o) {
    h.text(o.path());
    h.scalar(o.active_self());
    h.scalar(o.active_in_hierarchy());
    h.vec(&o.local_position().x, 3);
    const glm::quat& r = o.local_rotation();
    const float q[4] = {r.w, r.x, r.y, r.z};
    h.vec(q, 4);
    h.vec(&o.local_scale().x, 3);
    for (const auto& component : o.components()) {
        h.text(component->type_name());
        h.scalar(component->enabled());
        if (const TypeInfo* type = component->type_info()) {
            for (const FieldInfo& field : type->fields) {
                if (!field.is_static) {
                    h.text(field.name);
                    h.text(field.read(component.get()).dump());
                }
            }
        }
    }
}

}  // namespace

std::uint64_t state_hash(const Engine& engine) {
    Hasher h;
    const GameTime& time = engine.time();
    h.scalar(time.frame);
    h.scalar(time.time);
    h.scalar(time.time_scale);
    if (const Scene* scene = engine.scene()) {
        h.text(engine.active_scene_name());
        // Depth first, children in order: the order the hierarchy shows, never a container's.
        std::vector<const SceneObject*> stack;
        const std::vector<SceneObject*> roots = scene->roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            stack.push_back(*it);
        }
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            hash_object(h, *o);
            for (std::size_t i = o->child_count(); i-- > 0;) {
                if (const SceneObject* c = o->child(i)) {
                    stack.push_back(c);
                }
            }
        }
    }
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        for (const FieldInfo& field : type->fields) {
            if (field.is_static) {
                h.text(type->name + "." + field.name);
                h.text(field.read(nullptr).dump());
            }
        }
    }
    return h.value();
}

std::string state_hash_text(const Engine& engine) {
    return fmt::format("{:016x}", state_hash(engine));
}

}  // namespace triform
