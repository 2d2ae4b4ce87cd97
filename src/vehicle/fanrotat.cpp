#include "vehicle/fanrotat.h"

namespace fg {

FG_REFLECT(fanrotat, b) {}

}  // namespace fg
