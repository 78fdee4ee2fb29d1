#pragma once
// Test-case names for parameterised tests, made from a case's description.

#include <cctype>
#include <string>

namespace vs::test {

/// `what` with every character that may not appear in a test name replaced by '_'.
inline std::string CaseName(const char* what) {
    std::string n = what;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

}  // namespace vs::test
