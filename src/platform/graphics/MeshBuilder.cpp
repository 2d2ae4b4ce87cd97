/*
 * Collects triangles in one vertex and index list per material slot, then joins the lists into a
 * single Mesh. Every solid goes through the same two steps: vertex() places a local point and
 * normal with the current transform and stores them, and tri() joins stored vertices, fixing the
 * winding and dropping triangles with no area. Both work on the slot chosen last and on the top of
 * the transform stack, so neither may change while one solid is being added. Indices count from
 * the start of their slot until build() shifts them to their place in the whole mesh.
 */
#include "platform/graphics/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Mesh.h"

namespace fg {

namespace {

// Unit vector of axis k: 0 is x, 1 is y, and any other value gives z. With component() it lets
// bevelBox() handle its three directions in one loop.
Vec3 axisOf(int k) {
    return k == 0 ? Vec3{1, 0, 0} : k == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
}

float component(Vec3 v, int k) {
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

/// Two unit directions square to `d` and to each other.
void basisAround(Vec3 d, Vec3& u, Vec3& v) {
    // The helper must not be nearly parallel to `d`, or the cross product shrinks towards zero and
    // has no usable direction. For d = (0, 1, 0) the x axis is taken, which gives u = (0, 0, 1)
    // and v = (1, 0, 0).
    const Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    u = cross(helper, d).normalized();
    v = cross(d, u).normalized();
}

// Shoelace sum over the closed outline, the last point joining back to the first. It is positive
// for counter-clockwise order: the unit square (0,0), (1,0), (1,1), (0,1) gives 1, and the reverse
// order gives -1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 q = p[i];
        const Vec2 r = p[(i + 1) % p.size()];
        a += q.x * r.y - r.x * q.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle (o, a, b), positive when the path o, a, b turns left. For
// (0,0), (1,0), (0,1) it is 1.
float cross2(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise, as the ears in triangulate() are. A point exactly on an edge
// or corner counts as inside, so an ear that another point touches is not cut.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = cross2(a, b, p);
    const float d2 = cross2(b, c, p);
    const float d3 = cross2(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

/// Triangles of a simple polygon by ear clipping, as index triples into `p`.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& p) {
    // `left` holds the indices of the corners not yet cut off. Each round finds one convex corner
    // whose triangle contains no other remaining corner, emits that triangle and removes the
    // corner. A simple polygon of n points gives n - 2 triangles, so an L shape of 6 points gives
    // 4. The indices refer to `p` in its given order, even when `left` was reversed.
    std::vector<uint32_t> out;
    std::vector<uint32_t> left;
    for (uint32_t i = 0; i < p.size(); ++i) {
        left.push_back(i);
    }
    if (signedArea(p) < 0) {
        std::reverse(left.begin(), left.end());  // counter-clockwise from here on
    }
    // A backstop only: each round either removes one corner or leaves the loop, so n corners need
    // at most n - 3 rounds.
    size_t guard = left.size() * left.size() + 8;
    while (left.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()];
            const uint32_t ib = left[i];
            const uint32_t ic = left[(i + 1) % left.size()];
            if (cross2(p[ia], p[ib], p[ic]) <= 1e-9f) {
                continue;  // a reflex or flat corner is no ear
            }
            bool empty = true;
            for (uint32_t j : left) {
                if (j != ia && j != ib && j != ic && inTriangle(p[j], p[ia], p[ib], p[ic])) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                out.insert(out.end(), {ia, ib, ic});
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                // The scan must stop here because the erase shifted the later entries; the next
                // round starts again from the first corner.
                break;
            }
        }
        if (!clipped) {
            break;  // not a simple polygon: what is left is dropped rather than drawn wrong
        }
    }
    // The last three corners are emitted without an ear test. If they lie on one line, tri()
    // discards them later. An outline with fewer than three points emits nothing.
    if (left.size() == 3) {
        out.insert(out.end(), {left[0], left[1], left[2]});
    }
    return out;
}

}  // namespace

// The identity at the bottom of the stack is never popped, so stack_.back() is valid at all times.
MeshBuilder::MeshBuilder() {
    stack_.push_back(Mat4::identity());
    normalMatrix_ = Mat4::identity();
}

// Negative slots become 0. Choosing a slot creates nothing yet; part() makes it when the first
// vertex arrives.
MeshBuilder& MeshBuilder::slot(int s) {
    slot_ = std::max(0, s);
    return *this;
}

void MeshBuilder::pushMatrix(const Mat4& m) {
    stack_.push_back(stack_.back() * m);
    // The inverse transpose keeps normals square to surfaces under uneven scaling. With scale (2,
    // 1, 1) a surface direction (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes
    // (0.5, 1, 0), still at a right angle. It is kept as a member so it is worked out once per
    // change of the stack, not once per vertex; whatever changes the stack must refresh it.
    normalMatrix_ = stack_.back().inverse().transposed();
}

void MeshBuilder::push(Vec3 position, Quat rotation, Vec3 scale) {
    pushMatrix(Mat4::trs(position, rotation, scale));
}

void MeshBuilder::pop() {
    if (stack_.size() > 1) {
        stack_.pop_back();
        normalMatrix_ = stack_.back().inverse().transposed();
    }
}

// Grows the list up to the current slot, so slots skipped on the way exist but stay empty. Growing
// may move the parts in memory, so a reference from here must not be kept across a change of slot.
MeshBuilder::Part& MeshBuilder::part() {
    if (parts_.size() <= static_cast<size_t>(slot_)) {
        parts_.resize(static_cast<size_t>(slot_) + 1);
    }
    return parts_[static_cast<size_t>(slot_)];
}

// Returns the index within the current slot, not within the finished mesh. The normal need not
// have unit length, because it is normalised after the transform; one that comes out as zero is
// replaced by up.
uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
    Part& pt = part();
    pt.positions.push_back(stack_.back().transformPoint(p));
    Vec3 wn = normalMatrix_.transformDirection(n);
    pt.normals.push_back(wn.sqrLength() > 0 ? wn.normalized() : Vec3::up());
    pt.uvs.push_back(uv);
    return static_cast<uint32_t>(pt.positions.size() - 1);
}

void MeshBuilder::tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Part& pt = part();
    const Vec3 pa = pt.positions[a];
    const Vec3 n = cross(pt.positions[b] - pa, pt.positions[c] - pa);
    // The length of `n` is twice the area, so this drops triangles below about 5e-8 square units,
    // measured after placement. Solids rely on it where points coincide, such as at the tip of a
    // cone. The vertices stay in the list unused.
    if (n.sqrLength() < 1e-14f) {
        return;  // a triangle with no area draws nothing
    }
    // `n` comes from placed positions, so a mirroring transform turns it round while the
    // transformed `outward` keeps its side. The dot product then goes negative and the swap
    // restores the winding. Callers can therefore list corners in either order.
    if (dot(n, normalMatrix_.transformDirection(outward)) < 0) {
        std::swap(b, c);
    }
    pt.indices.insert(pt.indices.end(), {a, b, c});
}

void MeshBuilder::face(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs) {
    if (corners.size() < 3) {
        return;
    }
    // One flat normal from the first three corners serves them all, so these must not lie on one
    // line. The triangles fan out from corner 0, which needs a convex, flat outline. Corners
    // without a texture coordinate get the default one.
    const Vec3 n = cross(corners[1] - corners[0], corners[2] - corners[0]).normalized();
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < corners.size(); ++i) {
        ids.push_back(vertex(corners[i], n, i < uvs.size() ? uvs[i] : Vec2{}));
    }
    for (size_t i = 1; i + 1 < ids.size(); ++i) {
        tri(ids[0], ids[i], ids[i + 1], n);
    }
}

void MeshBuilder::box(Vec3 centre, Vec3 size) {
    bevelBox(centre, size, 0);
}

void MeshBuilder::bevelBox(Vec3 centre, Vec3 size, float bevel) {
    const Vec3 h = size * 0.5f;
    // Staying below the smallest half-extent leaves every face some width. A size of (2, 1, 1)
    // with bevel 0.6 is held to 0.5 * 0.95 = 0.475.
    bevel = clampf(bevel, 0, std::min({h.x, h.y, h.z}) * 0.95f);
    // The corner point of corner (sx, sy, sz) that lies on the face square to axis k.
    auto corner = [&](const int s[3], int k) {
        float c[3] = {h.x, h.y, h.z};
        for (int j = 0; j < 3; ++j) {
            // Only the coordinate along k keeps its full half-extent; the other two are drawn in
            // by the bevel. For half-extents (1, 0.5, 0.5), bevel 0.1 and corner (1, 1, 1), k = 0
            // gives (1, 0.4, 0.4) and k = 1 gives (0.9, 0.5, 0.4). With bevel 0 the three points
            // of a corner coincide.
            c[j] = static_cast<float>(s[j]) * (j == k ? c[j] : c[j] - bevel);
        }
        return centre + Vec3{c[0], c[1], c[2]};
    };
    // Texture coordinates across a face square to axis k, 0..1 over the box.
    auto uvOn = [&](Vec3 p, int k) {
        const int a = (k + 1) % 3;
        const int b = (k + 2) % 3;
        const float ha = component(h, a), hb = component(h, b);
        const Vec3 q = p - centre;
        // A box with no extent along an axis takes the middle of the texture instead of dividing
        // by zero.
        return Vec2{ha > 0 ? component(q, a) / (2 * ha) + 0.5f : 0.5f,
                    hb > 0 ? component(q, b) / (2 * hb) + 0.5f : 0.5f};
    };
    // The six faces.
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3;
        const int b = (k + 2) % 3;
        for (int sk : {-1, 1}) {
            std::vector<Vec3> pts;
            std::vector<Vec2> uvs;
            // Goes round the square, so that the two triangles sharing the diagonal from 0 to 2
            // cover it without crossing.
            const int order[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& o : order) {
                int s[3];
                s[k] = sk;
                s[a] = o[0];
                s[b] = o[1];
                pts.push_back(corner(s, k));
                uvs.push_back(uvOn(pts.back(), k));
            }
            const Vec3 out = axisOf(k) * static_cast<float>(sk);
            const Vec3 n = out;
            std::vector<uint32_t> ids;
            for (size_t i = 0; i < 4; ++i) {
                ids.push_back(vertex(pts[i], n, uvs[i]));
            }
            tri(ids[0], ids[1], ids[2], out);
            tri(ids[0], ids[2], ids[3], out);
        }
    }
    // A plain box ends here with 12 triangles. Edges and corners would have no area without a
    // bevel; with one they add 24 and 8, 44 in all.
    if (bevel <= 0) {
        return;
    }
    // The twelve cut edges, between the faces square to axes k and j.
    for (int k = 0; k < 3; ++k) {
        for (int j = k + 1; j < 3; ++j) {
            // The axis the edge runs along: the three axis numbers add up to 3, so k = 0 and j = 2
            // leave m = 1.
            const int m = 3 - k - j;
            for (int sk : {-1, 1}) {
                for (int sj : {-1, 1}) {
                    int lo[3], hi[3];
                    lo[k] = hi[k] = sk;
                    lo[j] = hi[j] = sj;
                    lo[m] = -1;
                    hi[m] = 1;
                    // The bevel takes the same amount off both faces, so the strip's normal lies
                    // exactly halfway between theirs.
                    const Vec3 out =
                        (axisOf(k) * static_cast<float>(sk) + axisOf(j) * static_cast<float>(sj))
                            .normalized();
                    // Two points on face k, then two on face j in the opposite direction along m,
                    // so a, b, c, d go round the strip.
                    const Vec3 a = corner(lo, k), b = corner(hi, k), c = corner(hi, j),
                               d = corner(lo, j);
                    const uint32_t ia = vertex(a, out, uvOn(a, k));
                    const uint32_t ib = vertex(b, out, uvOn(b, k));
                    const uint32_t ic = vertex(c, out, uvOn(c, k));
                    const uint32_t id = vertex(d, out, uvOn(d, k));
                    tri(ia, ib, ic, out);
                    tri(ia, ic, id, out);
                }
            }
        }
    }
    // The eight cut corners.
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            for (int sz : {-1, 1}) {
                const int s[3] = {sx, sy, sz};
                const Vec3 out =
                    Vec3{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)}
                        .normalized();
                // The same corner as seen from its three faces gives the small triangle that
                // closes the gap between three strips. Its winding differs from corner to corner,
                // and tri() evens that out.
                const uint32_t a = vertex(corner(s, 0), out, {0, 0});
                const uint32_t b = vertex(corner(s, 1), out, {1, 0});
                const uint32_t c = vertex(corner(s, 2), out, {0, 1});
                tri(a, b, c, out);
            }
        }
    }
}

void MeshBuilder::cylinder(Vec3 a, Vec3 b, float ra, float rb, int segments, bool caps) {
    const Vec3 axis = b - a;
    const float len = axis.length();
    if (len <= 1e-6f || (ra <= 0 && rb <= 0)) {
        return;
    }
    segments = std::max(3, segments);
    const Vec3 d = axis / len;
    Vec3 u, v;
    basisAround(d, u, v);
    // The side leans in where the solid narrows.
    const float lean = (ra - rb) / len;
    std::vector<uint32_t> ring;
    // One column more than there are segments: the last repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the closing segment.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float ang = t * 2.0f * kPi;
        const Vec3 radial = u * std::cos(ang) + v * std::sin(ang);
        // Tilts the normal along the axis by the slope of the side. With ra = 1, rb = 0 and length
        // 1 the lean is 1, which puts the normal at 45 degrees; equal radii give a purely radial
        // one.
        const Vec3 n = (radial + d * lean).normalized();
        ring.push_back(vertex(a + radial * ra, n, {t, 0}));
        ring.push_back(vertex(b + radial * rb, n, {t, 1}));
    }
    for (int i = 0; i < segments; ++i) {
        // `ring` holds the `a` and `b` vertices of each column in turn, so b0 is the index right
        // after a0.
        const uint32_t a0 = ring[static_cast<size_t>(2 * i)], b0 = a0 + 1;
        const uint32_t a1 = ring[static_cast<size_t>(2 * i + 2)], b1 = a1 + 1;
        const float mid = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments) * 2 * kPi;
        const Vec3 out = u * std::cos(mid) + v * std::sin(mid);
        // At a cone's tip one of these two triangles has no area and tri() drops it. The radial
        // direction at the middle of the segment is enough as `outward`, since only its side
        // matters.
        tri(a0, b0, b1, out);
        tri(a0, b1, a1, out);
    }
    if (!caps) {
        return;
    }
    for (int end = 0; end < 2; ++end) {
        const float r = end == 0 ? ra : rb;
        if (r <= 0) {
            continue;
        }
        const Vec3 c = end == 0 ? a : b;
        const Vec3 n = end == 0 ? -d : d;
        // Caps have vertices of their own because their flat normal differs from the side's at the
        // same points. The rim needs no repeated column here: its texture coordinates form a
        // closed circle, so the index wraps round.
        const uint32_t mid = vertex(c, n, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        for (int i = 0; i < segments; ++i) {
            const float ang = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
            const float cx = std::cos(ang), cy = std::sin(ang);
            rim.push_back(
                vertex(c + (u * cx + v * cy) * r, n, {0.5f + cx * 0.5f, 0.5f + cy * 0.5f}));
        }
        for (int i = 0; i < segments; ++i) {
            tri(mid, rim[static_cast<size_t>(i)], rim[static_cast<size_t>((i + 1) % segments)], n);
        }
    }
}

void MeshBuilder::sphere(Vec3 centre, Vec3 radii, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // The slot may already hold other solids, so the grid's indices start after them. Row r,
    // column s is at first + r * (segments + 1) + s; with 12 segments, row 1 starts 13 after
    // `first`.
    const size_t first = part().positions.size();
    auto at = [&](int r, int s) {
        return static_cast<uint32_t>(first + static_cast<size_t>(r * (segments + 1) + s));
    };
    for (int r = 0; r <= rings; ++r) {
        const float vv = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = vv * kPi;
        // Rows run from the bottom pole (r = 0, y = -1) to the top one (r = rings, y = 1).
        const float y = -std::cos(polar);
        const float rr = std::sin(polar);
        for (int s = 0; s <= segments; ++s) {
            const float uu = static_cast<float>(s) / static_cast<float>(segments);
            const float ang = uu * 2 * kPi;
            const Vec3 unit{std::cos(ang) * rr, y, std::sin(ang) * rr};
            const Vec3 p{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
            // The normal of an ellipsoid: the unit direction divided by the half-extents.
            const Vec3 n{unit.x / std::max(radii.x, 1e-6f), unit.y / std::max(radii.y, 1e-6f),
                         unit.z / std::max(radii.z, 1e-6f)};
            vertex(centre + p, n, {uu, vv});
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            const float ang =
                (static_cast<float>(s) + 0.5f) / static_cast<float>(segments) * 2 * kPi;
            const float polar = (static_cast<float>(r) + 0.5f) / static_cast<float>(rings) * kPi;
            const Vec3 out{std::cos(ang) * std::sin(polar) * radii.x, -std::cos(polar) * radii.y,
                           std::sin(ang) * std::sin(polar) * radii.z};
            // In the first row `a` and `b` both sit at the bottom pole, and in the last `c` and
            // `d` both sit at the top, so each of those rows needs one triangle per column. With
            // 12 segments and 8 rings that makes 12 * 14 = 168.
            if (r != 0) {
                tri(a, b, d, out);
            }
            if (r != rings - 1) {
                tri(b, c, d, out);
            }
        }
    }
}

void MeshBuilder::lathe(const std::vector<Vec2>& profile, int segments, bool smooth, bool caps) {
    if (profile.size() < 2) {
        return;
    }
    segments = std::max(3, segments);
    // The outward normal in the (radius, height) plane of each band of the profile.
    std::vector<Vec2> bandNormal;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 t = profile[i + 1] - profile[i];
        const float l = std::sqrt(t.x * t.x + t.y * t.y);
        // The step along the profile turned a quarter to its right: going straight up (0, 1) gives
        // (1, 0), away from the axis, and going down gives (-1, 0), towards it, as for the inside
        // of a ring. The order of the profile thus decides which side is out. A step of no length
        // gets a stand-by normal, and its triangles are dropped by tri().
        bandNormal.push_back(l > 0 ? Vec2{t.y / l, -t.x / l} : Vec2{1, 0});
    }
    auto pointNormal = [&](size_t i, size_t band) {
        if (!smooth) {
            return bandNormal[band];
        }
        // The first and last points use only their own band's normal; points between add those of
        // both neighbouring bands, whatever the bands' lengths. Without `smooth` the profile shows
        // a crease at each point, though normals still turn smoothly round the axis.
        Vec2 n = bandNormal[std::min(i, bandNormal.size() - 1)];
        if (i > 0 && i < profile.size() - 1) {
            n = n + bandNormal[i - 1];
        }
        const float l = std::sqrt(n.x * n.x + n.y * n.y);
        return l > 0 ? Vec2{n.x / l, n.y / l} : Vec2{1, 0};
    };
    float total = 0;
    // Distance along the profile up to each point, so that v follows true length. For (1,0),
    // (1,3), (0,3) the steps are 3 and 1, giving v = 0, 0.75 and 1.
    std::vector<float> along{0};
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 t = profile[i + 1] - profile[i];
        total += std::sqrt(t.x * t.x + t.y * t.y);
        along.push_back(total);
    }
    for (size_t band = 0; band + 1 < profile.size(); ++band) {
        // Each band has both its rows to itself, so a point between two bands is stored twice and
        // can carry a different normal in each.
        std::vector<uint32_t> ids;
        for (int s = 0; s <= segments; ++s) {
            const float uu = static_cast<float>(s) / static_cast<float>(segments);
            const float ang = uu * 2 * kPi;
            const float cx = std::cos(ang), cz = std::sin(ang);
            for (size_t e = 0; e < 2; ++e) {
                const size_t i = band + e;
                const Vec2 pn = pointNormal(i, band);
                const Vec2 p = profile[i];
                ids.push_back(vertex({cx * p.x, p.y, cz * p.x}, {cx * pn.x, pn.y, cz * pn.x},
                                     {uu, total > 0 ? along[i] / total : 0}));
            }
        }
        const Vec2 bn = bandNormal[band];
        for (int s = 0; s < segments; ++s) {
            const uint32_t a0 = ids[static_cast<size_t>(2 * s)], b0 = a0 + 1;
            const uint32_t a1 = ids[static_cast<size_t>(2 * s + 2)], b1 = a1 + 1;
            const float ang =
                (static_cast<float>(s) + 0.5f) / static_cast<float>(segments) * 2 * kPi;
            const Vec3 out{std::cos(ang) * bn.x, bn.y, std::sin(ang) * bn.x};
            tri(a0, b0, b1, out);
            tri(a0, b1, a1, out);
        }
    }
    for (int end = 0; end < 2 && caps; ++end) {
        const Vec2 p = end == 0 ? profile.front() : profile.back();
        if (p.x <= 0) {
            continue;
        }
        // The first profile point is closed facing down and the last facing up, which is why the
        // profile has to run from bottom to top. An end on the axis is closed already.
        const Vec3 n{0, end == 0 ? -1.0f : 1.0f, 0};
        const uint32_t mid = vertex({0, p.y, 0}, n, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        for (int s = 0; s < segments; ++s) {
            const float ang = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
            const float cx = std::cos(ang), cz = std::sin(ang);
            rim.push_back(
                vertex({cx * p.x, p.y, cz * p.x}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f}));
        }
        for (int s = 0; s < segments; ++s) {
            tri(mid, rim[static_cast<size_t>(s)], rim[static_cast<size_t>((s + 1) % segments)], n);
        }
    }
}

void MeshBuilder::extrude(const std::vector<Vec2>& outline, float width) {
    if (outline.size() < 3) {
        return;
    }
    const float hw = width * 0.5f;
    // Flips the side normals for a clockwise outline, so the points may be given in either
    // direction.
    const float orient = signedArea(outline) >= 0 ? 1.0f : -1.0f;
    float perimeter = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 d = outline[(i + 1) % outline.size()] - outline[i];
        perimeter += std::sqrt(d.x * d.x + d.y * d.y);
    }
    // The sides, one flat quad per edge.
    float run = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 p = outline[i];
        const Vec2 q = outline[(i + 1) % outline.size()];
        const Vec2 d = q - p;
        const float l = std::sqrt(d.x * d.x + d.y * d.y);
        // Repeated points, such as a first point given again at the end, make no side and would
        // divide by zero below.
        if (l <= 1e-7f) {
            continue;
        }
        // (z, y) to the right of the edge for a counter-clockwise outline: outside.
        const Vec3 out{0, -d.x / l * orient, d.y / l * orient};
        // u follows the distance round the outline and v runs across the width. On a unit square
        // the second side covers u = 0.25 to 0.5.
        const float u0 = perimeter > 0 ? run / perimeter : 0;
        run += l;
        const float u1 = perimeter > 0 ? run / perimeter : 1;
        const uint32_t a = vertex({-hw, p.y, p.x}, out, {u0, 0});
        const uint32_t b = vertex({hw, p.y, p.x}, out, {u0, 1});
        const uint32_t c = vertex({hw, q.y, q.x}, out, {u1, 1});
        const uint32_t e = vertex({-hw, q.y, q.x}, out, {u1, 0});
        tri(a, b, c, out);
        tri(a, c, e, out);
    }
    // The two ends.
    float minZ = outline[0].x, maxZ = minZ, minY = outline[0].y, maxY = minY;
    for (Vec2 p : outline) {
        minZ = std::min(minZ, p.x);
        maxZ = std::max(maxZ, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // One triangulation serves both ends: its indices refer to outline points, and `ids` has one
    // vertex per point in the same order. The two ends face opposite ways, and tri() turns the
    // triangles of each to suit.
    const std::vector<uint32_t> tris = triangulate(outline);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n{side, 0, 0};
        std::vector<uint32_t> ids;
        for (Vec2 p : outline) {
            // The texture is stretched over the outline's bounding box; a direction with no extent
            // gets 0.
            ids.push_back(vertex({side * hw, p.y, p.x}, n,
                                 {maxZ > minZ ? (p.x - minZ) / (maxZ - minZ) : 0,
                                  maxY > minY ? (p.y - minY) / (maxY - minY) : 0}));
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            tri(ids[tris[t]], ids[tris[t + 1]], ids[tris[t + 2]], n);
        }
    }
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
    face({a, b, c}, {{0, 0}, {1, 0}, {0, 1}});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    face({a, b, c, d}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

// Vertices alone do not count: a builder whose triangles were all dropped for having no area is
// still empty.
bool MeshBuilder::empty() const {
    return triangleCount() == 0;
}

size_t MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const Part& p : parts_) {
        n += p.indices.size() / 3;
    }
    return n;
}

std::shared_ptr<Mesh> MeshBuilder::build(const std::string& name) const {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    for (const Part& p : parts_) {
        // Moves a slot's own indices behind the vertices of the slots before it: after 24 vertices
        // in slot 0, index 3 of slot 1 becomes 27. The builder is left as it was, so more solids
        // can be added and another mesh built.
        const auto base = static_cast<uint32_t>(m->positions.size());
        SubMesh sub{static_cast<uint32_t>(m->indices.size()),
                    static_cast<uint32_t>(p.indices.size())};
        m->positions.insert(m->positions.end(), p.positions.begin(), p.positions.end());
        m->normals.insert(m->normals.end(), p.normals.begin(), p.normals.end());
        m->uvs.insert(m->uvs.end(), p.uvs.begin(), p.uvs.end());
        for (uint32_t i : p.indices) {
            m->indices.push_back(base + i);
        }
        m->submeshes.push_back(sub);
    }
    // Using only slot 2 still gives three sub-meshes, the first two empty. The list is cleared
    // only when slot 0 is the only one, or nothing was added at all.
    if (m->submeshes.size() <= 1) {
        m->submeshes.clear();  // one slot: the whole mesh
    }
    m->markChanged();
    return m;
}

}  // namespace fg
