#pragma once
// The pictures the engine will not show as they were made: each told with
// what the player sees instead and a command that makes a file it reads.
#include <optional>
#include <string>
#include <vector>

#include "files/game_files.h"
#include "findings.h"

namespace qm::tools {

// Where a picture is drawn: the title screen, the font (read at start-up),
// a sheet the converter reads, or a picture of "displayimage".
enum class PictureUse { Title, Font, Sheet, Shown };

struct PictureProblem {
  Severity severity = Severity::Warning;
  std::string message;  // without the picture's name
};

// Nothing when the picture is drawn as made, or when there is no such file
// (a missing picture is told where it is named).
std::optional<PictureProblem> pictureProblem(const GameFiles& files, const std::string& name, PictureUse use);

// The pictures start-up and the converter read: the title and the font
// (their absence ends the game), the two sheets when present.
std::vector<Finding> fixedPictureFindings(const GameFiles& files);

}  // namespace qm::tools
