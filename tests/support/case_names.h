#pragma once
// Names for parameterised cases that read well and stay the same from build
// to build, so that a failed case can be run again by its name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qm::test {

// Letters and digits stay; every other run of bytes becomes one "_".
std::string identifier(std::string_view text);

// Names each case by its `label` member.
struct ByLabel {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return identifier(info.param.label);
  }
};

}  // namespace qm::test
