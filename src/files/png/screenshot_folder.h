#pragma once
// Where F12 puts its pictures: a folder of the user's, never the game folder
// (which may be read-only, and would ship the pictures with the game).
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "core/screen_types.h"

namespace qm {

using Environment = std::function<const char*(const char* name)>;

// $XDG_PICTURES_DIR/quillmarsh, else the pictures folder named in
// ~/.config/user-dirs.dirs, else ~/Pictures/quillmarsh; empty without a home
// (screenshot_folder_posix.cpp). On Windows the user's Pictures folder's
// quillmarsh (screenshot_folder_windows.cpp).
std::filesystem::path defaultScreenshotDir(const Environment& env);

// Writes the screen as quillmarsh-DATE-TIME-N.png into `dir`, made when
// needed, under a name no entry has in any letter case; returns the path written. Throws
// FatalError(FileAccess) naming what failed.
std::filesystem::path saveScreenshot(const std::filesystem::path& dir, const Screen& screen,
                                     const std::array<Rgb6, 256>& registers, int& counter);

}  // namespace qm
