#pragma once
// A full-screen picture shown until a key is pressed.
#include <string_view>

#include "core/run_context.h"

namespace qm {

// Shows "tiles\" + name + ".bmp" until a key is pressed, then puts the map
// palette back.
void displayImage(Game& g, std::string_view name);

}  // namespace qm
