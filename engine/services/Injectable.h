#pragma once
// A component that receives services from its scene's dependency-injection container.
// Threading: main thread only.

namespace engine {

class Container;

/// Implemented by components (beside `Behaviour<T>`) whose fields the container fills.
class Injectable {
public:
    virtual ~Injectable() = default;
    /// Takes the services this component needs from `container`. Runs before the component wakes when the
    /// container builds or copies its object; an unbound service resolves to none.
    virtual void Inject(const Container& container) = 0;
};

}  // namespace engine
