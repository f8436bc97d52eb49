#pragma once
// Checked references to scene objects and their components. A reference holds a slot index
// and a generation; once the object is destroyed the slot's generation moves on and every
// old reference reads as "no object". Nothing that can be destroyed is held by raw pointer.
#include <cstdint>
#include <functional>

namespace triform {

class SceneObject;
class Component;

struct ObjectId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;

    friend bool operator==(ObjectId, ObjectId) = default;
    bool is_none() const { return index == 0; }
};

// The process-wide table of live scene objects. Every scene draws its slots from it, so a
// reference kept in a class-wide field across a scene change safely reads as "no object".
class ObjectTable {
  public:
    static ObjectId add(SceneObject* object);
    static void remove(ObjectId id);
    static SceneObject* get(ObjectId id);
    static std::size_t live_count();
};

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const SceneObject* object);  // NOLINT: a live object converts to its reference
    explicit ObjectRef(ObjectId id) : id_(id) {}

    SceneObject* get() const { return ObjectTable::get(id_); }
    SceneObject* operator->() const;
    SceneObject& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

  private:
    ObjectId id_;
};

// A reference to a component of type T: valid while its object lives.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component) { *this = component; }  // NOLINT

    Ref& operator=(T* component);
    Ref& operator=(std::nullptr_t) {
        object_.reset();
        component_ = nullptr;
        return *this;
    }

    T* get() const { return object_.alive() ? component_ : nullptr; }
    T* operator->() const;
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace triform

template <>
struct std::hash<triform::ObjectRef> {
    std::size_t operator()(const triform::ObjectRef& ref) const noexcept {
        return (std::size_t{ref.id().index} << 32) ^ ref.id().generation;
    }
};
