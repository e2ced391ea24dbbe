/*
 * Holds the longer conversions between directions, quaternions, Euler angles and hex colours. Each
 * quaternion routine handles the inputs where its main formula would divide by something near
 * zero, and degenerate input yields a usable default, identity or white, instead of an error.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cctype>
#include <cstring>

namespace engine {

Quat Quat::lookRotation(Vec3 dir, Vec3 up) {
  Vec3 f = dir.normalized();
  if (f.sqrMagnitude() < 1e-10f) return {};
  Vec3 r = Vec3::cross(up, f).normalized();
  // With up parallel to dir the cross product vanishes. For the default up, dir is then vertical,
  // so forward is perpendicular to it and can stand in.
  if (r.sqrMagnitude() < 1e-10f) r = Vec3::cross(Vec3::forward(), f).normalized();
  Vec3 u = Vec3::cross(f, r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a component known to be large. Looking along (0, 0, -1) gives trace -1,
  // where the first formula would take the root of zero; the m11 branch gets s = 4 and the result
  // (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

static float wrap360(float deg) {
  // fmod keeps the sign of its input: -90 stays -90 here and becomes 270 on the next line.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 359.9995f) r = 0;  // keep -0.0001 from showing as 360
  return r;
}

Vec3 Quat::eulerAngles() const {
  Quat q = normalized();
  // Inverse of Y * X * Z composition.
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // At 90 degrees of pitch Y and Z turn about the same axis, so only their combination is known;
  // all of it goes to Y and Z is set to 0. The branch below does the same for -90.
  if (sinX >= 0.99999f) {
    ex = 90.0f;
    ey = std::atan2(2.0f * (q.x * q.y - q.w * q.z), 1 - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
    ez = 0;
  } else if (sinX <= -0.99999f) {
    ex = -90.0f;
    ey = std::atan2(-2.0f * (q.x * q.y - q.w * q.z), 1 - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1 - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
    ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1 - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
  float d = dot(a, b);
  if (d < 0) {
    // q and -q are the same rotation; flipping b takes the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero, so blend linearly and renormalise.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Color Color::fromHex(const char* hex) {
  if (!hex || hex[0] != '#') return white();
  size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return white();
  // strtoul alone would accept a sign or leading spaces and stop quietly at a bad digit.
  for (size_t i = 1; i <= n; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return white();
  unsigned long v = std::strtoul(hex + 1, nullptr, 16);
  // Six digits get an opaque alpha appended: "#ff8000" becomes 0xff8000ff, so both lengths unpack
  // the same way.
  if (n == 6) v = (v << 8) | 0xff;
  return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

}  // namespace engine
