// The program's version, as project(VERSION) in CMakeLists.txt states it.
#pragma once
#include <string>

namespace qm {

std::string programVersion();

}  // namespace qm
