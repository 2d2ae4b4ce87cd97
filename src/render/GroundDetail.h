#pragma once
// Coarser forms of a piece of ground, for a camera to draw it with fewer triangles the
// farther it lies: the vertices inside the piece gathered on a grid twice, four and eight
// times as wide as its own (one vertex standing for each square), each form lowered where it
// would rise over the true ground, so that a road or a field lying on the ground does not
// sink under it. The vertices on the piece's edges stay in every form: pieces side by side
// meet edge to edge whatever forms they are drawn in.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace fg {

struct GroundVertex {
    Vec3 position;  // in the world
    Vec3 normal;
    Vec2 uv;
};

/// One form of a piece: indices into the piece's vertices followed by the form's own.
struct GroundForm {
    std::vector<GroundVertex> vertices;  // its own: the corners it lowered
    std::vector<uint32_t> indices;       // below the piece's count: the piece's vertices
    /// The farthest the form stands off the true ground, in metres.
    float error = 0;
};

/// The piece itself (error 0), then up to `coarser` coarser forms, as long as
/// each saves a good share of the triangles of the one before. `triangles` index `vertices`,
/// three a triangle, facing up.
std::vector<GroundForm> groundForms(const std::vector<GroundVertex>& vertices,
                                    const std::vector<uint32_t>& triangles, int coarser);

}  // namespace fg
