#pragma once
// Holds the mesh a MeshRenderer on the same object draws. The mesh is a shared asset: copies of the component
// point at the same mesh. A BoxCollider added to the object at run time fits this mesh's bounds (MeshFilter.cpp
// installs the lookup).
// Threading: main thread only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter : public Behaviour<MeshFilter> {
public:
    MeshFilter();
    explicit MeshFilter(std::shared_ptr<Mesh> m);

    std::shared_ptr<Mesh> mesh;  ///< the shared mesh; none draws nothing
};

}  // namespace engine
