#pragma once
// Builds one mesh out of simple solids (boxes, bevelled boxes, cylinders and cones, spheres,
// solids of revolution, extruded outlines), each placed by the transforms pushed before it
// and put into a material slot, so a whole model (a tractor's body with its bonnet, cab
// frame, glass and lamps) is one mesh with one sub-mesh per material.
//
// Every solid is closed and wound as Mesh.h says: cross(b - a, c - a) points out of it,
// also under a mirroring placement.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Matrix.h"

namespace fg {

class Mesh;

class MeshBuilder {
public:
    MeshBuilder();

    /// Solids added from now on go into material slot `slot` (0 and up).
    MeshBuilder& slot(int slot);
    int currentSlot() const { return slot_; }

    /// Solids added from now on are placed by `m`, inside the placements pushed before.
    void pushMatrix(const Mat4& m);
    void push(Vec3 position, Quat rotation = Quat::identity(), Vec3 scale = Vec3::one());
    /// Drops the last placement pushed (nothing happens with none left).
    void pop();

    /// A box of `size` centred at `centre`; each face maps the whole texture.
    void box(Vec3 centre, Vec3 size);
    /// A box whose twelve edges are cut off by `bevel` metres at 45 degrees, so its sides
    /// catch the light as a rounded shape would.
    void bevelBox(Vec3 centre, Vec3 size, float bevel);
    /// A round solid along the segment from `a` to `b`: radius `ra` at `a`, `rb` at `b`
    /// (a cone when one is 0), closed by flat caps when `caps`.
    void cylinder(Vec3 a, Vec3 b, float ra, float rb, int segments, bool caps = true);
    /// An ellipsoid of half-extents `radii` around `centre`.
    void sphere(Vec3 centre, Vec3 radii, int segments = 12, int rings = 8);
    /// A solid of revolution about the local y axis: `profile` points (radius, height) from
    /// bottom to top. With `caps`, ends with a radius above zero are closed by flat discs (a
    /// profile that comes back to its first point needs none: a ring). `smooth` shares
    /// normals round and along it; otherwise every band shows its own facet.
    void lathe(const std::vector<Vec2>& profile, int segments, bool smooth = true,
               bool caps = true);
    /// A prism: the simple polygon `outline` of points (z, y) in order round its edge,
    /// extruded `width` across x, centred on x = 0. Concave outlines are fine.
    void extrude(const std::vector<Vec2>& outline, float width);
    /// One flat triangle and one flat quad (a, b, c, d in order round it), facing the side
    /// that cross(b - a, c - a) points to.
    void triangle(Vec3 a, Vec3 b, Vec3 c);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

    bool empty() const;
    size_t triangleCount() const;
    /// The mesh: sub-mesh i holds slot i's triangles, for every slot from 0 to the highest
    /// used (an unused one is empty), so slot numbers and material lists match.
    std::shared_ptr<Mesh> build(const std::string& name) const;

private:
    struct Part {
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<Vec2> uvs;
        std::vector<uint32_t> indices;
    };
    /// Adds a vertex in local coordinates, placed by the current transform.
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv);
    /// A triangle of vertices added before, turned so that its front faces `outward` (a
    /// local direction).
    void tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
    Part& part();
    void face(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs);

    int slot_ = 0;
    std::vector<Part> parts_;
    std::vector<Mat4> stack_;
    Mat4 normalMatrix_;
};

}  // namespace fg
