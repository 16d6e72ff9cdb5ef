#pragma once
// The files of the new-game template, embedded when the tool is built.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qm::newgame {

struct TemplateFile {
  std::string_view name;  // relative path in the new game, "/"-separated
  std::span<const unsigned char> bytes;
};

const std::vector<TemplateFile>& templateFiles();

}  // namespace qm::newgame
