/*
 * Provides plain value types whose operations return new values, apart from the compound
 * assignments. Default construction gives a zero vector, the identity rotation and opaque white.
 * Rotations are built from degrees, combined with operator* and applied to vectors with the same
 * operator; most of that arithmetic assumes unit quaternions, which normalized() restores after
 * drift. Interpolation does not clamp t, so easing curves that overshoot work.
 */
#pragma once
// Small vector, quaternion and colour types of the engine layer. Angles are in degrees at the API,
// as game code and designers think in degrees; quaternions keep rotations free of gimbal jumps.
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison of the floats; for computed values use approx() on the components.
  constexpr bool operator==(const Vec2&) const = default;
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  float length() const { return std::sqrt(x * x + y * y); }
  // t outside 0 to 1 extrapolates: from 0 to 10, t = 1.5 gives 15.
  static constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr bool operator==(const Vec3&) const = default;
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A vector of length 1e-5 or less becomes zero instead of being divided by almost nothing.
  // Callers that need a direction must check for that, as lookRotation() does.
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Operand order matters, since swapping a and b negates the result: cross(up, forward) is right,
  // which lookRotation() relies on for its axes.
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Lands exactly on the target instead of overshooting: from 0 to 10 with maxStep 3, repeated
  // calls give 3, 6, 9, 10. The 1e-6 test keeps the division below away from zero when maxStep is
  // negative, which otherwise moves away from the target.
  static Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float m = d.magnitude();
    if (m <= maxStep || m < 1e-6f) return to;
    return from + d / m * maxStep;
  }
};

// The tolerance is absolute and inclusive, so for large values the default eps can be finer than
// float spacing. NaN compares as not equal.
inline bool approx(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }
inline bool approx(Vec3 a, Vec3 b, float eps = 1e-4f) {
  return approx(a.x, b.x, eps) && approx(a.y, b.y, eps) && approx(a.z, b.z, eps);
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {}; }

  // Rotation about Z, then X, then Y (the usual order for a Y-up left-handed scene graph).
  static Quat euler(Vec3 deg) {
    // Quaternions hold the sine and cosine of half the angle, hence the 0.5: 90 degrees about Y
    // gives y = w = 0.7071.
    float cx = std::cos(deg.x * kDeg2Rad * 0.5f), sx = std::sin(deg.x * kDeg2Rad * 0.5f);
    float cy = std::cos(deg.y * kDeg2Rad * 0.5f), sy = std::sin(deg.y * kDeg2Rad * 0.5f);
    float cz = std::cos(deg.z * kDeg2Rad * 0.5f), sz = std::sin(deg.z * kDeg2Rad * 0.5f);
    Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    // The rightmost factor acts first, so this order is what makes it Z, X, Y; eulerAngles()
    // inverts exactly this product.
    return qy * qx * qz;
  }
  // 90 degrees about up turns forward into right. A near-zero axis normalises to zero, and the
  // result then leaves vectors unturned.
  static Quat angleAxis(float deg, Vec3 axis) {
    Vec3 a = axis.normalized();
    float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation whose forward (+Z) looks along dir with the given up.
  static Quat lookRotation(Vec3 dir, Vec3 up = Vec3::up());

  // Euler angles in degrees, each in [0, 360), inverse of euler().
  Vec3 eulerAngles() const;

  // Not commutative: (a * b) * v turns v by b first, then by a.
  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates v with two cross products instead of building a matrix. The formula holds for a unit
  // quaternion; another length would distort the result.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
  }
  // This is the conjugate, which equals the inverse only at unit length; normalise first if the
  // length may have drifted.
  constexpr Quat inverse() const { return {-x, -y, -z, w}; }
  static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  Quat normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-8f ? Quat{x / m, y / m, z / m, w / m} : Quat{};
  }
  static Quat slerpUnclamped(Quat a, Quat b, float t);
  // fabs treats q and -q as the same rotation, so the result lies between 0 and 180. Rounding can
  // push d just above 1, where acos would return NaN, so that case returns 0 directly.
  static float angle(Quat a, Quat b) {
    float d = std::fabs(dot(a.normalized(), b.normalized()));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const = default;
  // Blends alpha like the other channels and does not clamp: from 0 to 1, t = 1.2 gives 1.2.
  static constexpr Color lerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // "#rrggbb" or "#rrggbbaa"; white when the text is not a colour.
  static Color fromHex(const char* hex);
};

}  // namespace engine
