/*
 * Gives a headless run zero for both figures, whatever the machine has.
 */
#include "platform/platform.h"

namespace qm {

MemoryFigures HeadlessPlatform::memoryFigures() const { return {0, 0}; }

}  // namespace qm
