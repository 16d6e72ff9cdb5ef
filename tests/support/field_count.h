#pragma once
// The number of members of an aggregate, found by how many initialisers its
// braces take: a value that converts to any type fills each member.
#include <cstddef>
#include <utility>

namespace qm::test {

struct AnyMember {
  template <typename T>
  operator T() const;  // only named in unevaluated braces
};

template <typename T, typename... Members>
concept TakesInitialisers = requires { T{std::declval<Members>()...}; };

template <typename T, typename... Members>
constexpr size_t memberCount() {
  if constexpr (TakesInitialisers<T, Members..., AnyMember>)
    return memberCount<T, Members..., AnyMember>();
  else
    return sizeof...(Members);
}

}  // namespace qm::test
