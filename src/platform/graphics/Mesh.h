#pragma once
// Drawable triangle meshes: the vertex data of MeshData (which mesh colliders read too, so
// one shared mesh can be both drawn and hit by rays) with sub-meshes, one per material slot
// of a renderer. Builders make the simple shapes the scenes are made of; scene code may
// also fill a mesh itself and call markChanged().
//
// Front faces wind clockwise seen from outside, so for a triangle (a, b, c)
// cross(b - a, c - a) points out of the shape.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/MeshData.h"

namespace fg {

/// A range of the index list drawn with one material slot.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh : public MeshData {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    /// Empty: the whole index list is one sub-mesh.
    std::vector<SubMesh> submeshes;
    /// Ground seen from above (hills, fields, the lowland): far from the camera the renderer
    /// may draw it with fewer triangles, never rising over its true surface, so what lies on
    /// it (a road, a field a few centimetres up, as its own mesh) stays in sight.
    bool ground = false;

    int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    /// Sub-mesh `i` (the whole mesh when none are set); an empty range when out of range.
    SubMesh subMesh(int i) const;

    /// Tells the renderer that the vertex or index data changed.
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }
    /// An identity that no other mesh of the process ever has (copies get a new one).
    uint64_t uid() const { return uid_; }

    /// Smooth normals from the triangles (area-weighted), replacing the present ones;
    /// vertices no triangle uses keep theirs.
    void recalculateNormals();
    /// Smallest box around the positions, as its two corners.
    void bounds(Vec3& min, Vec3& max) const;
    /// The vertex data is valid (see MeshData) and every sub-mesh lies in the index list.
    bool valid() const;

    // --- builders (centred at the origin) ------------------------------------------------
    /// A box with flat faces; each face carries texture coordinates 0..1.
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3::one());
    /// A flat ground in the XZ plane facing up, `segmentsX` x `segmentsZ` quads, texture
    /// coordinates 0..1 across it (u along +X, v along +Z).
    static std::shared_ptr<Mesh> plane(float sizeX, float sizeZ, int segmentsX = 1,
                                       int segmentsZ = 1);
    /// An upright cylinder (axis Y) with caps.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 16);
    /// A UV sphere.
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 24, int rings = 16);
    /// A flat square in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> quad(float size = 1);

private:
    uint64_t version_ = 1;
    uint64_t uid_ = 0;
};

}  // namespace fg
