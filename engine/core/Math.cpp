/*
 * Converts between Euler angles, directions and quaternions, and blends or compares rotations.
 * Inputs with no usable direction are caught before anything is normalized, since dividing by a
 * zero length would spread NaN through the result.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {
namespace {

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -1e-9 plus 360 rounds to exactly 360, which this brings back to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quaternion EulerToQuaternion(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, kRight);
  const Quaternion qy = glm::angleAxis(r.y, kUp);
  const Quaternion qz = glm::angleAxis(r.z, kForward);
  // The rightmost factor acts first, giving z, then x, then y.
  return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& q) {
  // Inverse of qy * qx * qz: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row 1, col 2) = -sin(x).
  const float sinX = -m[2][1];
  float x, y, z;
  // Looking almost straight up or down, y and z turn about the same axis, so z is set to 0 and y
  // carries the whole turn.
  if (std::abs(sinX) > 0.99999f) {
    x = std::copysign(glm::half_pi<float>(), sinX);
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::length(forward) < 1e-6f) return IdentityRotation();
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  // An up parallel to forward gives no right vector, so another axis stands in.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quaternion LookRotationOr(const Vector3& forward, const Vector3& up, const Quaternion& otherwise) {
  // Written as a negation so that a NaN length also gives `otherwise`.
  if (!(glm::length(forward) >= 1e-6f)) return otherwise;
  return LookRotation(forward, up);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const float lengths = glm::length(from) * glm::length(to);
  if (!(lengths > 1e-12f)) return IdentityRotation();
  const Vector3 a = glm::normalize(from);
  const Vector3 b = glm::normalize(to);
  const float d = glm::dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis across them.
    Vector3 axis = glm::cross(kRight, a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vector3 c = glm::cross(a, b);
  // (1 + cos, sin) points along the half angle: at 90 degrees d is 0 and c has length 1, which
  // normalizes to 0.707 and 0.707.
  return glm::normalize(Quaternion(1 + d, c.x, c.y, c.z));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle <= maxDegrees || angle < 1e-4f) return glm::normalize(to);
  if (maxDegrees <= 0) return from;
  // With 90 degrees between them and a limit of 30, t is 1/3.
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

Quaternion LerpRotation(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; the sign nearer a gives the shorter arc.
  const Quaternion near = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quaternion(a.w + (near.w - a.w) * t, a.x + (near.x - a.x) * t, a.y + (near.y - a.y) * t,
                                   a.z + (near.z - a.z) * t));
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
  // Rounding can push the dot product past 1, where acos gives NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace engine
