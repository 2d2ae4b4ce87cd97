/*
 * Makes the picture reference available by field name, with no behaviour of its own.
 */
#include "menu/DBIMAGE.h"

namespace fg {

FG_REFLECT(DBIMAGE, b) {
    b.field("DBimg", &DBIMAGE::DBimg);
}

}  // namespace fg
