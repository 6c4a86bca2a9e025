#include "app/FramePacer.h"

#include <cmath>

namespace inkfly {

void FramePacer::rest() {
  const double now = clock_();
  due_ += period_;
  // Far behind, or far ahead (the first frame, the tick counter wrapped after 49 days):
  // start afresh from now.
  if (due_ < now - period_ || due_ > now + 2 * period_) due_ = now;
  if (now < due_) sleep_(static_cast<Uint32>(std::floor(due_ - now)));
}

}  // namespace inkfly
