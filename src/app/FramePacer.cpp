#include "app/FramePacer.h"

#include <time.h>

#include <algorithm>
#include <cmath>

namespace inkfly {

double FramePacer::processTime() {
  timespec used{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return 0.0;
  return used.tv_sec * 1000.0 + used.tv_nsec / 1.0e6;
}

void FramePacer::rest() {
  const double now = clock_();
  const double worked = work_();
  double frame = period_;
  if (coreShare_ > 0 && worked_ >= 0) frame = std::max(frame, (worked - worked_) / coreShare_);
  worked_ = worked;
  due_ += frame;
  // Far behind, or far ahead (the first frame, the tick counter wrapped after 49 days):
  // start afresh from now.
  if (due_ < now - frame || due_ > now + 2 * frame) due_ = now;
  if (now < due_) sleep_(static_cast<Uint32>(std::floor(due_ - now)));
}

}  // namespace inkfly
