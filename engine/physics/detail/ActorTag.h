#pragma once
// What a Bullet collision object stands for: its user pointer points at one of these (internal).

#include <cstdint>

namespace engine::detail {

/// Which state a collision object belongs to.
enum class ActorKind : uint8_t { Body, Collider };

/// The role of a collider's own collision object.
enum class ObjectRole : uint8_t {
    None,        ///< part of its body's compound, or not in the world
    Static,      ///< no rigid body
    Kinematic,   ///< solid collider of a kinematic body
    Trigger,     ///< trigger (with or without a body)
    Controller,  ///< character controller capsule
};

/// First member of BodyState and ColliderState.
struct ActorTag {
    ActorKind kind;
};

}  // namespace engine::detail
