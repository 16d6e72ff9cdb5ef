#pragma once
// Edits of files kept by the checked files, made so that their identity
// really changes, and a clock that trusts every identity.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace qm::test {

// Rewrites the file in place (same inode) with `bytes`, again until its
// identity differs from the one before: two writes in one tick of the file
// clock leave it as it was, which the checked files guard against by not
// trusting fresh files, and which a test that trusts them must wait out.
void rewriteInPlace(const std::filesystem::path& path, std::string_view bytes);

// Rewrites the file in place with `bytes` and puts its old modification time
// back, as `touch -d`, `cp -p` or `rsync -t` do, again until its change time
// differs: only that time tells the edit.
void rewriteInPlaceKeepingModifiedTime(const std::filesystem::path& path, std::string_view bytes);

// A real-time clock an hour ahead: every file counts as long settled.
std::function<int64_t()> anHourLater();

}  // namespace qm::test
