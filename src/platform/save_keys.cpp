// The saved states' keys, which the window and the page share.
#include "platform/platform.h"

namespace qm {

void Platform::askForSave(WindowKey key, bool shift) {
  SaveRequest request;
  // The quick keys ignore Shift and keep the default slot 0.
  if (key == WindowKey::QuickSave || key == WindowKey::QuickLoad) {
    request.kind = key == WindowKey::QuickSave ? SaveRequest::Save : SaveRequest::Load;
  } else {
    request.kind = shift ? SaveRequest::Save : SaveRequest::Load;
    // The slot keys must be consecutive in WindowKey: Slot1 gives 1, the next one 2.
    request.slot = static_cast<int>(key) - static_cast<int>(WindowKey::Slot1) + 1;
  }
  // Only one request is held, so a later key replaces one not yet taken.
  requestSave(request);
  const std::string slot = request.slot == 0 ? "the quick slot" : "slot " + std::to_string(request.slot);
  showNotice((request.kind == SaveRequest::Save ? "saving into " : "loading ") + slot + " at the end of the pass");
}

}  // namespace qm
