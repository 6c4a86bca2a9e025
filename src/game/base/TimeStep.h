#pragma once

namespace inkfly {

// One game step: the float nearest 1/30 s (0.033333335). Every update advances the
// game by exactly this much, whatever real time has passed; rates such as "ink per
// second" are multiplied by it.
constexpr float kTimeStep = 1.0f / 30.0f;

}  // namespace inkfly
