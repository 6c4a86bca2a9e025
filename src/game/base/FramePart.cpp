/*
 * Holds the global frame-part state, starting with no hook and in logic.
 */
#include "game/base/FramePart.h"

namespace inkfly {

FramePartHook framePartHook = nullptr;
FramePart currentFramePart = FramePart::kLogic;

}  // namespace inkfly
