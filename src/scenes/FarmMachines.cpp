/*
 * Builds the implements' and harvester's geometry by adding boxes, struts, cylinders, lathed and
 * extruded shapes to a MeshBuilder, each tagged with a material slot. implementMesh turns the
 * hitch measurements into a ground height and a hitch point and hands both to one builder
 * function, so the parts can be placed upwards from the soil or back from the tractor.
 * harvesterLook works from a RigTuning and returns separate body, cab and tyre meshes, while the
 * header and reel depend on a width alone. Slot numbers tie the meshes to machineMaterials, so
 * both sides have to use the same slots. Frames pushed on a builder nest, and each push needs its
 * pop before later parts are placed.
 */
#include "scenes/FarmMachines.h"

#include <cmath>

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "scenes/MachineParts.h"
#include "scenes/Props.h"
#include "scenes/TractorModel.h"

namespace fg::scenes {

namespace {

using namespace machine;

/// A small wheel on its own axle along x at `at`.
void wheel(MeshBuilder& b, Vec3 at, float radius, float width) {
    // The tyre is built round the current frame's origin, so the frame first moves to the hub.
    // Leaving out the pop would shift whatever the caller adds next.
    b.push(at);
    addTractorTyre(b, radius, width, false, 0);
    b.pop();
}

/// The frame every mounted implement hangs on: two lower pins and a top link post.
void headstock(MeshBuilder& b, Vec3 hitch, float z) {
    // The pins start 0.34 either side of the centre at the tractor and close in to 0.3 at the
    // post, both ends at hitch height.
    for (float side : {-1.0f, 1.0f}) {
        strut(b, kDarkSlot, {side * 0.34f, hitch.y, hitch.z}, {side * 0.3f, hitch.y, z}, 0.07f);
    }
    // The post runs from 0.075 below the hitch to 0.675 above it, so the top link, joined at 0.62,
    // meets it just under its upper end.
    placedBox(b, kPaintSlot, {0, hitch.y + 0.3f, z}, {0.7f, 0.75f, 0.1f}, 0.02f);
    strut(b, kDarkSlot, {0, hitch.y + 0.62f, z}, {0, hitch.y + 0.6f, hitch.z}, 0.06f);
}

// Heights are measured up from the ground and the drawbar alone reaches forward to the hitch, so
// moving the hitch stretches the A-frame and leaves the bed where it is. Forward is +z, which
// makes front - back the positive length, 2.9, and half their sum the middle, -1.55.
void trailer(MeshBuilder& b, float ground, Vec3 hitch) {
    // A tipping trailer on a tandem axle: the A-frame drawbar, chassis, bed and sides.
    const float front = -0.1f, back = -3.0f;
    // The bed must clear the tyres: its underside is at ground + 0.91 and a wheel of radius 0.42
    // standing on the ground tops out at 0.84.
    const float bedY = ground + 0.95f;
    for (float side : {-1.0f, 1.0f}) {
        strut(b, kDarkSlot, hitch, {side * 0.55f, bedY - 0.12f, front}, 0.09f);
        placedBox(b, kDarkSlot, {side * 0.6f, bedY - 0.14f, (front + back) * 0.5f},
                  {0.12f, 0.16f, front - back});
    }
    // A prop under the drawbar, centred halfway between hitch and ground and as tall as the gap,
    // so it meets the ground whatever the hitch drop.
    placedBox(b, kDarkSlot, {0, (hitch.y + ground) * 0.5f, hitch.z - 0.35f},
              {0.08f, hitch.y - ground, 0.08f});
    placedBox(b, kPaintSlot, {0, bedY, (front + back) * 0.5f}, {2.0f, 0.08f, front - back});
    const float wall = 0.62f;
    for (float side : {-1.0f, 1.0f}) {
        placedBox(b, kPaintSlot, {side * 0.97f, bedY + wall * 0.5f, (front + back) * 0.5f},
                  {0.06f, wall, front - back});
        placedBox(b, kSteelSlot, {side * 0.98f, bedY + wall, (front + back) * 0.5f},
                  {0.08f, 0.05f, front - back});
        // Five side posts share the length with 0.1 kept free at each end: z runs -0.2, -0.875,
        // -1.55, -2.225, -2.9. They stand 0.03 proud of the wall.
        for (int i = 0; i <= 4; ++i) {
            const float z = front - 0.1f - (front - back - 0.2f) * static_cast<float>(i) / 4;
            placedBox(b, kDarkSlot, {side * 1.01f, bedY + wall * 0.5f, z}, {0.04f, wall, 0.07f});
        }
        placedBox(b, kTailSlot, {side * 0.8f, bedY - 0.1f, back - 0.05f}, {0.16f, 0.1f, 0.04f});
    }
    // The headboard is 1.3 times the wall height. Its centre is raised to 0.65 of the wall so that
    // its foot still starts at the bed, as the tailgate's does at 0.5.
    placedBox(b, kPaintSlot, {0, bedY + wall * 0.65f, front}, {2.0f, wall * 1.3f, 0.06f});
    placedBox(b, kPaintSlot, {0, bedY + wall * 0.5f, back}, {2.0f, wall, 0.06f});
    placedBox(b, kTrimSlot, {0, bedY + wall * 0.5f, back - 0.04f}, {0.5f, 0.12f, 0.02f});
    // Two axles under the bed, mudguards over them.
    for (float z : {-1.25f, -2.1f}) {
        // The hub height equals the wheel radius, which stands the tyres on the ground. The axles
        // are 0.85 apart for tyres 0.84 across, so larger wheels would run into each other.
        placedBox(b, kDarkSlot, {0, ground + 0.42f, z}, {1.5f, 0.09f, 0.09f});
        for (float side : {-1.0f, 1.0f}) {
            wheel(b, {side * 0.78f, ground + 0.42f, z}, 0.42f, 0.3f);
        }
    }
}

// The beam stays level at hitch.y + 0.35 and the bottoms hang from it down to fixed heights over
// the ground, so a different hitch height changes the length of the legs and not the working
// depth.
void plough(MeshBuilder& b, float ground, Vec3 hitch) {
    headstock(b, hitch, 0.55f);
    // A beam running back and to the left, three bottoms along it, each a share and a
    // mouldboard that turns the furrow over.
    const Vec3 start{0.1f, hitch.y + 0.35f, 0.45f};
    const Vec3 end{-1.1f, hitch.y + 0.35f, -2.3f};
    strut(b, kPaintSlot, start, end, 0.15f);
    for (int i = 0; i < 3; ++i) {
        // The bottoms sit at 0.3, 0.6 and 0.9 along the beam. With this slant each one is 0.36
        // further left and 0.825 further back than the one before, so the furrows lie side by
        // side.
        const float t = 0.3f + 0.3f * static_cast<float>(i);
        const Vec3 p = start + (end - start) * t;
        // The leg fills the space from the beam down to ground + 0.3. The centre is the mean of
        // the two ends and the height their difference, 0.67 with the hitch at ground + 0.62.
        placedBox(b, kPaintSlot, {p.x, (p.y + ground + 0.3f) * 0.5f, p.z},
                  {0.09f, p.y - ground - 0.3f, 0.14f});
        // Mouldboard and share are drawn in one frame turned 35 degrees off the line of travel.
        // The share's lowest edge, -0.2 in this frame, comes out 0.02 above the ground.
        b.push({p.x + 0.15f, ground + 0.22f, p.z - 0.05f}, Quat::euler(0, -35, 0));
        b.slot(kSteelSlot);
        // The mouldboard: a panel rising and twisting out to the right.
        b.push({}, Quat::euler(0, 0, -25));
        b.extrude({{0.45f, -0.18f}, {-0.35f, -0.18f}, {-0.45f, 0.2f}, {0.15f, 0.2f}}, 0.03f);
        b.pop();
        // The share, a pointed blade at the bottom.
        b.extrude({{0.6f, -0.2f}, {0.0f, -0.2f}, {0.0f, -0.12f}}, 0.28f);
        b.pop();
    }
    // The depth wheel at the tail.
    strut(b, kDarkSlot, end, end + Vec3{0.1f, -0.3f, -0.3f}, 0.07f);
    // Centred one radius above the ground so that it rolls on the surface.
    wheel(b, {end.x + 0.3f, ground + 0.32f, end.z - 0.35f}, 0.32f, 0.18f);
}

// The tank and its frame are placed from the hitch, the booms from the ground, so the spraying
// height stays the same when the hitch height changes.
void sprayer(MeshBuilder& b, float ground, Vec3 hitch) {
    headstock(b, hitch, 0.5f);
    // The tank across the frame, lying on its side.
    placedBox(b, kDarkSlot, {0, hitch.y + 0.05f, -0.25f}, {1.5f, 0.1f, 1.0f});
    // The lathe profile lists radius and height along its own y axis, and the quarter turn about z
    // lays that axis across the machine. At radius 0.52 and centre height 0.62 the tank rests
    // exactly on the frame's top, 0.1 above the hitch. The profile starts and ends at radius 0,
    // which closes the ends.
    b.push({0, hitch.y + 0.62f, -0.25f}, Quat::euler(0, 0, 90));
    b.slot(kTrimSlot).lathe({{0, -0.75f},
                             {0.3f, -0.73f},
                             {0.46f, -0.62f},
                             {0.52f, -0.4f},
                             {0.52f, 0.4f},
                             {0.46f, 0.62f},
                             {0.3f, 0.73f},
                             {0, 0.75f}},
                            18);
    b.pop();
    placedBox(b, kPaintSlot, {0, hitch.y + 1.17f, -0.25f}, {0.3f, 0.08f, 0.3f});
    // Booms out to both sides: a truss of two chords with posts and braces, nozzles under.
    const float z = -0.95f;
    const float low = ground + 0.55f;
    const float high = low + 0.38f;
    placedBox(b, kPaintSlot, {0, (low + high) * 0.5f, z}, {1.5f, high - low + 0.1f, 0.12f});
    for (float side : {-1.0f, 1.0f}) {
        // The booms begin at the edge of the 1.5 wide centre frame and reach 4.6 out, giving 9.2
        // from tip to tip. Multiplying by side mirrors both ends, so x1 - x0 is negative on the
        // left and the same interpolation serves both.
        const float x0 = side * 0.75f;
        const float x1 = side * 4.6f;
        strut(b, kSteelSlot, {x0, high, z}, {x1, low + 0.2f, z}, 0.05f);
        strut(b, kSteelSlot, {x0, low, z}, {x1, low, z}, 0.06f);
        for (int i = 0; i <= 6; ++i) {
            const float u = static_cast<float>(i) / 6;
            const float x = x0 + (x1 - x0) * u;
            // The upper chord falls from 0.38 above the lower one to 0.2 at the tip. Each post top
            // follows the same line, so it touches the chord: at i = 3, u is 0.5 and the post is
            // 0.29 tall.
            const float y = high + (low + 0.2f - high) * u;
            strut(b, kSteelSlot, {x, low, z}, {x, y, z}, 0.035f);
            // A brace climbs from the foot of this post to the head of the next. The last post has
            // no next one, and a brace there would stick out past the tip.
            if (i < 6) {
                const float xn = x0 + (x1 - x0) * (u + 1.0f / 6);
                strut(b, kSteelSlot, {x, low, z},
                      {xn, high + (low + 0.2f - high) * (u + 1.0f / 6), z}, 0.03f);
            }
        }
        // The half step centres each nozzle in its eighth of the boom, so none sits on the boom's
        // ends: on the right the first is at x = 0.99 and the last at 4.36.
        for (int i = 0; i < 8; ++i) {
            const float x = x0 + (x1 - x0) * (static_cast<float>(i) + 0.5f) / 8;
            b.slot(kDarkSlot).cylinder({x, low - 0.02f, z}, {x, low - 0.12f, z}, 0.02f, 0.03f, 6);
        }
        placedBox(b, kTailSlot, {x1, low + 0.1f, z}, {0.06f, 0.25f, 0.06f});
    }
}

// Everything behind the headstock is measured up from the ground, and the rows are spread over the
// working width w.
void seeder(MeshBuilder& b, float ground, Vec3 hitch) {
    headstock(b, hitch, 0.5f);
    const float z = -0.7f;
    const float w = 3.0f;
    // The hopper, wide at the top, its lid in the trim colour.
    b.push({0, ground + 0.95f, z});
    b.slot(kPaintSlot);
    b.push({}, Quat::euler(0, 90, 0));
    b.extrude({{0.3f, 0}, {-0.3f, 0}, {-0.5f, 0.65f}, {0.5f, 0.65f}}, w);
    b.pop();
    placedBox(b, kTrimSlot, {0, 0.7f, 0}, {w + 0.04f, 0.06f, 1.06f}, 0.02f);
    b.pop();
    placedBox(b, kDarkSlot, {0, ground + 0.75f, z}, {w + 0.2f, 0.12f, 0.14f});
    placedBox(b, kDarkSlot, {0, ground + 0.75f, z - 0.7f}, {w + 0.2f, 0.1f, 0.1f});
    // A row of disc coulters with their seed tubes, and press wheels behind.
    for (int i = 0; i < 12; ++i) {
        // Twelve rows make eleven gaps, hence the division by 11. The rows run from x = -1.38 to
        // 1.38, about 0.25 apart.
        const float x = -w * 0.5f + 0.12f + (w - 0.24f) * static_cast<float>(i) / 11;
        b.slot(kSteelSlot)
            .cylinder({x - 0.01f, ground + 0.2f, z}, {x + 0.01f, ground + 0.2f, z}, 0.2f, 0.2f, 12);
        strut(b, kDarkSlot, {x, ground + 0.75f, z}, {x, ground + 0.3f, z - 0.05f}, 0.03f);
        // Disc and press wheel each have their centre one radius above the ground, 0.2 and 0.16,
        // so both touch it. The press wheel runs 0.7 behind in the same row, right below the rear
        // beam.
        b.slot(kRubberSlot)
            .cylinder({x - 0.04f, ground + 0.16f, z - 0.7f}, {x + 0.04f, ground + 0.16f, z - 0.7f},
                      0.16f, 0.16f, 10);
    }
    // The row markers, folded up at the ends.
    for (float side : {-1.0f, 1.0f}) {
        // The foot lies at x = 1.6 on either side, the end of the 3.2 long front beam, so it has
        // to follow when w or the beam's overhang changes.
        const Vec3 foot{side * (w * 0.5f + 0.1f), ground + 0.8f, z};
        strut(b, kSteelSlot, foot, foot + Vec3{side * 0.1f, 1.1f, 0}, 0.05f);
        b.slot(kSteelSlot)
            .cylinder(foot + Vec3{side * 0.08f, 1.1f, 0}, foot + Vec3{side * 0.12f, 1.1f, 0}, 0.18f,
                      0.18f, 10);
    }
}

// The cutting unit is drawn in a frame of its own, set 0.3 to the right of the tractor's centre
// line, and one arm joins it to the headstock.
void mower(MeshBuilder& b, float ground, Vec3 hitch) {
    headstock(b, hitch, 0.5f);
    // A wide disc mower behind, its cover over the discs and a curtain in front.
    const float z = -0.9f;
    const float w = 2.8f;
    // Added before the push because its ends are given in the hitch frame. The lower end finishes
    // just inside the cover, at height 0.45 under a top of 0.48.
    strut(b, kDarkSlot, {0, hitch.y + 0.5f, 0.45f}, {0.4f, ground + 0.45f, z + 0.2f}, 0.12f);
    // From here y = 0 is the ground and x = 0 the middle of the cover, so the heights below can be
    // read as clearances.
    b.push({0.3f, ground, z});
    b.slot(kPaintSlot)
        .extrude({{0.5f, 0.12f},
                  {0.5f, 0.32f},
                  {0.28f, 0.48f},
                  {-0.38f, 0.48f},
                  {-0.55f, 0.3f},
                  {-0.55f, 0.12f}},
                 w);
    // Seven discs 0.4 across stand 0.4 apart, from x = -1.2 to 1.2, so they just touch and
    // together fill the 2.8 width. Changing w without the count or radius opens gaps or makes them
    // overlap. The skid under each disc reaches down to the ground.
    for (int i = 0; i < 7; ++i) {
        const float x = -w * 0.5f + 0.2f + (w - 0.4f) * static_cast<float>(i) / 6;
        b.slot(kSteelSlot).cylinder({x, 0.05f, 0}, {x, 0.1f, 0}, 0.2f, 0.2f, 12);
        placedBox(b, kDarkSlot, {x, 0.04f, 0.2f}, {0.12f, 0.08f, 0.5f});
        placedBox(b, kDarkSlot, {x, 0.28f, 0.52f}, {0.36f, 0.3f, 0.02f});
    }
    for (float side : {-1.0f, 1.0f}) {
        placedBox(b, kTailSlot, {side * (w * 0.5f + 0.01f), 0.3f, -0.2f}, {0.02f, 0.2f, 0.2f});
        placedBox(b, kTrimSlot, {side * (w * 0.5f + 0.01f), 0.3f, 0.1f}, {0.02f, 0.2f, 0.2f});
    }
    b.pop();
}

}  // namespace

// The result is indexed by slot number, so its order must match the slots the meshes were built
// with. An entry not assigned here would stay a null pointer. The trim colour is used twice, for
// accents and for wheel rims, and the lamps and the beacon get glow materials.
std::vector<std::shared_ptr<Material>> machineMaterials(Color paint, Color trim) {
    std::vector<std::shared_ptr<Material>> m(kTractorSlotCount);
    m[kPaintSlot] = props::colour(paint);
    m[kDarkSlot] = props::colour(kDark);
    m[kGlassSlot] = props::colour(kGlass);
    m[kSteelSlot] = props::colour(kSteel);
    m[kRubberSlot] = props::colour(kRubber);
    m[kRimSlot] = props::colour(trim);
    m[kLampSlot] = props::glow(kLamp);
    m[kTailSlot] = props::glow(kTail);
    m[kTrimSlot] = props::colour(trim);
    m[kSeatSlot] = props::colour(kSeat);
    m[kBeaconSlot] = props::glow(kBeacon);
    return m;
}

std::shared_ptr<Mesh> implementMesh(Implement kind, float hitchDrop, float hitchAhead) {
    MeshBuilder b;
    const float ground = -hitchDrop;
    const Vec3 hitch{0, ground + 0.62f, hitchAhead};
    // There is no default case: a new Implement value needs its own case here, or it yields a mesh
    // with nothing added to it.
    switch (kind) {
        case Implement::Trailer:
            trailer(b, ground, hitch);
            break;
        case Implement::Plough:
            plough(b, ground, hitch);
            break;
        case Implement::Sprayer:
            sprayer(b, ground, hitch);
            break;
        case Implement::Seeder:
            seeder(b, ground, hitch);
            break;
        case Implement::Mower:
            mower(b, ground, hitch);
            break;
    }
    return b.build("implement");
}

// Sizes come partly from the tuning and partly from fixed numbers. The tank, engine, exhaust and
// ladder top rise with `top`, but the hull's heights are constants, so a tuning with another
// clearance or body height needs them adjusted too.
VehicleLook harvesterLook(const RigTuning& t) {
    VehicleLook look;
    const float hx = t.track * 0.5f;
    const float zf = t.wheelbase * 0.5f;
    const float top = t.bodyClearance + t.bodySize.y;
    {
        MeshBuilder b;
        // The parts below are written with y = 0 at the ground and z = 0 midway between the axles.
        // This shift makes the finished mesh lie round the body's centre.
        b.push(-bodyCentre(t));
        // The hull, with the grain tank behind the cab and the engine at the back.
        placedBox(b, kPaintSlot, {0, 1.45f, -0.15f},
                  {t.bodySize.x - 0.3f, 1.45f, t.bodySize.z - 0.3f}, 0.12f);
        placedBox(b, kDarkSlot, {0, 0.86f, -0.5f}, {t.bodySize.x - 0.25f, 0.36f, 3.0f});
        placedBox(b, kTrimSlot, {0, 1.95f, -0.15f},
                  {t.bodySize.x - 0.26f, 0.1f, t.bodySize.z - 0.5f});
        placedBox(b, kPaintSlot, {0, top + 0.5f, -0.6f}, {2.2f, 1.0f, 2.0f}, 0.1f);
        placedBox(b, kTrimSlot, {0, top + 1.06f, -0.6f}, {2.1f, 0.12f, 1.9f}, 0.04f);
        placedBox(b, kPaintSlot, {0, top + 0.35f, -1.9f}, {1.8f, 0.7f, 1.2f}, 0.08f);
        for (float side : {-1.0f, 1.0f}) {
            placedBox(b, kDarkSlot, {side * 0.905f, top + 0.35f, -1.9f}, {0.02f, 0.5f, 0.95f});
        }
        b.slot(kSteelSlot)
            .cylinder({0.6f, top + 0.7f, -1.95f}, {0.6f, top + 1.45f, -1.95f}, 0.07f, 0.08f, 10);
        // The straw spreader at the tail, and the tail lamps.
        placedBox(b, kDarkSlot, {0, 1.0f, -2.62f}, {1.5f, 0.45f, 0.5f}, 0.05f);
        for (float side : {-1.0f, 1.0f}) {
            placedBox(b, kTailSlot, {side * 0.9f, 1.5f, -2.42f}, {0.14f, 0.14f, 0.04f});
        }
        // The feeder house carrying the header, leaning down to the front.
        b.push({0, 1.05f, t.bodySize.z * 0.5f + 0.25f}, Quat::euler(28, 0, 0));
        placedBox(b, kPaintSlot, {}, {1.3f, 0.75f, 1.0f}, 0.06f);
        b.pop();
        // Axles and the mudguards over the drive wheels.
        placedBox(b, kDarkSlot, {0, t.frontRadius, zf}, {t.track - 0.5f, 0.25f, 0.35f});
        placedBox(b, kDarkSlot, {0, t.rearRadius, -zf}, {t.track - 0.4f, 0.2f, 0.3f});
        for (float side : {-1.0f, 1.0f}) {
            const float r = t.frontRadius;
            std::vector<Vec2> arc;
            // The outer edge of the mudguard is an arc from 20 to 160 degrees round the hub, 0.14
            // beyond the tyre. Points are (z, y) pairs; at i = 6 the angle is 90 and the point
            // lies straight above the hub at height 2r + 0.14.
            for (int i = 0; i <= 12; ++i) {
                const float a = (20.0f + 140.0f * static_cast<float>(i) / 12) * kDeg2Rad;
                arc.push_back({zf + (r + 0.14f) * std::cos(a), r + (r + 0.14f) * std::sin(a)});
            }
            // The inner edge is walked backwards so that the 26 points form one closed band 0.07
            // thick. Taken in the same direction as the outer edge, the outline would cross
            // itself.
            for (int i = 12; i >= 0; --i) {
                const float a = (20.0f + 140.0f * static_cast<float>(i) / 12) * kDeg2Rad;
                arc.push_back({zf + (r + 0.07f) * std::cos(a), r + (r + 0.07f) * std::sin(a)});
            }
            b.push({side * hx, 0, 0});
            b.slot(kPaintSlot).extrude(arc, t.tyreWidth + 0.12f);
            b.pop();
        }
        // The ladder up to the cab on the left.
        for (float dz : {0.0f, 0.4f}) {
            strut(b, kSteelSlot, {-1.12f, 0.45f, 0.75f + dz}, {-1.12f, top, 0.95f + dz}, 0.04f);
        }
        // Rungs sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of the height. The rails lean back by 0.2 in z
        // over the climb, and 0.95 + 0.2u keeps each rung centred between them.
        for (int i = 0; i < 5; ++i) {
            const float u = (static_cast<float>(i) + 0.5f) / 5;
            placedBox(b, kSteelSlot, {-1.12f, 0.45f + (top - 0.45f) * u, 0.95f + 0.2f * u},
                      {0.06f, 0.03f, 0.42f});
        }
        // The unloading auger folded along the left side, its spout at the front.
        const Vec3 a0{-1.15f, top + 0.75f, -1.3f};
        const Vec3 a1{-1.38f, top + 1.05f, 1.5f};
        b.slot(kPaintSlot).cylinder(a0, a1, 0.16f, 0.15f, 12);
        b.slot(kDarkSlot).cylinder(a1, a1 + Vec3{0, -0.45f, 0.15f}, 0.13f, 0.1f, 10);
        b.pop();
        look.body = b.build("harvester body");
    }
    {
        MeshBuilder b;
        TractorDesign d;
        d.cab = TractorDesign::Cab::WideRoof;
        // The cab builder is given the centre to work from, so no frame is pushed before it. The
        // beacon after it is in ground coordinates and needs the shift by cabCentre.
        addTractorCab(b, d, t, cabCentre(t));
        b.push(-cabCentre(t));
        const Vec3 at{-0.55f, top + t.cabSize.y + 0.08f, t.cabZ - 0.55f};
        b.slot(kBeaconSlot).cylinder(at, at + Vec3{0, 0.15f, 0}, 0.08f, 0.07f, 12);
        b.pop();
        look.cab = b.build("harvester cab");
    }
    {
        MeshBuilder b;
        addTractorTyre(b, t.frontRadius, t.tyreWidth, true, 24);
        look.frontTyre = b.build("harvester drive tyre");
    }
    {
        MeshBuilder b;
        // The steered tyres at the back take 0.8 of the drive tyre's width and their own radius.
        // They form a separate mesh from the front pair.
        addTractorTyre(b, t.rearRadius, t.tyreWidth * 0.8f, false, 0);
        look.rearTyre = b.build("harvester steer tyre");
    }
    look.materials = machineMaterials(t.bodyColour, Color(0.95f, 0.8f, 0.15f, 1));
    // The same point as the upper end of the exhaust pipe above, in the coordinates used before
    // the bodyCentre shift. Move both together.
    look.exhaustTop = {0.6f, top + 1.45f, -1.95f};
    return look;
}

// Parts that span the header scale with w, while depths, heights and the 1.2 wide plate at the
// back stay fixed. The insets at the ends, up to 0.4 in total, mean w has to be well above that.
std::shared_ptr<Mesh> harvesterHeaderMesh(float w) {
    MeshBuilder b;
    // The trough: back wall, floor and the beam along its top.
    b.push({0, 0, 0}, Quat::euler(-12, 0, 0));
    placedBox(b, kPaintSlot, {0, 0.0f, -0.45f}, {w, 0.85f, 0.06f});
    b.pop();
    placedBox(b, kPaintSlot, {0, -0.42f, 0.1f}, {w, 0.05f, 1.1f});
    placedBox(b, kPaintSlot, {0, 0.42f, -0.5f}, {w, 0.14f, 0.16f}, 0.03f);
    placedBox(b, kDarkSlot, {0, 0.02f, -0.65f}, {1.2f, 0.7f, 0.3f});
    // The end plates, pointed forward, and the dividers beyond them.
    for (float side : {-1.0f, 1.0f}) {
        b.push({side * w * 0.5f, 0, 0});
        b.slot(kPaintSlot)
            .extrude({{-0.55f, -0.45f},
                      {0.85f, -0.45f},
                      {0.5f, -0.15f},
                      {-0.2f, 0.45f},
                      {-0.55f, 0.45f}},
                     0.06f);
        b.pop();
        b.slot(kSteelSlot)
            .cylinder({side * w * 0.5f, -0.38f, 0.75f}, {side * w * 0.5f, -0.45f, 1.2f}, 0.08f, 0,
                      10);
    }
    // The cutter bar with its guards, and the auger.
    placedBox(b, kSteelSlot, {0, -0.44f, 0.66f}, {w, 0.03f, 0.1f});
    // The count is fixed, so a wider header spaces the guards further apart: at w = 4 they run
    // from -1.9 to 1.9, about 0.14 from one to the next.
    for (int i = 0; i < 28; ++i) {
        const float x = -w * 0.5f + 0.1f + (w - 0.2f) * static_cast<float>(i) / 27;
        placedBox(b, kDarkSlot, {x, -0.44f, 0.76f}, {0.04f, 0.03f, 0.14f});
    }
    b.slot(kSteelSlot)
        .cylinder({-w * 0.5f + 0.05f, -0.18f, -0.12f}, {w * 0.5f - 0.05f, -0.18f, -0.12f}, 0.17f,
                  0.17f, 14);
    // The auger's flights are drawn as twelve thin discs on the tube, reaching 0.07 beyond its
    // radius and stopping 0.2 short of each end.
    for (int i = 0; i < 12; ++i) {
        const float x = -w * 0.5f + 0.2f + (w - 0.4f) * static_cast<float>(i) / 11;
        b.slot(kDarkSlot).cylinder({x - 0.015f, -0.18f, -0.12f}, {x + 0.015f, -0.18f, -0.12f},
                                   0.24f, 0.24f, 14);
    }
    return b.build("harvester header");
}

// The shaft lies on the x axis through the origin, so turning the mesh about x spins the reel in
// place.
std::shared_ptr<Mesh> harvesterReelMesh(float w) {
    MeshBuilder b;
    const float r = 0.5f;
    b.slot(kSteelSlot).cylinder({-w * 0.5f, 0, 0}, {w * 0.5f, 0, 0}, 0.05f, 0.05f, 8);
    for (int bat = 0; bat < 6; ++bat) {
        // Six bats at 60 degree steps close the circle. Bat 0 is at the top, and bat 1 at y =
        // 0.25, z = 0.433. A different count needs a different step.
        const float a = static_cast<float>(bat) * 60.0f * kDeg2Rad;
        const Vec3 at{0, std::cos(a) * r, std::sin(a) * r};
        placedBox(b, kTrimSlot, at, {w - 0.1f, 0.05f, 0.09f});
        // Three arms carry each bat, in the middle and at 0.42 of the width to each side, running
        // from the shaft's axis to the bat's centre.
        for (float x : {-w * 0.42f, 0.0f, w * 0.42f}) {
            strut(b, kDarkSlot, {x, 0, 0}, {x, at.y, at.z}, 0.04f);
        }
    }
    return b.build("harvester reel");
}

}  // namespace fg::scenes
