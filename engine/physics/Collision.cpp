/*
 * Formats a collision as one line of text for logs. Only the first contact is printed, followed by
 * the total count.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::string ToString(const Collision& c) {
    std::string name = c.gameObject ? c.gameObject->name : std::string("nothing");
    // An exit message carries no contacts, and front() on an empty span is undefined.
    if (c.contacts.empty())
        return Format("Collision with {0} (no contact points), relative velocity {1}", {name, c.relativeVelocity});
    const ContactPoint& p = c.contacts.front();
    return Format("Collision with {0} at {1}, normal {2}, relative velocity {3}, {4} contacts",
                  {name, p.point, p.normal, c.relativeVelocity, static_cast<int>(c.contacts.size())});
}

}  // namespace engine
