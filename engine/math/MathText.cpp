/*
 * Builds the text forms of the math types. Float values go through FormatFixed, alone or as a
 * bracketed list from Join, while integer types use JoinInts. Each ToString picks the number of
 * decimals, and Ray and Bounds reuse the Vector3 form.
 */
#include "engine/math/MathText.h"

#include <charconv>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"

namespace engine {

std::string FormatFixed(float value, int decimals) {
    // The largest float has 39 digits before the point, so with a sign, the point and 5 decimals,
    // the most used here, 46 characters are needed.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the length comes from result.ptr. When the text does
    // not fit, both ends are buffer and the result is empty.
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    // "-0.00" holds nothing but these characters and loses its sign; "-0.01" keeps it because of
    // the 1, and "-inf" because of its letters.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

namespace {

std::string Join(std::initializer_list<float> values, int decimals) {
    std::string text = "(";
    bool first = true;
    for (const float v : values) {
        if (!first) text += ", ";
        text += FormatFixed(v, decimals);
        first = false;
    }
    text += ')';
    return text;
}

std::string JoinInts(std::initializer_list<int> values) {
    std::string text = "(";
    bool first = true;
    for (const int v : values) {
        if (!first) text += ", ";
        text += std::to_string(v);
        first = false;
    }
    text += ')';
    return text;
}

}  // namespace

std::string ToString(const Vector2& v) { return Join({v.x, v.y}, 2); }
std::string ToString(const Vector3& v) { return Join({v.x, v.y, v.z}, 2); }
std::string ToString(const Vector4& v) { return Join({v.x, v.y, v.z, v.w}, 2); }
std::string ToString(const Vector2Int& v) { return JoinInts({v.x, v.y}); }
std::string ToString(const Vector3Int& v) { return JoinInts({v.x, v.y, v.z}); }
std::string ToString(const Quaternion& q) { return Join({q.x, q.y, q.z, q.w}, 5); }

std::string ToString(const Color& c) { return "RGBA" + Join({c.r, c.g, c.b, c.a}, 3); }
// The byte channels widen to int in the list, so they print as numbers and not as characters.
std::string ToString(const Color32& c) { return "RGBA" + JoinInts({c.r, c.g, c.b, c.a}); }
std::string ToString(const Ray& ray) { return "Origin: " + ToString(ray.origin) + ", Dir: " + ToString(ray.direction); }
std::string ToString(const Bounds& b) { return "Center: " + ToString(b.center) + ", Extents: " + ToString(b.extents); }

std::string ToString(const Rect& r) {
    return "(x:" + FormatFixed(r.x, 2) + ", y:" + FormatFixed(r.y, 2) + ", width:" + FormatFixed(r.width, 2) +
           ", height:" + FormatFixed(r.height, 2) + ")";
}

// Reads by row and column, so the text shows mathematical rows although storage is column-major.
// Tabs separate the columns, and the last row ends in a newline too.
std::string ToString(const Matrix4x4& matrix) {
    std::string text;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (col > 0) text += '\t';
            text += FormatFixed(matrix(row, col), 5);
        }
        text += '\n';
    }
    return text;
}

}  // namespace engine
