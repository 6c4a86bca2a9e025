/*
 * Defines the shared frame-part state: no hook, logic as the part.
 */
#include "shell/FramePart.h"

namespace inkfly {

FramePartHook framePartHook = nullptr;
FramePart currentFramePart = FramePart::kLogic;

}  // namespace inkfly
