#include "support/other_user.h"

#include <unistd.h>

#include <stdexcept>

namespace qm::test {

namespace {
constexpr uid_t kNobody = 65534;
}

AsOrdinaryUser::AsOrdinaryUser(const std::filesystem::path& tree) {
  if (::geteuid() != 0) return;
  // Every folder from the tree up needs search permission for the other user.
  for (std::filesystem::path p = tree; !p.empty() && p != p.root_path(); p = p.parent_path())
    std::filesystem::permissions(p, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
  if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) throw std::runtime_error("cannot become nobody");
  switched_ = true;
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (!switched_) return;
  (void)::seteuid(0);
  (void)::setegid(0);
}

}  // namespace qm::test
