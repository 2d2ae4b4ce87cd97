/*
 * Two methods each switch the object and schedule the other, so the interval passed is the length
 * of the state just entered. The scene begins with rain, as start() enters through ronn().
 */
#include "menu/rainonoff.h"

#include "menu/MenuCommon.h"

namespace fg {

FG_REFLECT(rainonoff, b) {
    b.field("rainobjectz", &rainonoff::rainobjectz);
    b.op("roff", &rainonoff::roff);
    b.op("ronn", &rainonoff::ronn);
}

void rainonoff::start() {
    ronn();
}

void rainonoff::roff() {
    menu::setShown(rainobjectz, false);
    invoke("ronn", kOffSeconds);
}

void rainonoff::ronn() {
    menu::setShown(rainobjectz, true);
    invoke("roff", kOnSeconds);
}

}  // namespace fg
