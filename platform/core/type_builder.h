#pragma once
// Describes a component type to the registry:
//
//   void General::reflect(TypeBuilder<General>& t) {
//       t.field("inspanel", &General::inspanel)
//        .static_field("countLeftEnemies", &General::countLeftEnemies)
//        .static_field("bestTime", &General::bestTime, ClassWide::OutlivesScene)
//        .op("Pause", &General::Pause);
//   }
//   register_type<General>("General");
#include <type_traits>

#include "platform/core/clone_map.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_registry.h"

namespace triform {

// How long a class-wide field's value lasts: until the next scene loads (the default: every
// scene starts from the declared default), or for the whole run.
enum class ClassWide { PerScene, OutlivesScene };

template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeInfo& info() { return info_; }

    // An instance field; C may be T or one of its bases.
    template <typename F, typename C>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<F>::type_name();
        f.read = [member](const Component* c) {
            return FieldCodec<F>::encode(static_cast<const T*>(c)->*member);
        };
        f.write = [member](Component* c, const nlohmann::json& value, const RefContext& context,
                           std::string& error) {
            return FieldCodec<F>::decode(value, static_cast<T*>(c)->*member, context, error);
        };
        f.copy = [member](Component* to, const Component* from, const CloneMap& map) {
            F& value = static_cast<T*>(to)->*member;
            value = static_cast<const T*>(from)->*member;
            remap_refs(value, map);
        };
        replace_or_add(std::move(f));
        return *this;
    }

    // A field read and written through accessors (for values with side effects, e.g. clamping).
    template <typename F>
    TypeBuilder& property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
        using Value = std::remove_cvref_t<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<Value>::type_name();
        f.read = [getter](const Component* c) {
            return FieldCodec<Value>::encode((static_cast<const T*>(c)->*getter)());
        };
        f.write = [setter](Component* c, const nlohmann::json& value, const RefContext& context,
                           std::string& error) {
            Value decoded{};
            if (!FieldCodec<Value>::decode(value, decoded, context, error)) {
                return false;
            }
            (static_cast<T*>(c)->*setter)(decoded);
            return true;
        };
        f.copy = [getter, setter](Component* to, const Component* from, const CloneMap& map) {
            Value value = (static_cast<const T*>(from)->*getter)();
            remap_refs(value, map);
            (static_cast<T*>(to)->*setter)(value);
        };
        replace_or_add(std::move(f));
        return *this;
    }

    // A read-only property: what the object reports (a sensor's state, a playing flag), for
    // queries; scene files and scripts that set it get an error.
    template <typename F>
    TypeBuilder& read_only(std::string name, F (T::*getter)() const) {
        using Value = std::remove_cvref_t<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<Value>::type_name();
        f.read_only = true;
        f.read = [getter](const Component* c) {
            return FieldCodec<Value>::encode((static_cast<const T*>(c)->*getter)());
        };
        f.write = [](Component*, const nlohmann::json&, const RefContext&, std::string& error) {
            error = "is read-only";
            return false;
        };
        replace_or_add(std::move(f));
        return *this;
    }

    // A class-wide field, one per behaviour kind. Its value when the type is registered is its
    // declared default, restored when another scene loads unless it outlives scenes.
    template <typename F>
    TypeBuilder& static_field(std::string name, F* variable,
                              ClassWide lifetime = ClassWide::PerScene) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<F>::type_name();
        f.is_static = true;
        f.outlives_scene = lifetime == ClassWide::OutlivesScene;
        f.reset = [variable, initial = *variable] { *variable = initial; };
        f.read = [variable](const Component*) { return FieldCodec<F>::encode(*variable); };
        f.write = [variable](Component*, const nlohmann::json& value, const RefContext& context,
                             std::string& error) {
            return FieldCodec<F>::decode(value, *variable, context, error);
        };
        replace_or_add(std::move(f));
        return *this;
    }

    // A public operation without argument; its result, if any, is dropped.
    template <typename R, typename C>
    TypeBuilder& op(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o;
        o.name = std::move(name);
        o.call = [fn](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*fn)(); };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // A public operation with one argument (text, int, float or bool), e.g. a shop item name.
    template <typename R, typename C, typename A>
    TypeBuilder& op(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        OpInfo o;
        o.name = std::move(name);
        o.argument_type = FieldCodec<Arg>::type_name();
        o.call = [fn](Component& c, const nlohmann::json& argument) {
            Arg value{};
            if (!argument.is_null()) {
                value = argument.get<Arg>();
            }
            (static_cast<T&>(c).*fn)(value);
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // The type's own check of its scene data (see TypeInfo::check).
    TypeBuilder& check(void (T::*fn)(std::vector<std::string>& problems) const) {
        info_.check = [fn](const Component& c, std::vector<std::string>& problems) {
            (static_cast<const T&>(c).*fn)(problems);
        };
        return *this;
    }

    // Copies the fields and operations a base type registered.
    template <typename Base>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        const TypeInfo* base = TypeRegistry::instance().find(typeid(Base));
        if (base != nullptr) {
            for (const FieldInfo& f : base->fields) {
                replace_or_add(f);
            }
            for (const OpInfo& o : base->ops) {
                info_.ops.push_back(o);
            }
        }
        return *this;
    }

  private:
    void replace_or_add(FieldInfo f) {
        for (FieldInfo& existing : info_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        info_.fields.push_back(std::move(f));
    }

    TypeInfo& info_;
};

template <typename T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
    T::reflect(builder);
};

// Adds T to the registry under `name`; T::reflect(builder) describes its fields and operations.
// Registering a type twice keeps the first registration.
template <typename T>
const TypeInfo& register_type(std::string name) {
    TypeRegistry& registry = TypeRegistry::instance();
    if (const TypeInfo* existing = registry.find(typeid(T))) {
        return *existing;
    }
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        factory = [] { return std::make_unique<T>(); };
    }
    TypeInfo& info = registry.add(std::move(name), typeid(T), std::move(factory));
    info.calls = Component::calls_overridden_by<T>();
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(info);
        T::reflect(builder);
    }
    return info;
}

}  // namespace triform
