/*
 * Does exact component-wise arithmetic on three ints, turns float positions into cells, and hashes
 * the result for unordered containers. Everything is plain int arithmetic, so results have to stay
 * within int range and divisors have to be nonzero. The float conversions are declared in the
 * struct but defined at the bottom, after the full Vector3 header is included, because their
 * bodies read its members.
 */
#pragma once
// A 3-D integer vector: voxel cells and grid sizes.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/math/Mathf.h"

namespace engine {

// The name alone is enough for the reference parameters below.
struct Vector3;

/// A 3-D integer vector. `==` is exact; hashable, so usable as an unordered key.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int xValue, int yValue, int zValue) : x(xValue), y(yValue), z(zValue) {}

    // Declared here and defined after the struct, because a type is still incomplete inside its
    // own body and cannot hold constexpr objects of itself there.
    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int forward;
    static const Vector3Int back;
    static const Vector3Int right;
    static const Vector3Int left;

    // There is no range check: 0 gives x, 1 gives y, and every other index gives z.
    constexpr int& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr int operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Summed in int, so the total must fit: three equal components fit up to 26754 in size, while
    // 26755 already exceeds 2147483647.
    constexpr int SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }

    constexpr Vector3Int operator-() const { return {-x, -y, -z}; }
    constexpr Vector3Int& operator+=(Vector3Int o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3Int& operator-=(Vector3Int o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3Int& operator*=(int s) { x *= s; y *= s; z *= s; return *this; }
    /// Integer division of each component (truncates toward zero).
    constexpr Vector3Int& operator/=(int s) { x /= s; y /= s; z /= s; return *this; }
    // Compares the same three fields that the hash below reads, so equal vectors hash alike, as
    // unordered containers require.
    constexpr bool operator==(const Vector3Int&) const = default;

    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static float Distance(Vector3Int a, Vector3Int b) {
        // The binary minus is declared only after the struct, so the difference is spelled out.
        // From (1, 2, 3) to (1, 5, 7) it is (0, -3, -4), length 5.
        return Vector3Int{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude();
    }
    /// The cell containing `v`: each component rounded down.
    static Vector3Int FloorToInt(const Vector3& v);
    /// Each component rounded up.
    static Vector3Int CeilToInt(const Vector3& v);
    /// Each component rounded to the nearest integer, halves to even.
    static Vector3Int RoundToInt(const Vector3& v);
};

constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3Int operator*(Vector3Int v, int s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3Int operator*(int s, Vector3Int v) { return {v.x * s, v.y * s, v.z * s}; }
/// Integer division of each component (truncates toward zero).
constexpr Vector3Int operator/(Vector3Int v, int s) { return {v.x / s, v.y / s, v.z / s}; }

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};

/// "(1, 2, 3)".
std::string ToString(const Vector3Int& v);

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Going through unsigned wraps a negative coordinate to its 32-bit pattern instead of
        // sign-extending it into a wider size_t.
        std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(v.x)) * 73856093u;
        // Each axis has its own factor, so (1, 0, 0) gives 73856093 and (0, 1, 0) gives 19349663.
        h ^= static_cast<std::size_t>(static_cast<unsigned>(v.y)) * 19349663u;
        h ^= static_cast<std::size_t>(static_cast<unsigned>(v.z)) * 83492791u;
        return h;
    }
};

#include "engine/math/Vector3.h"

namespace engine {
// Rounding down keeps cells the same size across the origin: -0.2 belongs to cell -1, where a
// plain cast would give 0.
inline Vector3Int Vector3Int::FloorToInt(const Vector3& v) {
    return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
}
inline Vector3Int Vector3Int::CeilToInt(const Vector3& v) {
    return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
}
// Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
inline Vector3Int Vector3Int::RoundToInt(const Vector3& v) {
    return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
}
}  // namespace engine
