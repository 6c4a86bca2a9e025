/*
 * Collects callbacks in a list built on first use, so registering works even during another file's
 * static initialisation.
 */
#include "draw/GraphicsContext.h"

#include <vector>

namespace inkfly {

namespace {
std::vector<ContextListener>& listeners() {
  static std::vector<ContextListener> all;
  return all;
}
}  // namespace

void addContextListener(ContextListener listener) { listeners().push_back(listener); }

void contextRecreated() {
  for (ContextListener listener : listeners()) listener();
}

}  // namespace inkfly
