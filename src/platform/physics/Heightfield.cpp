/*
 * Answers height, normal, uv and triangle queries on a grid of height samples and turns the grid
 * into a mesh. Positions go through locate(), which yields a cell and the fractions within it; the
 * fractions then pick one of the cell's two triangles. The queries and toMesh() split cells along
 * the same diagonal and number triangles alike, so a change to one has to be made in the others.
 */
#include "platform/physics/Heightfield.h"

#include <algorithm>
#include <cmath>

namespace fg {

Heightfield::Heightfield(int columns, int rows, float spacing, std::vector<float> heights)
    : columns_(columns), rows_(rows), spacing_(spacing), heights_(std::move(heights)) {
    // The counts are tested first, so negative ones are not converted to size_t. The minimum and
    // maximum below need a non-empty list, which a valid grid has.
    valid_ =
        columns_ >= 2 && rows_ >= 2 && spacing_ > 0 && std::isfinite(spacing_) &&
        heights_.size() == static_cast<size_t>(columns_) * static_cast<size_t>(rows_) &&
        std::all_of(heights_.begin(), heights_.end(), [](float h) { return std::isfinite(h); });
    if (valid_) {
        const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
        min_ = *lo;
        max_ = *hi;
    }
}

float Heightfield::sample(int i, int j) const {
    if (!valid_) {
        return 0;
    }
    // Indices past the border read the nearest edge sample; toMesh() relies on this for the
    // neighbours of border vertices.
    i = std::clamp(i, 0, columns_ - 1);
    j = std::clamp(j, 0, rows_ - 1);
    return heights_[static_cast<size_t>(j) * static_cast<size_t>(columns_) +
                    static_cast<size_t>(i)];
}

bool Heightfield::contains(float x, float z) const {
    return valid_ && x >= 0 && z >= 0 && x <= width() && z <= depth();
}

// Needs a valid grid. Points outside are moved to the border, and the cell index stops one short
// of the last sample so that i + 1 exists. With 5 columns and spacing 2, x = 8 gives gx = 4, i = 3
// and fx = 1.
void Heightfield::locate(float x, float z, int& i, int& j, float& fx, float& fz) const {
    const float gx = clampf(x / spacing_, 0, static_cast<float>(columns_ - 1));
    const float gz = clampf(z / spacing_, 0, static_cast<float>(rows_ - 1));
    i = std::min(static_cast<int>(gx), columns_ - 2);
    j = std::min(static_cast<int>(gz), rows_ - 2);
    fx = gx - static_cast<float>(i);
    fz = gz - static_cast<float>(j);
}

float Heightfield::heightAt(float x, float z) const {
    if (!valid_) {
        return 0;
    }
    int i, j;
    float fx, fz;
    locate(x, z, i, j, fx, fz);
    const float h10 = sample(i + 1, j);
    const float h01 = sample(i, j + 1);
    // The diagonal runs from (1, 0) to (0, 1), and each side is a plane through its three corners.
    // With h00 = 0, h10 = 1, h01 = 2 and h11 = 5, both formulas give 1.5 at (0.5, 0.5), so there
    // is no step across the diagonal.
    if (fx + fz <= 1) {
        const float h00 = sample(i, j);
        return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    }
    const float h11 = sample(i + 1, j + 1);
    return h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
}

Vec3 Heightfield::normalAt(float x, float z) const {
    if (!valid_) {
        return Vec3::up();
    }
    int i, j;
    float fx, fz;
    locate(x, z, i, j, fx, fz);
    float dx, dz;  // slopes of the triangle along x and z
    if (fx + fz <= 1) {
        dx = sample(i + 1, j) - sample(i, j);
        dz = sample(i, j + 1) - sample(i, j);
    } else {
        dx = sample(i + 1, j + 1) - sample(i, j + 1);
        dz = sample(i + 1, j + 1) - sample(i + 1, j);
    }
    // The slopes are height differences over one cell, so using the spacing as y saves dividing
    // them by it. The normal is constant over a triangle, unlike the smooth ones in toMesh().
    return Vec3{-dx, spacing_, -dz}.normalized();
}

Vec2 Heightfield::uvAt(float x, float z) const {
    const float u = width() > 0 ? clampf(x / width(), 0, 1) : 0.0f;
    const float v = depth() > 0 ? clampf(z / depth(), 0, 1) : 0.0f;
    return {uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v};
}

int Heightfield::triangleAt(float x, float z) const {
    if (!valid_) {
        return -1;
    }
    int i, j;
    float fx, fz;
    locate(x, z, i, j, fx, fz);
    // Two triangles per cell, row by row, in the order toMesh() emits them. With 5 columns, cell
    // (3, 2) has 2 * (2 * 4 + 3) = 22 and 23.
    return 2 * (j * (columns_ - 1) + i) + (fx + fz <= 1 ? 0 : 1);
}

MeshData Heightfield::toMesh() const {
    MeshData m;
    if (!valid_) {
        return m;
    }
    const size_t n = heights_.size();
    m.positions.reserve(n);
    m.normals.reserve(n);
    m.uvs.reserve(n);
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            const float x = static_cast<float>(i) * spacing_;
            const float z = static_cast<float>(j) * spacing_;
            m.positions.push_back({x, sample(i, j), z});
            // Smooth: the slope across the neighbouring samples.
            const float dx = sample(i + 1, j) - sample(i - 1, j);
            const float dz = sample(i, j + 1) - sample(i, j - 1);
            // Inside the grid the two samples lie two spacings apart; at a border one of them is
            // clamped to the vertex itself, leaving one spacing.
            const float sx = (i > 0 && i < columns_ - 1) ? 2.0f : 1.0f;
            const float sz = (j > 0 && j < rows_ - 1) ? 2.0f : 1.0f;
            m.normals.push_back(Vec3{-dx / sx, spacing_, -dz / sz}.normalized());
            m.uvs.push_back(uvAt(x, z));
        }
    }
    m.indices.reserve(static_cast<size_t>(columns_ - 1) * static_cast<size_t>(rows_ - 1) * 6);
    auto at = [this](int i, int j) { return static_cast<uint32_t>(j * columns_ + i); };
    for (int j = 0; j + 1 < rows_; ++j) {
        for (int i = 0; i + 1 < columns_; ++i) {
            // Wound so that cross(b - a, c - a) points up.
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            m.indices.insert(m.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    return m;
}

}  // namespace fg
