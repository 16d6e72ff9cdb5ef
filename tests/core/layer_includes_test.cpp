// The layers' include paths as the build makes them: a header of a layer
// above, or of a back-end inside a layer's own folder, does not compile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/linux_only.h"
#include "support/run_tool.h"
#include "support/temp_game.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct LayerCase {
  std::vector<std::string> layers;  // the include folders of build/layers/, the layer's own first
  std::string header;
  bool compiles;
};

TEST(LayerIncludes, EachLayerSeesItsOwnHeadersAndThoseBelowOnly) {
  QM_LINUX_ONLY("the build's compiler, a Linux program, given a probe in a Windows folder");
  const std::vector<LayerCase> cases = {
      {{"platform", "files", "core"}, "platform/platform.h", true},
      {{"platform", "files", "core"}, "platform/sdl/sdl_platform.h", false},
      {{"platform_sdl", "platform", "files_png", "files", "core"}, "platform/sdl/sdl_platform.h", true},
      {{"files", "core"}, "files/png/png_writer.h", false},
      {{"files", "core"}, "platform/platform.h", false},
      {{"files_png", "files", "core"}, "files/png/png_writer.h", true},
      {{"gfx", "platform", "files", "core"}, "world/render.h", false},
      {{"harness", "platform", "files_png", "files", "core"}, "platform/sdl/sdl_platform.h", false},
  };
  test::TempGameDir dir;
  const fs::path probe = dir.path() / "probe.cpp";
  for (const LayerCase& c : cases) {
    test::writeText(probe, "#include \"" + c.header + "\"\n");
    std::vector<std::string> args = {"-std=c++20", "-fsyntax-only"};
    for (const std::string& layer : c.layers) args.push_back("-I" + (fs::path(QM_BINARY_DIR) / "layers" / layer).string());
    args.push_back(probe.string());
    const test::ToolRun r = test::runTool(QM_CXX_COMPILER, args);
    EXPECT_EQ(r.exitCode == 0, c.compiles) << c.layers.front() << " including " << c.header << "\n" << r.err;
  }
}

}  // namespace
}  // namespace qm
