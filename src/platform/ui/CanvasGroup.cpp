/*
 * Exposes CanvasGroup's alpha and zoom to the reflection system by name.
 */
#include "platform/ui/CanvasGroup.h"

namespace fg {

FG_REFLECT(CanvasGroup, b) {
    b.field("alpha", &CanvasGroup::alpha);
    b.field("zoom", &CanvasGroup::zoom);
}

}  // namespace fg
