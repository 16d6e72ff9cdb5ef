/*
 * Builds the window title from actor 0's cell and selectedTile and hands it to the platform.
 */
#include "app/editor_title.h"

#include "platform/platform.h"

namespace qm {

std::string editorTitleText(const GameState& g) {
  const Actor& player = g.actors[0];
  std::string text =
      "Quillmarsh editor - cell (" + std::to_string(player.tileX) + ", " + std::to_string(player.tileY) + ") layers";
  // inTable is asked before at, so a layer whose cell lies outside the table shows " -" without a
  // lookup.
  for (int layer = 0; layer < TileMap::kLayers; ++layer)
    text += TileMap::inTable(player.tileX, player.tileY, layer)
                ? " " + std::to_string(g.tileMap.at(player.tileX, player.tileY, layer))
                : std::string(" -");
  return text + " - selectedTile " + std::to_string(g.selectedTile);
}

void showEditorTitle(Game& g) { g.run.platform->setTitle(editorTitleText(g)); }

}  // namespace qm
