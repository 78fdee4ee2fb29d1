/*
 * Instantiates the shared vector templates for Vector4 here, so its header needs no include of
 * them.
 */
#include "engine/math/Vector4.h"

#include "engine/math/VectorOps.h"

namespace engine {

Vector4 Vector4::Normalized() const { return vector_ops::Normalized(*this); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

}  // namespace engine
