/*
 * Registers the harvester drive's reflected fields through the shared drive's own table.
 */
#include "vehicle/HarvesterControlFlat.h"

namespace fg {

FG_REFLECT(HarvesterControlFlat, b) {
    FlatDriveControl::reflectDrive(b);
}

}  // namespace fg
