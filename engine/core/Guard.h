#pragma once
// Runs a game callback so that nothing it throws crosses the frame loop: the exception is logged and the loop
// goes on.

#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::detail {

template <class F>
void Guarded(std::string_view what, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {0}: {1}", what, e.what());
    } catch (...) {
        Log::Error("Exception in {0}", what);
    }
}

}  // namespace engine::detail
