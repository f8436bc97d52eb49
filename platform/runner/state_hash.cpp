/*
 * Flattens the engine's state into an ordered list of text items, hashes each value, and folds
 * names and value hashes into one number. state_digest drives it: it fills a DigestBuilder from
 * the clock, the scene tree, the static fields and the store, then take() numbers repeated names
 * and hands the list over. The folds depend on order, so two digests compare equal only if both
 * runs list their items in the same sequence.
 */
#include "platform/runner/state_hash.h"

#include <fmt/format.h>

#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/store/key_value_store.h"

namespace triform {
namespace {

// 64-bit FNV-1a: simple, stable across runs and machines of one byte order.
class Hasher {
  public:
    // The product wraps modulo 2^64, which is defined for unsigned integers. A size of zero leaves
    // the value as it was.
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
    // Feeds the object's raw bytes, so use it only with types that have no padding; here it takes
    // 64-bit hashes.
    template <typename T>
    void scalar(T v) {
        bytes(&v, sizeof v);
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

class DigestBuilder {
  public:
    // The item's hash covers the value alone. The names join in later, in total() and
    // objects_total().
    void add(const std::string& object, std::string part, std::string value) {
        Hasher h;
        h.text(value);
        digest_.items.push_back({object, std::move(part), std::move(value), h.value()});
    }
    // Each item named once: a part met again on one object gets "#2", "#3", ...
    StateDigest take() {
        // The count is keyed on the part before its suffix is added, so a third "x" on one object
        // becomes "x#3". The suffix is part of the name that total() hashes.
        std::unordered_map<std::string, int> seen;
        for (StateItem& item : digest_.items) {
            const int n = ++seen[item.object + '\n' + item.part];
            if (n > 1) {
                item.part += fmt::format("#{}", n);
            }
        }
        // Moves the list out and so ends the builder's use: call it last, once.
        return std::move(digest_);
    }

  private:
    StateDigest digest_;
};

// Shortest text that reads back as the same float: equal text, equal bits (but for NaNs).
std::string floats(const float* v, std::size_t n) {
    // The separator goes before each number but the first: 0.5, 1.25, -3.5 gives "0.5 1.25 -3.5".
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += (i == 0 ? "" : " ") + fmt::format("{}", v[i]);
    }
    return out;
}

void add_object(DigestBuilder& d, const std::string& path, const SceneObject& o) {
    d.add(path, "active",
          fmt::format("{} {}", o.active_self() ? 1 : 0, o.active_in_hierarchy() ? 1 : 0));
    // glm keeps x, y and z side by side, so a pointer to x reads all three.
    d.add(path, "position", floats(&o.local_position().x, 3));
    const glm::quat& r = o.local_rotation();
    // Copied by name because glm's order of quaternion members in memory depends on its build
    // settings.
    const float q[4] = {r.w, r.x, r.y, r.z};
    d.add(path, "rotation", floats(q, 4));
    d.add(path, "scale", floats(&o.local_scale().x, 3));
    std::map<std::string, int> seen;  // components of one type: Type, Type#2, ...
    for (const auto& component : o.components()) {
        const std::string type(component->type_name());
        const int n = ++seen[type];
        const std::string name = n == 1 ? type : fmt::format("{}#{}", type, n);
        d.add(path, name, component->enabled() ? "enabled" : "disabled");
        // A component without type info still has its enabled item, just no fields.
        if (const TypeInfo* info = component->type_info()) {
            for (const FieldInfo& field : info->fields) {
                if (!field.is_static) {
                    // By default dump throws on text that is not valid UTF-8; "replace"
                    // substitutes such bytes, so a bad string cannot stop the digest.
                    d.add(path, name + "." + field.name,
                          field.read(component.get())
                              .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
                }
            }
        }
    }
}

}  // namespace

// Renaming or reordering objects changes the result even when no value differs.
std::uint64_t StateDigest::total() const {
    Hasher h;
    for (const StateItem& item : items) {
        h.text(item.object);
        h.text(item.part);
        h.scalar(item.hash);
    }
    return h.value();
}

// The same fold as total() over fewer items; with no scene objects it returns the hasher's start
// value.
std::uint64_t StateDigest::objects_total() const {
    Hasher h;
    for (const StateItem& item : items) {
        if (is_object_item(item)) {
            h.text(item.object);
            h.text(item.part);
            h.scalar(item.hash);
        }
    }
    return h.value();
}

// These three names must match the ones state_digest uses; a new group there has to be added here
// too, or it counts as a scene object.
bool is_object_item(const StateItem& item) {
    return item.object != "(clock)" && item.object != "(class-wide)" && item.object != "(store)";
}

StateDigest state_digest(const Engine& engine, const KeyValueStore* store) {
    DigestBuilder d;
    const GameTime& time = engine.time();
    d.add("(clock)", "frame", fmt::format("{}", time.frame));
    d.add("(clock)", "time", fmt::format("{}", time.time));
    d.add("(clock)", "unscaled_time", fmt::format("{}", time.unscaled_time));
    d.add("(clock)", "time_scale", fmt::format("{}", time.time_scale));
    // Without a scene the digest goes straight from the clock to the static fields.
    if (const Scene* scene = engine.scene()) {
        d.add("(clock)", "scene", engine.active_scene_name());
        // Depth first, children in order: the order the hierarchy shows, never a container's.
        struct Entry {
            const SceneObject* object;
            std::string path;
        };
        std::vector<Entry> stack;
        // Repeats are counted among the children of one parent. Children A, B, A are named A, B,
        // A#2 and pushed in reverse, so A is popped first and its whole subtree is listed before
        // B.
        auto push_children = [&stack](const std::string& parent,
                                      const std::vector<const SceneObject*>& children) {
            std::map<std::string, int> seen;
            std::vector<Entry> named;
            for (const SceneObject* c : children) {
                const int n = ++seen[c->name()];
                std::string path = parent.empty() ? c->name() : parent + "/" + c->name();
                named.push_back({c, n == 1 ? path : fmt::format("{}#{}", path, n)});
            }
            for (auto it = named.rbegin(); it != named.rend(); ++it) {
                stack.push_back(std::move(*it));
            }
        };
        const std::vector<SceneObject*> roots = scene->roots();
        push_children("", {roots.begin(), roots.end()});
        while (!stack.empty()) {
            // Taken off the stack by value, since push_children may reallocate the vector while
            // e.path is still in use.
            Entry e = std::move(stack.back());
            stack.pop_back();
            add_object(d, e.path, *e.object);
            std::vector<const SceneObject*> children;
            for (std::size_t i = 0; i < e.object->child_count(); ++i) {
                if (const SceneObject* c = e.object->child(i)) {
                    children.push_back(c);
                }
            }
            push_children(e.path, children);
        }
    }
    // The items follow the registry's own order, so that order feeds into total().
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        for (const FieldInfo& field : type->fields) {
            if (field.is_static) {
                // A static field belongs to no instance, hence the null object.
                d.add("(class-wide)", type->name + "." + field.name,
                      field.read(nullptr).dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::replace));
            }
        }
    }
    if (store != nullptr) {
        for (const auto& [key, value] : store->values()) {
            // The type shows in the text: the integer 5 becomes int 5, the string 5 becomes "5" in
            // quotes, so their hashes differ.
            d.add("(store)", key,
                  std::holds_alternative<int>(value)
                      ? fmt::format("int {}", std::get<int>(value))
                      : nlohmann::json(std::get<std::string>(value))
                            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    }
    return d.take();
}

std::uint64_t state_hash(const Engine& engine, const KeyValueStore* store) {
    return state_digest(engine, store).total();
}

// Padded with zeros to a fixed width: 255 gives 00000000000000ff.
std::string hash_text(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}

// XORs the upper half into the lower so that both count: 0x0000000100000002 gives 00000003.
std::string item_hash_text(std::uint64_t hash) {
    return fmt::format("{:08x}", static_cast<std::uint32_t>(hash ^ (hash >> 32)));
}

}  // namespace triform
