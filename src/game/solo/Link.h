#pragma once

namespace inkfly {

class Ball;

// Two touching balls held at the distance at which they met, until one of them is
// destroyed. Kept by value in the one-player scene's link list.
struct Link {
  Ball* a;     // not owned: points into the scene's ball list
  Ball* b;     // not owned: points into the scene's ball list
  float rest;  // world units between their centres
};

}  // namespace inkfly
