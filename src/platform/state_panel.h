#pragma once
// The window's state panel: the lines of text it is handed, drawn in the
// window's own pixels over the top left corner of the scaled picture (or
// beside it, in a wide window's bar), never into the game's screen. The
// picture under a panel that shrinks or goes is drawn again by the view.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scaled_view.h"

namespace qm {

class StatePanel {
 public:
  using Source = std::function<std::vector<std::string>()>;

  explicit StatePanel(bool shown = false) : shown_(shown) {}
  bool shown() const { return shown_; }
  void toggle() { shown_ = !shown_; }

  // Takes the lines for the next draw from `source` while shown, laid out
  // for a window `width` pixels wide. True when the picture must be drawn
  // whole again, because the panel moved off some of it.
  bool prepare(const Source& source, int width);
  // Draws the panel over `target` after the view drew the picture there,
  // when its lines changed or the picture was redrawn under it; `rows`,
  // widened by the rows rewritten, is returned.
  RowSpan draw(PixelRows target, uint32_t ink, uint32_t paper, RowSpan rows);

 private:
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
  };
  Box layOut() const;

  bool shown_;
  std::vector<std::string> lines_;
  bool linesChanged_ = true;
  int scale_ = 1;
  Box box_;
};

}  // namespace qm
