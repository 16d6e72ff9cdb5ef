#include "figures.h"

#include <cstdio>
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

std::vector<Figure> measureFigures(const std::filesystem::path& gameDir) {
  DemoSession demo(gameDir);
  GameState& g = demo.g();
  Screen video{};
  std::vector<Figure> out;

  out.push_back({"floor", medianMicros(
                              [&] {
                                clearFrame(g.frameBuffer, 0);
                                copyFrame(g.frameBuffer, video);
                                keep(video);
                              },
                              2000, 31)});

  // A tile of the demo's sheet, whole on the screen.
  const std::span<const uint8_t> tile(&g.mapTiles[kTileBlockBytes], kTileBlockBytes);
  out.push_back({"putImage_fast", medianMicros(
                                      [&] {
                                        putImage(video, tile, 152, 92, g.keyColour);
                                        keep(video);
                                      },
                                      20000, 31)});
  out.push_back({"putImage_literal", medianMicros(
                                         [&] {
                                           oracle::putImageLiteral(video, tile, 152, 92, g.keyColour);
                                           keep(video);
                                         },
                                         20000, 31)});

  out.push_back({"drawWorld_fast", medianMicros(
                                       [&] {
                                         drawWorld(g);
                                         keep(g.frameBuffer);
                                       },
                                       500, 31)});
  out.push_back({"drawWorld_literal", medianMicros(
                                          [&] {
                                            oracle::drawWorldLiteral(g);
                                            keep(g.frameBuffer);
                                          },
                                          50, 31)});

  out.push_back({"script_run", medianMicros([&] { runScript(g); }, 1000, 31)});

  // Whole passes as the loop runs them: the script on every second one.
  out.push_back({"main_pass", medianMicros([&] { mainLoopPass(g); }, kMainPassBatch, 5)});

  out.push_back({"startup", medianMicros([&] { startUpOnce(gameDir); }, 1, 21)});
  return out;
}

std::string summaryLine(const Figure& figure, double floorMicros) {
  char line[160];
  std::snprintf(line, sizeof line, "bench: %s median_us=%.3f floor_ratio=%.2f", figure.name.c_str(),
                figure.medianMicros, figure.medianMicros / floorMicros);
  return line;
}

}  // namespace qm::bench
