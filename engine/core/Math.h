#pragma once
// Vectors, quaternions and colours (glm), with the world's conventions:
// y is up, z is forward, x is right (left-handed); Euler angles in degrees,
// applied about z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kRight{1, 0, 0};

// Clamps to [0, 1]; NaN reads as 0.
inline float Clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }
Quaternion EulerToQuaternion(const Vector3& degrees);
// Angles in [0, 360).
Vector3 QuaternionToEuler(const Quaternion& q);
// The rotation whose forward is `forward` and whose up is as near `up` as can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// As LookRotation, but `otherwise` when forward has no length: something
// that looks at its own position keeps facing where it faced.
Quaternion LookRotationOr(const Vector3& forward, const Vector3& up, const Quaternion& otherwise);
// The shortest rotation that turns direction `from` onto `to`; identity
// when either has no length.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Turns `from` toward `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Normalized linear blend along the shorter arc; t is clamped to [0, 1].
Quaternion LerpRotation(const Quaternion& a, const Quaternion& b, float t);
// Angle between two rotations in degrees.
float AngleBetween(const Quaternion& a, const Quaternion& b);

}  // namespace engine
