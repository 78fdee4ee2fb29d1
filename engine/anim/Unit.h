#pragma once

namespace engine {

/// The value of a stream that only signals ("something happened").
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

}  // namespace engine
