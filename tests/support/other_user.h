#pragma once
// Runs part of a test as an ordinary user even when the suite runs as root
// (as CI does), so that permissions stop writes as they stop a player's.
#include <filesystem>

namespace qm::test {

// As root: the effective user and group become nobody's (65534) for the
// lifetime of the object, and `tree` is made reachable by them. As any other
// user: nothing changes.
class AsOrdinaryUser {
 public:
  explicit AsOrdinaryUser(const std::filesystem::path& tree);
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  bool switched_ = false;
};

}  // namespace qm::test
