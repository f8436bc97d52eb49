#pragma once
// The simulation state as a list of hashed items, equal for two runs of the same binary that
// played the same frames: the clock, every object in hierarchy order (active flags, local
// pose, each component's enabled flag and registered fields), every class-wide field and
// every store value (pending ones included). One hash over all items answers "same state?";
// the items answer "where does it differ?".
#include <cstdint>
#include <string>
#include <vector>

namespace triform {

class Engine;
class KeyValueStore;

struct StateItem {
    // An object's path ("level/Robot"; a later sibling of the same name gets "#2", "#3", ...)
    // or one of "(clock)", "(class-wide)", "(store)".
    std::string object;
    // "active", "position", "rotation", "scale", "Type" (the component's enabled flag),
    // "Type.field" (a second component of one type is "Type#2"), a class-wide "Type.field", a
    // store key. A name met twice on one object gets "#2".
    std::string part;
    std::string value;  // the value as text, for messages
    std::uint64_t hash = 0;
};

struct StateDigest {
    std::vector<StateItem> items;  // in a fixed order: clock, hierarchy, class-wide, store
    std::uint64_t total() const;
    // Over the scene objects' items only (what a scene's content builds).
    std::uint64_t objects_total() const;
};

// Whether the item belongs to a scene object (not the clock, class-wide fields or the store).
bool is_object_item(const StateItem& item);

// `store` may be null (no store values then).
StateDigest state_digest(const Engine& engine, const KeyValueStore* store);
std::uint64_t state_hash(const Engine& engine, const KeyValueStore* store);
// A hash as 16 hex digits, the form runner lines print; an item's as 8 (recordings hold many).
std::string hash_text(std::uint64_t hash);
std::string item_hash_text(std::uint64_t hash);

}  // namespace triform
