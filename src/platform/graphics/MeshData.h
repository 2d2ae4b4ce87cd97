#pragma once
// Triangle meshes as the game builds them in code (ground planes, boxes): positions, normals,
// texture coordinates and triangle indices. Mesh colliders read them, so a ray that hits the
// ground can say which texel of the field texture lies under the plough.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace fg {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position, or empty
    std::vector<Vec2> uvs;      // one per position, or empty
    /// Three indices per triangle, wound so that cross(b - a, c - a) points along the face's
    /// outward normal.
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    /// Indices in range and in whole triangles, normals and uvs absent or one per position.
    bool valid() const;
    /// Texture coordinate at barycentric weights `w` (of the triangle's three corners, in index
    /// order) of triangle `triangle`; zero when the mesh has no uvs.
    Vec2 uvAt(int triangle, Vec3 w) const;

    /// A flat plane in XZ centred on the origin, facing +Y, of `sizeX` by `sizeZ`, split into
    /// segments. The texture coordinate u runs 0..1 along +X, v along +Z.
    static MeshData plane(float sizeX, float sizeZ, int segmentsX = 1, int segmentsZ = 1);
    /// A box centred on the origin with each face mapped to the whole texture.
    static MeshData box(Vec3 size);
};

}  // namespace fg
