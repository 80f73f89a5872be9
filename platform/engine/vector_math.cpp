/*
 * Builds quaternions from Euler angles, reads the angles back and rotates vectors. Euler and
 * eulerAngles rely on the same rotation order, so a change to one needs the matching change in the
 * other.
 */
#include "platform/engine/vector_math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

float NormalizeDegrees(double deg) {
  // fmod keeps the sign of its input: -450 gives -90, which the next step turns into 270.
  double d = std::fmod(deg, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0) d -= 360.0;
  return static_cast<float>(d);
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // A quaternion holds half angles: 90 degrees about y gives y = w = sin 45, about 0.7071.
  const double hx = xDeg * kDegToRad / 2, hy = yDeg * kDegToRad / 2, hz = zDeg * kDegToRad / 2;
  const Quaternion qx{static_cast<float>(std::sin(hx)), 0, 0, static_cast<float>(std::cos(hx))};
  const Quaternion qy{0, static_cast<float>(std::sin(hy)), 0, static_cast<float>(std::cos(hy))};
  const Quaternion qz{0, 0, static_cast<float>(std::sin(hz)), static_cast<float>(std::cos(hz))};
  // The rightmost factor acts on a vector first.
  return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
  // Matrix terms of R = Ry * Rx * Rz.
  const double m02 = 2.0 * (x * z + w * y), m22 = 1.0 - 2.0 * (x * x + y * y);
  const double m10 = 2.0 * (x * y + w * z), m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m00 = 1.0 - 2.0 * (y * y + z * z), m20 = 2.0 * (x * z - w * y);
  // Rounding can push the sine just past 1, where asin would return NaN.
  const double sa = std::clamp(-m12, -1.0, 1.0);
  const double a = std::asin(sa);
  double b, c;
  // Within about 0.06 degrees of +/-90 the atan2 arguments below shrink towards 0 and the angles
  // would be noise.
  if (std::abs(sa) < 0.9999995) {
    b = std::atan2(m02, m22);
    c = std::atan2(m10, m11);
  } else {  // gimbal lock: fold the roll into the yaw
    // Only yaw minus roll is defined at +90: Euler(90, 30, 10) reads back as about (90, 20, 0).
    b = std::atan2(-m20, m00);
    c = 0;
  }
  return {NormalizeDegrees(a / kDegToRad), NormalizeDegrees(b / kDegToRad),
          NormalizeDegrees(c / kDegToRad)};
}

float Vector3::magnitude() const {
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                      static_cast<double>(z) * z));
}

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  // Lengths up to 1e-12 count as zero, which avoids dividing by 0.
  return m > 1e-12f ? Vector3{x / m, y / m, z / m} : Vector3{};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Keeps the vector's length only when q is a unit quaternion.
Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u x v) + 2u x (u x v), u the vector part.
  const float tx = 2 * (q.y * v.z - q.z * v.y);
  const float ty = 2 * (q.z * v.x - q.x * v.z);
  const float tz = 2 * (q.x * v.y - q.y * v.x);
  return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
          v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

}  // namespace engine
