#pragma once
// A grid of ground heights, shared by the collider that vehicles drive on and the mesh that
// draws it, so that what is seen is what is hit. Sample (i, j) stands at
// (i x spacing, height, j x spacing) in its object's frame; each cell is two triangles split
// along the diagonal from (i + 1, j) to (i, j + 1), the way the physics world splits them.

#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/MeshData.h"

namespace fg {

class Heightfield {
public:
    Heightfield() = default;
    /// `heights` holds columns x rows samples, row by row (sample (i, j) at j * columns + i).
    Heightfield(int columns, int rows, float spacing, std::vector<float> heights);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    float spacing() const { return spacing_; }
    const std::vector<float>& heights() const { return heights_; }
    /// At least 2 x 2 samples, a positive spacing and one finite height per sample.
    bool valid() const { return valid_; }
    /// Extent along x and z.
    float width() const { return static_cast<float>(columns_ - 1) * spacing_; }
    float depth() const { return static_cast<float>(rows_ - 1) * spacing_; }
    float minHeight() const { return min_; }
    float maxHeight() const { return max_; }
    float sample(int i, int j) const;

    /// Texture coordinates at the first sample (0, 0) and at the last one; the mesh and ray
    /// hits interpolate between them. Default 0..1 across the field.
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};

    /// Whether local (x, z) lies over the field.
    bool contains(float x, float z) const;
    /// Height of the surface at local (x, z), on the triangles that collide; outside the
    /// field, that of the nearest edge.
    float heightAt(float x, float z) const;
    /// Upward normal of the triangle under local (x, z).
    Vec3 normalAt(float x, float z) const;
    Vec2 uvAt(float x, float z) const;
    /// The mesh index of the triangle under local (x, z), as toMesh() numbers them.
    int triangleAt(float x, float z) const;

    /// The surface as a mesh in the same local frame: smooth normals, texture coordinates.
    MeshData toMesh() const;

private:
    /// Cell and position in it (0..1 each) of local (x, z), clamped to the field.
    void locate(float x, float z, int& i, int& j, float& fx, float& fz) const;

    int columns_ = 0;
    int rows_ = 0;
    float spacing_ = 1;
    std::vector<float> heights_;
    float min_ = 0;
    float max_ = 0;
    bool valid_ = false;
};

}  // namespace fg
