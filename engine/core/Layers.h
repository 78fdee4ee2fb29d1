#pragma once
// The 32 named layers. Layer 0 is "Default"; content names the others. Masks have bit i set for layer i.
// Threading: main thread only.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    /// Index of a layer name, or -1.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or "" when unnamed or out of range.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string_view name);
    /// Mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kAll = 0xffffffffu;
    /// Restores the built-in names (tests).
    static void ResetNames();
};

}  // namespace engine
