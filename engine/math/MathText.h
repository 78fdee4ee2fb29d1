#pragma once
// Text forms of the math types for log lines. Each type's header declares its `ToString`; this header adds
// the shared number formatting they use.

#include <string>

namespace engine {

/// `value` with exactly `decimals` digits after a '.', whatever the locale; a value that rounds to zero
/// prints without a minus sign ("0.00", never "-0.00").
std::string FormatFixed(float value, int decimals);

}  // namespace engine
