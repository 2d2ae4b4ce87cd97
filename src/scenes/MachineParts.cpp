/*
 * Adds single boxes to a MeshBuilder, either centred on a point or stretched between two points.
 */
#include "scenes/MachineParts.h"

#include "platform/graphics/MeshBuilder.h"

namespace fg::scenes::machine {

void placedBox(MeshBuilder& b, int slot, Vec3 centre, Vec3 size, float bevel) {
    b.slot(slot);
    if (bevel > 0) {
        b.bevelBox(centre, size, bevel);
    } else {
        b.box(centre, size);
    }
}

void strut(MeshBuilder& b, int slot, Vec3 a, Vec3 c, float thickness) {
    const Vec3 d = c - a;
    // Ends that coincide give no direction to normalise, so nothing is added.
    if (d.sqrLength() < 1e-8f) {
        return;
    }
    b.push((a + c) * 0.5f, Quat::lookRotation(d.normalized()));
    b.slot(slot).box({}, {thickness, thickness, d.length()});
    b.pop();
}

}  // namespace fg::scenes::machine
