/*
 * Provides exact integer arithmetic on coordinate pairs, with conversions to and from the float
 * Vector2. Going to floats is a plain cast, while coming back requires choosing floor, ceiling or
 * nearest. Exact equality and the std::hash specialisation at the end work together so that the
 * type can key unordered containers.
 */
#pragma once
// A 2-D integer vector: pixels and grid coordinates.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A 2-D integer vector. `==` is exact; hashable, so usable as an unordered key.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int xValue, int yValue) : x(xValue), y(yValue) {}

    // Only declared here because the type is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int right;
    static const Vector2Int left;

    // Index 0 is x and every other index is y, with no range check.
    constexpr int& operator[](int i) { return i == 0 ? x : y; }
    constexpr int operator[](int i) const { return i == 0 ? x : y; }

    // Computed in int, so the sum must fit: with 32-bit int, components within -32767..32767 are
    // fine.
    constexpr int SqrMagnitude() const { return x * x + y * y; }
    // (3, 4) gives 25, then 5. The int range of SqrMagnitude applies here and, through the
    // differences, to Distance.
    float Magnitude() const { return std::sqrt(static_cast<float>(SqrMagnitude())); }
    /// (x, y) as floats.
    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    constexpr Vector2Int operator-() const { return {-x, -y}; }
    constexpr Vector2Int& operator+=(Vector2Int o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2Int& operator-=(Vector2Int o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2Int& operator*=(int s) { x *= s; y *= s; return *this; }
    /// Integer division of each component (truncates toward zero).
    constexpr Vector2Int& operator/=(int s) { x /= s; y /= s; return *this; }
    constexpr bool operator==(const Vector2Int&) const = default;

    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static float Distance(Vector2Int a, Vector2Int b) { return Vector2Int{a.x - b.x, a.y - b.y}.Magnitude(); }
    /// Each component rounded down.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    /// Each component rounded up.
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    /// Each component rounded to the nearest integer, halves to even.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2Int operator*(Vector2Int v, int s) { return {v.x * s, v.y * s}; }
constexpr Vector2Int operator*(int s, Vector2Int v) { return {v.x * s, v.y * s}; }
/// Integer division of each component (truncates toward zero).
constexpr Vector2Int operator/(Vector2Int v, int s) { return {v.x / s, v.y / s}; }

// `inline` lets this header be included in many source files while each constant remains a single
// object.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::right{1, 0};
inline constexpr Vector2Int Vector2Int::left{-1, 0};

/// "(1, 2)".
std::string ToString(const Vector2Int& v);

}  // namespace engine

// Specialised outside namespace engine because std::hash belongs to std; std::unordered_map and
// std::unordered_set find it by default.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(const engine::Vector2Int& v) const noexcept {
        // Casting to unsigned first gives negative components a well-defined value without sign
        // extension. The different multipliers keep swapped pairs such as (1, 2) and (2, 1) apart.
        // Equal vectors must hash equally, so this has to use no more than operator== compares.
        return static_cast<std::size_t>(static_cast<unsigned>(v.x)) * 73856093u ^
               static_cast<std::size_t>(static_cast<unsigned>(v.y)) * 19349663u;
    }
};
