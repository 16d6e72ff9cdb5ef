#pragma once
// Playing a scripted clip.
#include <cstdint>

#include "core/run_context.h"

namespace qm {

// Runs clip passes for ticks clipTick..clipLength (at least one pass), then
// sets clipRunning 0 and every character in use back to its walking frames.
void playClip(Game& g);

// The tick a clip step's time falls on: the floor of the exact time x 10.
double clipTickOf(double time);

}  // namespace qm
