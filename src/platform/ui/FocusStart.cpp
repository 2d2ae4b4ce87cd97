#include "platform/ui/FocusStart.h"

namespace fg {

FG_REFLECT(FocusStart, b) {}

}  // namespace fg
