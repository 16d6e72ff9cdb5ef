#pragma once
#include <string>

namespace qm {

// Opens and closes SDL's video in this process; false with the reason when
// it finds no screen a player could see.
bool probeDisplay(std::string* why);

}  // namespace qm
