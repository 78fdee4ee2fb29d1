#pragma once
// Base of everything a `Ref<T>` can point at: scene objects, transforms and components.
//
// Every object takes a slot in the handle table when it is constructed and frees it when it is deleted. A slot
// carries a generation that grows on each reuse, so a handle to a deleted object never resolves to its successor.
// Threading: main thread only.

#include <cstdint>

namespace engine {

/// Index plus generation of an object's slot. Index 0 is "none".
struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(HandleId, HandleId) = default;
};

/// An object that handles can refer to. Copies get a slot of their own.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// This object's handle.
    HandleId Handle() const { return handle; }

    /// The live object behind a handle, or nullptr once it was deleted.
    static Object* Resolve(HandleId id);

    /// Number of live objects (for leak checks in tests).
    static int LiveCount();

private:
    HandleId handle;
};

}  // namespace engine
