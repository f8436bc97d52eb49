/*
 * Hands out numbered slots for live objects and resolves an id back to its pointer by comparing
 * generations. Adding takes a freed slot before growing the table, and removing raises the slot's
 * generation, which is what lets slots be reused without old ids finding the new object.
 * References resolve through the same lookup each time they are read, so they need no notice when
 * an object goes away.
 */
#include <vector>

#include "platform/core/check.h"
#include "platform/core/object_ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/stand_in.h"

namespace triform {
namespace {

struct Slot {
    SceneObject* object = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 means "none"
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
};

Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

ObjectId ObjectTable::add(SceneObject* object) {
    Table& t = table();
    std::uint32_t index;
    // The generation was already raised on removal: if the first object got {1, 1} and was
    // removed, the next one gets {1, 2}.
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

void ObjectTable::remove(ObjectId id) {
    Table& t = table();
    // A second removal of the same id stops here; otherwise the slot would enter the free list
    // twice and two objects would share it.
    if (!TRIFORM_CHECK(get(id) != nullptr)) {
        return;
    }
    Slot& slot = t.slots[id.index];
    slot.object = nullptr;
    ++slot.generation;  // every old reference to this slot now reads as "no object"
    t.free.push_back(id.index);
    --t.live;
}

SceneObject* ObjectTable::get(ObjectId id) {
    const Table& t = table();
    // The bounds test comes before the slot is read, so an id with an index beyond the table reads
    // as no object.
    if (id.index == 0 || id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t ObjectTable::live_count() {
    return table().live;
}

ObjectRef::ObjectRef(const SceneObject* object)
    : id_(object != nullptr ? object->id() : ObjectId{}) {}

SceneObject* ObjectRef::operator->() const {
    SceneObject* object = get();
    if (TRIFORM_CHECK(object != nullptr)) {
        return object;
    }
    return &stand_in_object();  // the call changes nothing the game sees
}

}  // namespace triform
