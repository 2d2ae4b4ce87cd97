#include "platform/ui/KeyShortcut.h"

namespace fg {

FG_REFLECT(KeyShortcut, b) {}

}  // namespace fg
