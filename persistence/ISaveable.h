#pragma once

/// Implemented by components (beside `Behaviour<T>`) of objects that the personal asset library can save.
/// Only its presence matters to the tools that place objects.
class ISaveable {
public:
    virtual ~ISaveable() = default;
};
