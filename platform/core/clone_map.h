#pragma once
// Where the references of a copied subtree point: a copy of a template's prototype keeps its
// references inside the copy, so a field that named the prototype's own object or component
// names the copy's. References to anything outside the copied subtree stay as they were.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace triform {

class CloneMap {
  public:
    virtual ~CloneMap() = default;
    virtual ObjectRef object(const ObjectRef& original) const = 0;
    virtual Component* component(Component* original) const = 0;
};

inline void remap_refs(ObjectRef& ref, const CloneMap& map) {
    ref = map.object(ref);
}

template <typename T>
void remap_refs(Ref<T>& ref, const CloneMap& map) {
    if (T* original = ref.get()) {
        ref = static_cast<T*>(map.component(original));
    }
}

template <typename T>
void remap_refs(std::vector<T>& values, const CloneMap& map) {
    for (T& value : values) {
        remap_refs(value, map);
    }
}

// Values that hold no reference. A field type that holds references (a struct with an
// ObjectRef) declares its own remap_refs next to its FieldCodec.
template <typename T>
void remap_refs(T& /*value*/, const CloneMap& /*map*/) {}

}  // namespace triform
