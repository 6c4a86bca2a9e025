#pragma once

#include <cmath>

namespace inkfly {

// Pi as a float, for angles kept in float.
constexpr float kPi = 3.14159265358979f;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;
};

// The length in float: sqrt(x*x + y*y).
inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Each component divided by the length (not multiplied by its reciprocal, which
// rounds differently). A zero vector has no direction and gives (0, 0).
inline Vector2 unitVector(float x, float y) {
  const float l = length(x, y);
  if (l == 0.0f) return {0.0f, 0.0f};
  return {x / l, y / l};
}

}  // namespace inkfly
