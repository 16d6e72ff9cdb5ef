#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>

#include "app/main_loop.h"
#include "demo_session.h"
#include "gfx/frame_library.h"
#include "median_timer.h"
#include "oracles/literal_put_image.h"
#include "oracles/literal_world.h"
#include "script/script_runner.h"
#include "world/render.h"

namespace qm::bench {

namespace {

constexpr int kMainPassBatch = 10000;

// Keeps the compiler from dropping drawing whose result nobody reads.
void keep(const Screen& screen) { asm volatile("" : : "r"(screen.data()) : "memory"); }

}  // namespace

std::vector<Figure> measureFigures(const std::filesystem::path& gameDir, bool quick) {
  DemoSession demo(gameDir);
  Game& g = demo.g();
  Screen video{};
  std::vector<Figure> out;
  const auto add = [&](const char* name, int batch, int samples, const std::function<void()>& work) {
    // A quick run only shows that every figure can be taken.
    const double micros = quick ? medianMicros(work, std::max(1, batch / 100), 3) : medianMicros(work, batch, samples);
    out.push_back({name, micros});
  };

  add("floor", 2000, 31, [&] {
    clearFrame(g.frameBuffer, 0);
    copyFrame(g.frameBuffer, video);
    keep(video);
  });

  // A tile of the demo's sheet, whole on the screen.
  const std::span<const uint8_t> tile(&g.mapTiles[kTileBlockBytes], kTileBlockBytes);
  add("putImage_fast", 20000, 31, [&] {
    putImage(video, tile, 152, 92, g.keyColour);
    keep(video);
  });
  add("putImage_literal", 20000, 31, [&] {
    oracle::putImageLiteral(video, tile, 152, 92, g.keyColour);
    keep(video);
  });

  add("drawWorld_fast", 500, 31, [&] {
    drawWorld(g);
    keep(g.frameBuffer);
  });
  add("drawWorld_literal", 50, 31, [&] {
    oracle::drawWorldLiteral(g);
    keep(g.frameBuffer);
  });

  add("script_run", 1000, 31, [&] { runScript(g); });
  // Whole passes as the loop runs them: the script on every second one.
  add("main_pass", kMainPassBatch, 5, [&] { mainLoopPass(g); });
  add("startup", 1, 21, [&] { startUpOnce(gameDir); });
  return out;
}

std::string summaryLine(const Figure& figure, double floorMicros) {
  char line[160];
  std::snprintf(line, sizeof line, "bench: %s median_us=%.3f floor_ratio=%.2f", figure.name.c_str(),
                figure.medianMicros, figure.medianMicros / floorMicros);
  return line;
}

}  // namespace qm::bench
