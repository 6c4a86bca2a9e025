#pragma once

#include <bit>

#include "game/base/Controller.h"
#include "game/base/Vector2.h"

namespace inkfly {

// The longest steering vector any of the game's controllers yields: the float with bit
// pattern 0x42555556, one unit in the last place above 160/3 as a float (53.333332).
// Replays hold vectors of this length, so it must be this exact float.
inline constexpr float kSteeringLimit = std::bit_cast<float>(0x42555556u);
static_assert(kSteeringLimit == 53.333336f);
static_assert(kSteeringLimit > 160.0f / 3.0f);

// v itself when it is no longer than kSteeringLimit; otherwise v scaled to that length:
// each component times 1/|v|, then times the limit, every product rounded to float
// (a diagonal of two full keys gives 37.712364 on each axis).
inline Steering limitSteering(Steering v) {
  const float l = length(v.x, v.y);
  if (!(l > kSteeringLimit)) return v;
  const float reciprocal = 1.0f / l;
  return {v.x * reciprocal * kSteeringLimit, v.y * reciprocal * kSteeringLimit};
}

}  // namespace inkfly
