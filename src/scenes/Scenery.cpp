/*
 * Builds countryside scenery from generated meshes: trees, fences, gates, barns, silos, bales,
 * crates and drums. A builder turns the sizes that shape its mesh into a text key and has the
 * World keep the mesh under that key, so pieces with the same key share one mesh. It then makes
 * the scene object through drawn(), whose material list must stand in the same order as the slot
 * numbers used while building the mesh. Paint colours live in the materials alone, which lets two
 * barns of one size but different walls use the same geometry. Placement, rotation, scale and
 * colliders belong to the object, so they are set after the shared mesh is fetched.
 */
#include "scenes/Scenery.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Physics.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

constexpr Color kBark{0.42f, 0.3f, 0.2f, 1};
constexpr Color kLeaves{0.3f, 0.52f, 0.2f, 1};
constexpr Color kNeedles{0.13f, 0.33f, 0.18f, 1};
constexpr Color kBirchBark{0.9f, 0.88f, 0.84f, 1};
constexpr Color kApple{0.85f, 0.12f, 0.08f, 1};
constexpr Color kLightLeaves{0.5f, 0.68f, 0.28f, 1};
constexpr Color kWood{0.62f, 0.48f, 0.32f, 1};
constexpr Color kDarkWood{0.36f, 0.25f, 0.16f, 1};
constexpr Color kGalvanised{0.7f, 0.72f, 0.72f, 1};
constexpr Color kRoof{0.32f, 0.33f, 0.36f, 1};
constexpr Color kTrim{0.95f, 0.94f, 0.9f, 1};
constexpr Color kWindow{0.15f, 0.2f, 0.25f, 1};
constexpr Color kConcrete{0.6f, 0.59f, 0.56f, 1};
constexpr Color kStraw{0.9f, 0.78f, 0.42f, 1};
constexpr Color kStrawDark{0.72f, 0.58f, 0.28f, 1};
constexpr Color kWrap{0.93f, 0.94f, 0.92f, 1};
constexpr Color kTwine{0.25f, 0.35f, 0.7f, 1};
constexpr Color kSiloMetal{0.72f, 0.76f, 0.8f, 1};

/// Repeatable hash noise in 0..1.
float hashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so negative coordinates and large products are well
    // defined and give the same value on each run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits divided by 65535 make both 0 and 1 possible results.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Scales red, green and blue by `k` and leaves alpha alone, so a darker tint stays as opaque as
// its source. Nothing is clamped; the callers here pass factors from 0.6 to 0.85.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

/// Generated surfaces, painted when first drawn: boards with dark gaps, corrugated
/// roofing, bark, leaves and straw, all light so a material's colour tints them.
std::shared_ptr<Texture2D> surface(World& w, const std::string& kind) {
    // The painter runs later, when the texture is first drawn, so it holds its own copy of `kind`;
    // a reference could outlive the caller's string. The outer function may use a reference
    // because it only serves this call.
    return w.keep<Texture2D>("scenery texture " + kind, [&kind] {
        auto t = Texture2D::painted(64, 64, [kind](Texture2D& tex) {
            for (int y = 0; y < tex.height(); ++y) {
                for (int x = 0; x < tex.width(); ++x) {
                    const float n = hashNoise(x, y, 7);
                    // The plain grain, 0.9 to 1.0, which also remains for a `kind` that matches no
                    // branch below.
                    float v = 0.9f + 0.1f * n;
                    if (kind == "boards") {
                        // Vertical boards 8 texels wide, each a little different.
                        v = 0.86f + 0.1f * hashNoise(x / 8, 0, 3) + 0.05f * n;
                        // The first column of each 8 is the dark gap. Integer division gives a
                        // whole board one shade: columns 8 to 15 all hash as board 1, and column 8
                        // is its gap.
                        if (x % 8 == 0) {
                            v *= 0.55f;
                        }
                    } else if (kind == "planks") {
                        // The same pattern turned a quarter: bands of 8 rows share a shade, and
                        // the first row of each is the gap.
                        v = 0.86f + 0.1f * hashNoise(0, y / 8, 5) + 0.05f * n;
                        if (y % 8 == 0) {
                            v *= 0.6f;
                        }
                    } else if (kind == "roofing") {
                        // The factor is close to a quarter of pi and the sine's sign is dropped,
                        // so a ridge comes about every 4 texels, some 16 across the 64.
                        v = 0.8f + 0.2f * std::fabs(std::sin(static_cast<float>(x) * 0.785f)) +
                            0.04f * n;
                    } else if (kind == "bark") {
                        // Patches 3 texels wide and 12 tall give upright streaks. The leaves below
                        // use square 4 by 4 blotches, and the straw strokes 1 wide and 6 tall.
                        v = 0.75f + 0.25f * hashNoise(x / 3, y / 12, 9) * (0.6f + 0.4f * n);
                    } else if (kind == "leaves") {
                        v = 0.7f + 0.3f * hashNoise(x / 4, y / 4, 11) * (0.7f + 0.3f * n);
                    } else if (kind == "straw") {
                        v = 0.8f + 0.2f * hashNoise(x, y / 6, 13);
                    }
                    tex.setPixel(x, y, {v, v, v, 1});
                }
            }
        });
        t->name = "scenery " + kind;
        return t;
    });
}

// Pairs a generated surface with a tint. The key spells out the kind and the red, green and blue
// values, so a new tint gets its own material while the surface beneath is still kept once per
// kind. A material from here may be shared by many objects, so changing it in place would recolour
// them all.
std::shared_ptr<Material> textured(World& w, const std::string& kind, Color c) {
    const std::string key = "scenery material " + kind + " " + std::to_string(c.r) + " " +
                            std::to_string(c.g) + " " + std::to_string(c.b);
    return w.keep<Material>(key, [&] {
        auto m = std::make_shared<Material>(c, surface(w, kind));
        m->name = kind;
        return m;
    });
}

// The step all builders share: an object under `parent` at local position `at`, with the mesh and
// one material per slot. The renderer is made without a material because the whole list is set
// straight after it. `mats[i]` colours what the mesh put in slot i.
GameObject* drawn(Scene& s, GameObject* parent, const std::string& name, Vec3 at,
                  std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> mats) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->addComponent<MeshRenderer>(std::move(mesh), nullptr)->setSharedMaterials(std::move(mats));
    return o;
}

/// A box collider round the whole of the object's mesh.
void solidAround(GameObject* o) {
    // The object must already carry a renderer with a mesh, as those from drawn() do. The bounds
    // are in the mesh's own space, so the box follows the object's rotation and scale. Its middle
    // is the mean of the two corners: from -0.5 to 0.7 gives size 1.2 and centre 0.1.
    auto* mr = o->getComponent<MeshRenderer>();
    Vec3 lo, hi;
    mr->mesh->bounds(lo, hi);
    auto* bc = o->addComponent<BoxCollider>();
    bc->size = hi - lo;
    bc->center = (hi + lo) * 0.5f;
}

// Adds a square bar from `a` to `c` in whichever slot is current, so the caller must choose the
// slot first. The box is long in z, and the pushed frame turns z along the line and puts its
// origin at the midpoint.
void strut(MeshBuilder& b, Vec3 a, Vec3 c, float thickness) {
    const Vec3 d = c - a;
    // Ends closer than a tenth of a millimetre give no usable direction to turn towards, so
    // nothing is added.
    if (d.sqrLength() < 1e-8f) {
        return;
    }
    // Each push needs its pop, or everything added afterwards would be placed in this bar's frame.
    b.push((a + c) * 0.5f, Quat::lookRotation(d.normalized()));
    b.box({}, {thickness, thickness, d.length()});
    b.pop();
}

// Tree slots.
enum : int { kBarkSlot, kLeafSlot, kNeedleSlot, kBirchSlot, kFruitSlot, kLightLeafSlot };

// Shapes one tree at size 1 with its foot at the origin. `variant` seeds the noise, so the same
// kind and variant come out identical each time, which is what makes the mesh fit to be kept and
// shared.
std::shared_ptr<Mesh> treeMesh(TreeKind kind, int variant) {
    MeshBuilder b;
    const auto v = static_cast<uint32_t>(variant);
    // Noise spread evenly over -amount to +amount. The index picks the random number, so uses that
    // should differ need different indices: the oak takes 0 and 1 for the crown, 2 to 5 for
    // angles, 6 to 9 for heights and 10 to 13 for sizes.
    auto jitter = [v](int i, float amount) { return (hashNoise(i, 17, v) - 0.5f) * 2 * amount; };
    switch (kind) {
        case TreeKind::Oak: {
            b.slot(kBarkSlot).lathe(
                {{0.34f, 0}, {0.26f, 0.35f}, {0.2f, 2.2f}, {0.13f, 3.4f}, {0, 3.8f}}, 9);
            b.slot(kLeafSlot).sphere({jitter(0, 0.2f), 4.3f, jitter(1, 0.2f)}, {1.9f, 1.5f, 1.9f},
                                     12, 8);
            // Four side crowns stand a quarter turn apart, each shifted by up to 25 degrees, so
            // they surround the main crown without looking regular. Each has a branch from the
            // trunk at 2.5 m that ends inside its leaves.
            for (int i = 0; i < 4; ++i) {
                const float a = (static_cast<float>(i) * 90.0f + jitter(i + 2, 25)) * kDeg2Rad;
                const Vec3 c{std::cos(a) * 1.3f, 3.8f + jitter(i + 6, 0.4f), std::sin(a) * 1.3f};
                b.slot(kBarkSlot).cylinder({0, 2.5f, 0}, c * 0.7f + Vec3{0, 1.0f, 0}, 0.1f, 0.05f,
                                           5);
                b.slot(kLeafSlot).sphere(
                    c, Vec3{1.25f, 1.0f, 1.25f} * (0.9f + jitter(i + 10, 0.15f)), 10, 7);
            }
            break;
        }
        case TreeKind::Pine: {
            b.slot(kBarkSlot).cylinder({0, 0, 0}, {0, 4.5f, 0}, 0.22f, 0.08f, 8);
            // Each cone reaches past the foot of the next so no bare trunk shows between them: the
            // first ends at 1.0 + 2.1 = 3.1, while the second starts at 2.1. The trunk stops at
            // 4.5, hidden in the top cone, which runs from 4.0 to 5.5.
            const float base[] = {1.0f, 2.1f, 3.1f, 4.0f};
            const float radius[] = {1.8f, 1.45f, 1.1f, 0.7f};
            const float tall[] = {2.1f, 1.9f, 1.7f, 1.5f};
            for (int i = 0; i < 4; ++i) {
                const float r = radius[i] * (1 + jitter(i, 0.08f));
                b.slot(kNeedleSlot).cylinder({0, base[i], 0}, {0, base[i] + tall[i], 0}, r, 0, 12);
            }
            break;
        }
        case TreeKind::Poplar: {
            b.slot(kBarkSlot).cylinder({0, 0, 0}, {0, 3.0f, 0}, 0.2f, 0.13f, 8);
            // The tall crown spans 4.9 - 3.1 = 1.8 to 8.0 m, so the trunk's end at 3.0 is well
            // inside it. The smaller lump low on one side breaks the outline.
            b.slot(kLeafSlot).sphere({0, 4.9f, 0}, {1.05f, 3.1f, 1.05f}, 12, 10);
            b.slot(kLeafSlot).sphere({jitter(1, 0.25f), 3.6f, 0.35f}, {0.8f, 1.4f, 0.8f}, 9, 7);
            break;
        }
        case TreeKind::Birch: {
            b.slot(kBirchSlot).cylinder({0, 0, 0}, {0, 4.2f, 0}, 0.15f, 0.08f, 8);
            // Dark bands up the trunk from 0.6 to 3.2 m. Their radius shrinks by 0.012 a step to
            // follow the taper and stay just proud of the bark: at 0.6 m the trunk is 0.14 and the
            // band 0.16.
            for (int i = 0; i < 5; ++i) {
                const float y = 0.6f + 0.65f * static_cast<float>(i);
                b.slot(kBarkSlot).cylinder({0, y, 0}, {0, y + 0.08f, 0},
                                           0.16f - 0.012f * static_cast<float>(i),
                                           0.155f - 0.012f * static_cast<float>(i), 8);
            }
            for (int i = 0; i < 3; ++i) {
                const float a = (static_cast<float>(i) * 120.0f + jitter(i, 30)) * kDeg2Rad;
                b.slot(kLightLeafSlot)
                    .sphere({std::cos(a) * 0.6f, 3.9f + 0.5f * static_cast<float>(i % 2),
                             std::sin(a) * 0.6f},
                            {1.0f, 1.3f, 1.0f}, 10, 7);
            }
            break;
        }
        case TreeKind::Apple: {
            b.slot(kBarkSlot).lathe({{0.2f, 0}, {0.16f, 1.2f}, {0.1f, 1.9f}, {0, 2.2f}}, 8);
            b.slot(kLeafSlot).sphere({0, 2.7f, 0}, {1.7f, 1.25f, 1.7f}, 12, 8);
            for (int i = 0; i < 12; ++i) {
                // Steps of 47 degrees go round more than once in twelve fruits, and the ninth
                // lands near 16 degrees rather than on top of the first.
                const float a = (static_cast<float>(i) * 47.0f + jitter(i, 10)) * kDeg2Rad;
                // `up` lies between 0.2 and 0.8, which keeps the square roots below real. Taking
                // off 0.3 then spreads the fruit from a tenth of the crown's half height below its
                // middle to half of it above.
                const float up = 0.2f + 0.6f * hashNoise(i, 3, v);
                const Vec3 dir{std::cos(a) * std::sqrt(1 - up * up), up - 0.3f,
                               std::sin(a) * std::sqrt(1 - up * up)};
                b.slot(kFruitSlot)
                    .sphere(Vec3{0, 2.7f, 0} + Vec3{dir.x * 1.72f, dir.y * 1.25f, dir.z * 1.72f},
                            {0.09f, 0.09f, 0.09f}, 6, 4);
            }
            break;
        }
    }
    return b.build("tree");
}

}  // namespace

// Picks a repeatable kind for a running number: of every seven, three are oaks, two pines, one
// birch and one poplar. The sign is dropped, so 10 and -10 both give entry 3, a birch. Apple trees
// are not in the table and have to be asked for by kind.
TreeKind treeKindFor(int n) {
    static const TreeKind kinds[] = {TreeKind::Oak,   TreeKind::Pine,   TreeKind::Oak,
                                     TreeKind::Birch, TreeKind::Poplar, TreeKind::Oak,
                                     TreeKind::Pine};
    return kinds[static_cast<unsigned>(n < 0 ? -n : n) % 7];
}

GameObject* buildTree(Scene& s, GameObject* parent, const std::string& name, Vec3 at, TreeKind kind,
                      float size, int variant, bool solid, const char* tag) {
    World& w = s.world();
    // Folds any number into 0 to 2, so a kind has at most three meshes. The remainder of a
    // negative number is negative in C++, hence the added 3: -1 becomes (-1 + 3) % 3 = 2.
    variant = ((variant % 3) + 3) % 3;
    auto mesh = w.keep<Mesh>(
        "tree " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(variant),
        [&] { return treeMesh(kind, variant); });
    auto leaves = textured(w, "leaves", kLeaves);
    // In the order of the tree slots: bark, leaves, needles, birch bark, fruit, light leaves. All
    // kinds get the full list, though each uses only some of it; a new slot needs its entry at the
    // same index here.
    std::vector<std::shared_ptr<Material>> mats{
        textured(w, "bark", kBark),      leaves,
        textured(w, "leaves", kNeedles), textured(w, "bark", kBirchBark),
        props::colour(kApple),           textured(w, "leaves", kLightLeaves)};
    GameObject* t = drawn(s, parent, name, at, mesh, std::move(mats));
    t->transform().setLocalScale(Vec3::one() * size);
    // Turns of 0, 127 or 254 degrees make the variants differ in facing as well as in shape.
    t->transform().setLocalRotation(Quat::euler(0, static_cast<float>(variant) * 127.0f, 0));
    // The trunk collides: a vehicle stops at it, its crown is out of reach.
    GameObject* trunk = s.createObject("Trunk", t);
    // The 3 m box is centred on this point, so it stands from the ground up. As a child it takes
    // on the tree's scale, and at size 2 the trunk box is 6 m tall.
    trunk->transform().setLocalPosition({0, 1.5f, 0});
    if (solid) {
        auto* bc = trunk->addComponent<BoxCollider>();
        // Box widths follow the trunks of the kinds: thinner for birch and apple, half a metre for
        // the rest.
        const float girth = kind == TreeKind::Birch ? 0.3f : kind == TreeKind::Apple ? 0.38f : 0.5f;
        bc->size = {girth, 3.0f, girth};
    }
    // Both objects get the tag because the collider sits on the child: code that looks at the
    // collider's own object finds it there, and code that looks at the tree finds it too. A null
    // tag leaves both as created.
    if (tag) {
        t->setTag(tag);
        trunk->setTag(tag);
    }
    return t;
}

// Runs a fence from `a` to `b`, following the slope between them. The mesh always runs along local
// z from the origin and the object is turned towards `b`, so fences of equal length, rise and span
// count share a mesh whatever their heading.
GameObject* buildFence(Scene& s, GameObject* parent, const std::string& name, Vec3 a, Vec3 b,
                       bool solid, float spacing) {
    Vec3 d = b - a;
    const float rise = d.y;
    // The height is taken out before measuring, so `length` is the distance on the ground; `rise`
    // has to be read first.
    d.y = 0;
    const float length = d.length();
    // Rounds to the nearest whole number of spans and stretches them to fit: 10 m at a spacing of
    // 3 gives 3 spans of 3.33 m. There is at least one span, and a spacing below 0.5 counts as
    // 0.5, which also keeps zero out of the division.
    const int spans = std::max(1, static_cast<int>(std::lround(length / std::max(spacing, 0.5f))));
    World& w = s.world();
    const std::string key = "fence " + std::to_string(std::lround(length * 100)) + " " +
                            std::to_string(spans) + " " + std::to_string(std::lround(rise * 100));
    auto mesh = w.keep<Mesh>(key, [&] {
        MeshBuilder m;
        // One post more than there are spans; the last post closes the fence and starts no rails.
        // Posts reach 0.15 m below the line to stay rooted on uneven ground.
        for (int i = 0; i <= spans; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(spans);
            const Vec3 p{0, rise * t, length * t};
            m.slot(1).box(p + Vec3{0, 0.5f, 0}, {0.13f, 1.3f, 0.13f});
            if (i < spans) {
                const float tn = static_cast<float>(i + 1) / static_cast<float>(spans);
                const Vec3 q{0, rise * tn, length * tn};
                for (float h : {0.45f, 0.9f}) {
                    m.slot(0);
                    m.push((p + q) * 0.5f + Vec3{0.08f, h, 0},
                           Quat::lookRotation((q - p).normalized()));
                    // The extra 0.1 m makes each rail run 5 cm past the post centres, so rails of
                    // neighbouring spans overlap and leave no gap where the slope is jointed.
                    m.box({}, {0.04f, 0.13f, (q - p).length() + 0.1f});
                    m.pop();
                }
            }
        }
        return m.build("fence");
    });
    GameObject* f = drawn(s, parent, name, a, mesh,
                          {textured(w, "planks", kWood), textured(w, "bark", kDarkWood)});
    // Heading measured from z towards x: a fence running along +x gets 90 degrees.
    f->transform().setLocalRotation(Quat::euler(0, std::atan2(d.x, d.z) * kRad2Deg, 0));
    if (solid) {
        auto* bc = f->addComponent<BoxCollider>();
        // One upright box covers the whole slope. With a rise of 1 it spans 0 to 2.2 m, with a
        // rise of -1 it spans -1 to 1.2, so the low end is blocked higher than the rails and the
        // high end below them.
        bc->center = {0, 0.6f + rise * 0.5f, length * 0.5f};
        bc->size = {0.3f, 1.2f + std::fabs(rise), length};
    }
    return f;
}

// Makes two meshes because the leaf turns on its own: the posts are the gate object and the leaf
// is a child placed at the hinge. `width` is the clear opening between the posts. No collider is
// added here.
GameObject* buildGate(Scene& s, GameObject* parent, const std::string& name, Vec3 at, float yawDeg,
                      float width, float openDegrees) {
    World& w = s.world();
    auto posts = w.keep<Mesh>("gate posts " + std::to_string(std::lround(width * 100)), [&] {
        MeshBuilder m;
        // Posts are 0.2 wide and centred 0.1 outside the opening, so their inner faces lie exactly
        // `width` apart.
        for (float x : {-width * 0.5f - 0.1f, width * 0.5f + 0.1f}) {
            m.slot(1).box({x, 0.6f, 0}, {0.2f, 1.7f, 0.2f});
            m.slot(1).cylinder({x, 1.45f, 0}, {x, 1.5f, 0}, 0.13f, 0.02f, 8);
        }
        return m.build("gate posts");
    });
    auto leaf = w.keep<Mesh>("gate leaf " + std::to_string(std::lround(width * 100)), [&] {
        MeshBuilder m;
        // The leaf is built from x = 0 outwards, not round its middle, so that turning the object
        // swings it about the hinge. It is 5 cm short of the opening to clear the far post.
        const float l = width - 0.05f;
        m.slot(0);
        for (int i = 0; i < 5; ++i) {
            const float y = 0.25f + 0.22f * static_cast<float>(i);
            m.box({l * 0.5f, y, 0}, {l, 0.05f, 0.05f});
        }
        for (float x : {0.03f, l * 0.5f, l - 0.03f}) {
            m.box({x, 0.69f, 0}, {0.06f, 0.95f, 0.06f});
        }
        strut(m, {0.05f, 0.25f, 0}, {l * 0.5f, 1.13f, 0}, 0.05f);
        return m.build("gate leaf");
    });
    // Both meshes use this list: the leaf draws from slot 0 and the posts from slot 1.
    const std::vector<std::shared_ptr<Material>> mats{props::colour(kGalvanised),
                                                      textured(w, "bark", kDarkWood)};
    GameObject* g = drawn(s, parent, name, at, posts, mats);
    g->transform().setLocalRotation(Quat::euler(0, yawDeg, 0));
    GameObject* hinge = drawn(s, g, "Leaf", {-width * 0.5f, 0, 0}, leaf, mats);
    // The minus sign makes a positive `openDegrees` swing the leaf towards the gate's own +z side;
    // 0 leaves it closed.
    hinge->transform().setLocalRotation(Quat::euler(0, -openDegrees, 0));
    return g;
}

// Builds a barn whose ridge runs along x, with the big doors on the +x end. `size` is that of the
// walls; gable and roof rise above it in proportion to the depth.
GameObject* buildBarn(Scene& s, GameObject* parent, const std::string& name, Vec3 at, Vec3 size,
                      Color walls) {
    World& w = s.world();
    const std::string key = "barn " + std::to_string(std::lround(size.x * 10)) + " " +
                            std::to_string(std::lround(size.y * 10)) + " " +
                            std::to_string(std::lround(size.z * 10));
    auto mesh = w.keep<Mesh>(key, [&] {
        MeshBuilder m;
        const float hx = size.x * 0.5f, h = size.y, hz = size.z * 0.5f;
        // Slots: 0 boards, 1 roofing, 2 trim, 3 doors, 4 windows, 5 footing.
        m.slot(0).box({0, h * 0.5f, 0}, size);
        // Roof corners as (z, y), scaled by half the depth. For walls 4 high and 8 deep the knee
        // is at z = 3.04, y = 6.24 and the ridge at y = 7.36. The gable and the roof slabs share
        // these points, so the two stay together if the factors change.
        const Vec2 knee{hz * 0.76f, h + hz * 0.56f};
        const Vec2 ridge{0, h + hz * 0.84f};
        m.slot(0).extrude({{-hz, h}, {hz, h}, {knee.x, knee.y}, ridge, {-knee.x, knee.y}}, size.x);
        // The gambrel roof: two slopes on each side, a little over the walls.
        const Vec2 eave{hz + 0.35f, h - 0.25f};
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 pts[3] = {{side * eave.x, eave.y}, {side * knee.x, knee.y}, ridge};
            for (int i = 0; i < 2; ++i) {
                const Vec3 p{0, pts[i].y, pts[i].x};
                const Vec3 q{0, pts[i + 1].y, pts[i + 1].x};
                const Vec3 dir = (q - p).normalized();
                const Vec3 out = Vec3{0, -dir.z, dir.y} * side;  // square to the slope, outwards
                // Slabs are 0.12 thick and lifted 0.07, so their underside clears the gable by a
                // centimetre. Their extra length closes the joints at knee and ridge, and the
                // extra 0.7 in x gives an overhang of 0.35 at each end.
                m.push((p + q) * 0.5f + out * 0.07f, Quat::lookRotation(dir));
                m.slot(1).box({}, {size.x + 0.7f, 0.12f, (q - p).length() + 0.12f});
                m.pop();
            }
        }
        // White boards at the corners and round the big doors, crossed braces on them.
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                m.slot(2).box({sx * (hx + 0.02f), h * 0.5f, sz * (hz + 0.02f)}, {0.22f, h, 0.22f});
            }
        }
        // Width of one door leaf, of which two meet at z = 0. A barn 8 deep would give 2.56 and is
        // held to 2.4, an opening of 4.8 m.
        const float doorW = std::min(size.z * 0.32f, 2.4f);
        const float doorH = std::min(h * 0.72f, 4.2f);
        for (float sz : {-1.0f, 1.0f}) {
            const float zc = sz * doorW * 0.5f;
            m.slot(3).box({hx + 0.05f, doorH * 0.5f, zc}, {0.08f, doorH, doorW});
            const float x = hx + 0.1f;
            m.slot(2).box({x, doorH, zc}, {0.06f, 0.16f, doorW});
            m.slot(2).box({x, 0.08f, zc}, {0.06f, 0.16f, doorW});
            m.slot(2).box({x, doorH * 0.5f, zc + sz * (doorW * 0.5f - 0.08f)},
                          {0.06f, doorH, 0.16f});
            m.slot(2).box({x, doorH * 0.5f, zc - sz * (doorW * 0.5f - 0.08f)},
                          {0.06f, doorH, 0.16f});
            m.slot(2);
            // The braces use slot 2 set just before, since strut() chooses no slot itself. They
            // stand at the trim's depth, in front of the door face.
            strut(m, {x, 0.15f, zc - doorW * 0.45f}, {x, doorH - 0.15f, zc + doorW * 0.45f}, 0.12f);
            strut(m, {x, 0.15f, zc + doorW * 0.45f}, {x, doorH - 0.15f, zc - doorW * 0.45f}, 0.12f);
        }
        // The hay loft door in the gable, and windows along the sides.
        m.slot(3).box({hx + 0.05f, h + 1.0f, 0}, {0.08f, 1.4f, 1.3f});
        // The loft door has a fixed size and its top is 1.7 m above the walls, so half the barn's
        // depth must exceed about 2.3 m for it to fit under the roof line.
        m.slot(2).box({hx + 0.09f, h + 1.0f, 0}, {0.04f, 1.55f, 0.12f});
        for (float sz : {-1.0f, 1.0f}) {
            for (int i = 0; i < 3; ++i) {
                // Centres of three equal bays: a barn 12 long gets windows at -4, 0 and 4.
                const float x = -hx + size.x * (static_cast<float>(i) + 0.5f) / 3;
                m.slot(4).box({x, h * 0.6f, sz * (hz + 0.03f)}, {0.9f, 0.8f, 0.04f});
                m.slot(2).box({x, h * 0.6f, sz * (hz + 0.05f)}, {1.05f, 0.08f, 0.03f});
                m.slot(2).box({x, h * 0.6f + 0.45f, sz * (hz + 0.05f)}, {1.05f, 0.1f, 0.03f});
            }
        }
        m.slot(5).box({0, 0.1f, 0}, {size.x + 0.3f, 0.35f, size.z + 0.3f});
        return m.build("barn");
    });
    GameObject* barn = drawn(s, parent, name, at, mesh,
                             {textured(w, "boards", walls), textured(w, "roofing", kRoof),
                              props::colour(kTrim), textured(w, "boards", shade(walls, 0.75f)),
                              props::colour(kWindow), props::colour(kConcrete)});
    auto* bc = barn->addComponent<BoxCollider>();
    // Only the wall block is solid, doors included; the roof above it has no collider.
    bc->center = {0, size.y * 0.5f, 0};
    bc->size = size;
    return barn;
}

GameObject* buildSilo(Scene& s, GameObject* parent, const std::string& name, Vec3 at, float radius,
                      float height) {
    World& w = s.world();
    auto mesh = w.keep<Mesh>(
        "silo " + std::to_string(std::lround(radius * 100)) + " " +
            std::to_string(std::lround(height * 100)),
        [&] {
            MeshBuilder m;
            std::vector<Vec2> profile{{radius, 0}, {radius, height}};
            // Six steps of 15 degrees round a quarter ellipse close the top into a flattened dome.
            // With radius 2 and height 10, step 2 is at radius 1.73, height 10.55, and the last
            // reaches the axis at 11.1.
            for (int i = 1; i <= 6; ++i) {
                const float a = static_cast<float>(i) / 6 * 0.5f * kPi;
                profile.push_back({radius * std::cos(a), height + radius * 0.55f * std::sin(a)});
            }
            m.slot(0).lathe(profile, 24);
            for (float y = 1.2f; y < height - 0.3f; y += 1.6f) {
                m.slot(1).cylinder({0, y, 0}, {0, y + 0.1f, 0}, radius + 0.04f, radius + 0.04f, 24,
                                   false);
            }
            m.slot(1).cylinder({0, height + radius * 0.55f - 0.05f, 0},
                               {0, height + radius * 0.55f + 0.3f, 0}, 0.25f, 0.2f, 10);
            // A ladder up the side facing +x.
            for (float dz : {-0.22f, 0.22f}) {
                // The ladder is drawn in slot 1, still current from the cap above; changing the
                // slot in between would recolour rails and rungs. Rungs are 0.44 wide, the
                // distance between the rails.
                strut(m, {radius + 0.2f, 0.3f, dz}, {radius + 0.2f, height + 0.2f, dz}, 0.05f);
            }
            for (float y = 0.6f; y < height; y += 0.4f) {
                m.box({radius + 0.2f, y, 0}, {0.04f, 0.04f, 0.44f});
            }
            m.slot(2).cylinder({0, 0, 0}, {0, 0.3f, 0}, radius + 0.25f, radius + 0.25f, 24);
            return m.build("silo");
        });
    GameObject* silo = drawn(s, parent, name, at, mesh,
                             {props::colour(kSiloMetal), props::colour(shade(kSiloMetal, 0.7f)),
                              props::colour(kConcrete)});
    auto* bc = silo->addComponent<BoxCollider>();
    // A square box round a round tower: at radius 2 its corners are 2.83 from the axis. The dome,
    // ladder and wider footing lie outside it.
    bc->center = {0, height * 0.5f, 0};
    bc->size = {radius * 2, height, radius * 2};
    return silo;
}

GameObject* buildRoundBale(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                           float radius, float length, bool wrapped, bool solid) {
    World& w = s.world();
    auto mesh =
        w.keep<Mesh>("round bale " + std::to_string(std::lround(radius * 100)) + " " +
                         std::to_string(std::lround(length * 100)),
                     [&] {
                         MeshBuilder m;
                         const float h = length * 0.5f;
                         // The lathe turns about y, so the frame is rolled a quarter turn to lay
                         // the bale along x. The end rings are added before the pop and lie down
                         // with it.
                         m.push({}, Quat::euler(0, 0, 90));
                         m.slot(0).lathe({{0, -h},
                                          {radius * 0.9f, -h},
                                          {radius, -h + 0.1f},
                                          {radius, h - 0.1f},
                                          {radius * 0.9f, h},
                                          {0, h}},
                                         20);
                         // The rolled layers show as rings on the ends.
                         for (float side : {-1.0f, 1.0f}) {
                             for (float r : {0.3f, 0.55f, 0.78f}) {
                                 // A closed outline, its last point equal to the first, makes each
                                 // ring a thin solid. It starts 5 mm off the end face so the two
                                 // surfaces do not flicker through each other.
                                 m.slot(1).lathe({{radius * r, side * (h + 0.005f)},
                                                  {radius * (r + 0.06f), side * (h + 0.005f)},
                                                  {radius * (r + 0.06f), side * (h + 0.012f)},
                                                  {radius * r, side * (h + 0.012f)},
                                                  {radius * r, side * (h + 0.005f)}},
                                                 20, false, false);
                             }
                         }
                         m.pop();
                         return m.build("round bale");
                     });
    std::vector<std::shared_ptr<Material>> mats;
    // Wrapping changes only the materials, so wrapped and bare bales of one size share the mesh.
    if (wrapped) {
        mats = {props::colour(kWrap), props::colour(shade(kWrap, 0.85f))};
    } else {
        mats = {textured(w, "straw", kStraw), textured(w, "straw", kStrawDark)};
    }
    GameObject* o = drawn(s, parent, name, centre, mesh, std::move(mats));
    if (solid) {
        solidAround(o);
    }
    return o;
}

// Builds a bale about its centre, so one resting on the ground needs `centre` half its height up.
GameObject* buildSquareBale(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                            Vec3 size, bool solid) {
    World& w = s.world();
    auto mesh =
        w.keep<Mesh>("square bale " + std::to_string(std::lround(size.x * 100)) + " " +
                         std::to_string(std::lround(size.y * 100)) + " " +
                         std::to_string(std::lround(size.z * 100)),
                     [&] {
                         MeshBuilder m;
                         m.slot(0).bevelBox({}, size, 0.04f);
                         for (float x : {-size.x * 0.25f, size.x * 0.25f}) {
                             // Each twine is a thin slab through the whole bale, 5 mm larger on
                             // every side, so only its rim shows as a band.
                             m.slot(1).box({x, 0, 0}, {0.03f, size.y + 0.01f, size.z + 0.01f});
                         }
                         return m.build("square bale");
                     });
    GameObject* o =
        drawn(s, parent, name, centre, mesh, {textured(w, "straw", kStraw), props::colour(kTwine)});
    if (solid) {
        solidAround(o);
    }
    return o;
}

GameObject* buildCrate(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                       float side, bool solid) {
    World& w = s.world();
    auto mesh = w.keep<Mesh>("crate " + std::to_string(std::lround(side * 100)), [&] {
        MeshBuilder m;
        const float h = side * 0.5f;
        // Beams are 9 percent of the side thick. For a side of 1 the panels lie at 0.49 and the
        // beams reach 0.505, so the boards look set back by 15 mm.
        const float e = side * 0.09f;
        m.slot(0).box({}, Vec3::one() * (side - 0.02f));
        // The frame: a beam along each of the twelve edges.
        for (int axis = 0; axis < 3; ++axis) {
            for (float a : {-1.0f, 1.0f}) {
                for (float b2 : {-1.0f, 1.0f}) {
                    // `axis` is the direction the beam runs in, and the two signs choose one of
                    // the four edges parallel to it. Centres are half a beam in from the edge,
                    // which keeps the outer faces at the crate's size before the small growth
                    // below.
                    Vec3 c, sz;
                    if (axis == 0) {
                        c = {0, a * (h - e * 0.5f), b2 * (h - e * 0.5f)}, sz = {side, e, e};
                    } else if (axis == 1) {
                        c = {a * (h - e * 0.5f), 0, b2 * (h - e * 0.5f)}, sz = {e, side, e};
                    } else {
                        c = {a * (h - e * 0.5f), b2 * (h - e * 0.5f), 0}, sz = {e, e, side};
                    }
                    m.slot(1).box(c, sz + Vec3::one() * 0.01f);
                }
            }
        }
        return m.build("crate");
    });
    GameObject* o = drawn(s, parent, name, centre, mesh,
                          {textured(w, "planks", kWood), textured(w, "planks", kDarkWood)});
    if (solid) {
        solidAround(o);
    }
    return o;
}

// Builds a standing drum about its centre. The paint is left out of the mesh key, since it reaches
// only the body and the darker lid through the materials; the label band is yellow on all drums.
GameObject* buildDrum(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                      float radius, float height, Color paint, bool solid) {
    World& w = s.world();
    auto mesh =
        w.keep<Mesh>("drum " + std::to_string(std::lround(radius * 100)) + " " +
                         std::to_string(std::lround(height * 100)),
                     [&] {
                         MeshBuilder m;
                         const float h = height * 0.5f;
                         m.slot(0).lathe({{radius * 0.94f, -h},
                                          {radius, -h + 0.03f},
                                          {radius, h - 0.03f},
                                          {radius * 0.94f, h}},
                                         16);
                         // Two raised hoops a sixth of the height either side of the middle. The
                         // label band, from -0.05 to 0.12 of the height, sits between them.
                         for (float y : {-height / 6, height / 6}) {
                             m.slot(0).cylinder({0, y - 0.02f, 0}, {0, y + 0.02f, 0},
                                                radius + 0.015f, radius + 0.015f, 16, false);
                         }
                         m.slot(1).cylinder({0, -0.05f * height, 0}, {0, 0.12f * height, 0},
                                            radius + 0.005f, radius + 0.005f, 16, false);
                         m.slot(2).cylinder({0, h - 0.02f, 0}, {0, h + 0.01f, 0}, radius * 0.95f,
                                            radius * 0.95f, 16);
                         m.slot(2).cylinder({radius * 0.5f, h, 0}, {radius * 0.5f, h + 0.03f, 0},
                                            0.05f, 0.05f, 8);
                         return m.build("drum");
                     });
    GameObject* o = drawn(s, parent, name, centre, mesh,
                          {props::colour(paint), props::colour(Color(0.95f, 0.85f, 0.2f, 1)),
                           props::colour(shade(paint, 0.6f))});
    if (solid) {
        // The box is measured from the finished mesh, so it takes in the hoops and the small cap
        // on the lid and is slightly larger than `radius` and `height` suggest.
        solidAround(o);
    }
    return o;
}

}  // namespace fg::scenes
