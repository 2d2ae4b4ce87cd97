/*
 * Builds ready-made shapes and keeps mesh data consistent when it is copied, checked or given new
 * normals. The shape builders append vertices through one helper and triangles through another,
 * which turns each triangle to face a given outward direction, so builders need not care about
 * corner order. The shapes are centred on the object's origin. Each mesh object has its own uid,
 * while a version number tells apart successive contents of the same object.
 */
#include "platform/graphics/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace fg {

namespace {

// Atomic, so meshes made on different threads still get different numbers. Counting starts at 1.
uint64_t nextUid() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1);
}

// Grows the three arrays together, so one index fits them all, and returns that index for use in
// triangles.
uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle whose front faces the side `outward` points to.
void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 pa = m.positions[a];
    Vec3 n = cross(m.positions[b] - pa, m.positions[c] - pa);
    // The cross product shows which side is the front now; swapping two corners reverses it. A
    // triangle without area gives 0 and keeps its order.
    if (dot(n, outward) < 0) {
        std::swap(b, c);
    }
    m.indices.insert(m.indices.end(), {a, b, c});
}

}  // namespace

Mesh::Mesh() : uid_(nextUid()) {}

// A copy is a separate mesh with a fresh uid, and the version is not taken over.
Mesh::Mesh(const Mesh& other)
    : MeshData(other),
      name(other.name),
      submeshes(other.submeshes),
      ground(other.ground),
      uid_(nextUid()) {}

// The target keeps its uid, since it is still the same object, and raises its version because its
// contents changed. Assigning a mesh to itself changes neither.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        MeshData::operator=(other);
        name = other.name;
        submeshes = other.submeshes;
        ground = other.ground;
        ++version_;
    }
    return *this;
}

// A mesh without submeshes acts as if it had one, number 0, covering all indices. Other numbers
// out of range give a default SubMesh.
SubMesh Mesh::subMesh(int i) const {
    if (submeshes.empty()) {
        return i == 0 ? SubMesh{0, static_cast<uint32_t>(indices.size())} : SubMesh{};
    }
    if (i < 0 || i >= static_cast<int>(submeshes.size())) {
        return {};
    }
    return submeshes[static_cast<size_t>(i)];
}

void Mesh::recalculateNormals() {
    // The old normals are set aside before the array is cleared, because the last loop falls back
    // on them.
    std::vector<Vec3> before = std::move(normals);
    normals.assign(positions.size(), Vec3::zero());
    // Written as t + 2 < size so that one or two leftover indices are ignored and an empty list
    // does not wrap below zero.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue;
        }
        // Left unnormalized on purpose: its length is twice the triangle's area, so large
        // triangles weigh more. Areas 3 and 1 add vectors of length 6 and 2.
        Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (size_t i = 0; i < normals.size(); ++i) {
        Vec3& n = normals[i];
        // The sum is zero for unused vertices, but also where triangles have no area or cancel
        // out; normalizing it would divide by zero.
        if (n.sqrLength() > 0) {
            n = n.normalized();
        } else if (i < before.size() && before[i].sqrLength() > 0) {
            n = before[i].normalized();  // a vertex no triangle uses keeps its normal
        } else {
            n = Vec3::up();
        }
    }
    markChanged();
}

// Scans all positions on each call, including vertices no triangle uses. A mesh without vertices
// gives a zero box at the origin.
void Mesh::bounds(Vec3& min, Vec3& max) const {
    if (positions.empty()) {
        min = max = Vec3::zero();
        return;
    }
    min = max = positions.front();
    for (Vec3 p : positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

bool Mesh::valid() const {
    if (!MeshData::valid()) {
        return false;
    }
    for (const SubMesh& s : submeshes) {
        // Widened before adding: in 32 bits a start of 4294967295 plus a count of 2 would wrap to
        // 1 and pass.
        if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size()) {
            return false;
        }
    }
    return true;
}

// Faces do not share vertices, as each corner needs a different normal per face to keep the edges
// sharp: 24 vertices and 12 triangles.
std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    Vec3 h = size * 0.5f;
    // Each face: outward normal and the two axes its texture runs along.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        // The face's centre, and below it half its extent along each texture axis. For size (2, 4,
        // 6) the +X face has c = (1, 0, 0), du = (0, 0, 3) and dv = (0, 2, 0).
        Vec3 c = scale(n, h);
        Vec3 du = scale(u, h);
        Vec3 dv = scale(v, h);
        uint32_t i0 = addVertex(*m, c - du - dv, n, {0, 0});
        uint32_t i1 = addVertex(*m, c + du - dv, n, {1, 0});
        uint32_t i2 = addVertex(*m, c + du + dv, n, {1, 1});
        uint32_t i3 = addVertex(*m, c - du + dv, n, {0, 1});
        addTriangle(*m, i0, i1, i2, n);
        addTriangle(*m, i0, i2, i3, n);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float sizeX, float sizeZ, int segmentsX, int segmentsZ) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    for (int j = 0; j <= segmentsZ; ++j) {
        for (int i = 0; i <= segmentsX; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segmentsX);
            float v = static_cast<float>(j) / static_cast<float>(segmentsZ);
            addVertex(*m, {(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ}, Vec3::up(), {u, v});
        }
    }
    // Vertices lie row by row along X, one more per row than there are segments: with 2 segments,
    // at(1, 1) is 4. The order must match the loops above.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (segmentsX + 1) + i); };
    for (int j = 0; j < segmentsZ; ++j) {
        for (int i = 0; i < segmentsX; ++i) {
            addTriangle(*m, at(i, j), at(i, j + 1), at(i + 1, j + 1), Vec3::up());
            addTriangle(*m, at(i, j), at(i + 1, j + 1), at(i + 1, j), Vec3::up());
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    // With fewer than 3 segments the body would be flat, and the two normals added up below could
    // cancel out.
    segments = std::max(3, segments);
    float hy = height * 0.5f;
    // Side: a ring of vertex pairs, the first repeated at the end for the texture seam.
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float a = t * 2.0f * kPi;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        addVertex(*m, {n.x * radius, -hy, n.z * radius}, n, {t, 0});
        addVertex(*m, {n.x * radius, hy, n.z * radius}, n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom vertices have even numbers and top ones odd, so segment 2 uses 4 to 7. This holds
        // only while the side is added before the caps.
        uint32_t b0 = static_cast<uint32_t>(2 * i), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        Vec3 out = m->normals[b0] + m->normals[b1];
        addTriangle(*m, b0, t0, t1, out);
        addTriangle(*m, b0, t1, b1, out);
    }
    // Caps: a centre and a ring each.
    for (int side = 0; side < 2; ++side) {
        Vec3 n = side == 0 ? Vec3{0, -1, 0} : Vec3{0, 1, 0};
        float y = side == 0 ? -hy : hy;
        uint32_t centre = addVertex(*m, {0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m->positions.size());
        for (int i = 0; i < segments; ++i) {
            float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
            float cx = std::cos(a), cz = std::sin(a);
            addVertex(*m, {cx * radius, y, cz * radius}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = first + static_cast<uint32_t>(i);
            // The caps have no repeated seam vertex, so the last triangle wraps round to the first
            // one of the ring.
            uint32_t b = first + static_cast<uint32_t>((i + 1) % segments);
            addTriangle(*m, centre, a, b, n);
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float polar = v * kPi;  // 0 at the bottom pole
        float y = -std::cos(polar);
        float ringRadius = std::sin(polar);
        // Runs one past the last segment: the seam column is stored twice, with u = 0 and u = 1,
        // so the texture does not run backwards across the last strip.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = u * 2.0f * kPi;
            Vec3 n{std::cos(a) * ringRadius, y, std::sin(a) * ringRadius};
            addVertex(*m, n * radius, n.normalized(), {u, v});
        }
    }
    auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // The centre is the origin, so the sum of the four corners points outwards.
            Vec3 out = m->positions[a] + m->positions[b] + m->positions[c] + m->positions[d];
            // The quads at the poles have two vertices in one point: keep one triangle.
            if (r != 0) {
                // In the bottom ring a and b coincide, and in the top one c and d, so each skipped
                // triangle has no area. In all, 2 * segments * (rings - 1) triangles remain.
                addTriangle(*m, a, b, d, out);
            }
            if (r != rings - 1) {
                addTriangle(*m, b, c, d, out);
            }
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::quad(float size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    float h = size * 0.5f;
    // Faces -Z, so a camera looking along +Z sees the front.
    Vec3 n{0, 0, -1};
    uint32_t a = addVertex(*m, {-h, -h, 0}, n, {0, 0});
    uint32_t b = addVertex(*m, {h, -h, 0}, n, {1, 0});
    uint32_t c = addVertex(*m, {h, h, 0}, n, {1, 1});
    uint32_t d = addVertex(*m, {-h, h, 0}, n, {0, 1});
    addTriangle(*m, a, c, b, n);
    addTriangle(*m, a, d, c, n);
    return m;
}

}  // namespace fg
