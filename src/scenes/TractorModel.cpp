/*
 * Builds the procedural tractor geometry: a number from 0 to 19 becomes a TractorDesign, and the
 * design, with a RigTuning for the chassis dimensions, becomes boxes, cylinders and extruded
 * outlines in a MeshBuilder. Body and cab are laid out in vehicle coordinates, with x across, y up
 * from the ground and z forwards from midway between the axles, then shifted by the caller's
 * origin. Tyres are built round their own centre, for the caller to place. What ties the parts
 * together is the slot number: each piece is added under one, and tractorMaterials fills a list in
 * the same numbering. Build the mesh and its materials from the same design, or the rim and trim
 * colours will belong to another tractor.
 */
#include "scenes/TractorModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "scenes/MachineParts.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

using namespace machine;

// Picked with k % 6, and kTrims below with (k / 2) % 3. The divisors are written out in
// tractorDesign, so taking a colour away without changing them would read past the end of the
// array.
constexpr Color kRims[] = {
    {0.95f, 0.8f, 0.15f, 1}, {0.92f, 0.92f, 0.9f, 1},  {0.75f, 0.12f, 0.1f, 1},
    {0.6f, 0.62f, 0.65f, 1}, {0.15f, 0.15f, 0.16f, 1}, {0.95f, 0.5f, 0.1f, 1},
};
constexpr Color kTrims[] = {Color::white(), {0.2f, 0.2f, 0.22f, 1}, {0.78f, 0.78f, 0.8f, 1}};

float rad(float deg) {
    return deg * kDeg2Rad;
}

/// Where the cab's front and back stand along the vehicle.
float cabFront(const RigTuning& t) {
    return t.cabZ + t.cabSize.z * 0.5f;
}
float cabBack(const RigTuning& t) {
    return t.cabZ - t.cabSize.z * 0.5f;
}
// The cab stands on top of the body box, so its floor is the clearance under the body plus the
// body's height. The exhaust's top is measured from here too.
float cabFloor(const RigTuning& t) {
    return t.bodyClearance + t.bodySize.y;
}

/// An arc band over a wheel: the outline between radii `ri` and `ro` from angle `a0` to
/// `a1` (degrees from straight ahead towards the top) round (z, y) = `centre`.
std::vector<Vec2> arcBand(Vec2 centre, float ri, float ro, float a0, float a1, int steps) {
    // The outline runs along the outer arc from a0 to a1, then back along the inner arc, which
    // closes it into a band without crossing itself. That gives 2 * (steps + 1) points, so 14
    // steps make 30. The angle is divided by steps, which must be at least 1.
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = rad(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps));
        out.push_back({centre.x + ro * std::cos(a), centre.y + ro * std::sin(a)});
    }
    for (int i = steps; i >= 0; --i) {
        const float a = rad(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps));
        out.push_back({centre.x + ri * std::cos(a), centre.y + ri * std::sin(a)});
    }
    return out;
}

/// The bonnet seen from the side: straight back under the cab, its top falling towards the
/// nose, the nose rounded off.
std::vector<Vec2> bonnetOutline(float back, float nose, float bottom, float top, float noseTop,
                                float round) {
    std::vector<Vec2> out{{back, bottom}, {nose, bottom}};
    // The centre of the nose's rounding sits in from both the front and the top by the radius, so
    // the five arc points start at (nose, noseTop - round) and end at (nose - round, noseTop). The
    // straight line from there to (back, top) is the slope of the bonnet.
    const Vec2 c{nose - round, noseTop - round};
    for (int i = 0; i <= 4; ++i) {
        const float a = rad(90.0f * static_cast<float>(i) / 4.0f);
        out.push_back({c.x + round * std::cos(a), c.y + round * std::sin(a)});
    }
    out.push_back({back, top});
    return out;
}

}  // namespace

// Every choice is arithmetic on k, so the same number gives the same tractor each time, and a
// number outside 0 to 19 gives design 0. For k = 7: cab 7 % 4 = 3, bonnet 7 / 4 = 1, rear tyre
// 0.42 + 0.035 * 2 = 0.49 wide, front tyre 0.28 + 0.025 * 1 = 0.305, 24 lugs, flat rear mudguards,
// front mudguards, no weights, an air cleaner, the exhaust on the -x side, rim colour 1 and trim
// colour 0.
TractorDesign tractorDesign(int k) {
    if (k < 0 || k >= 20) {
        k = 0;
    }
    TractorDesign d;
    // The remainder picks the cab and the quotient the bonnet, so the twenty numbers cover each of
    // the 4 x 5 pairs once. Both are cast from integers: reordering either enum changes which
    // tractor a number stands for.
    d.cab = static_cast<TractorDesign::Cab>(k % 4);
    d.bonnet = static_cast<TractorDesign::Bonnet>((k / 4) % 5);
    switch (d.bonnet) {
        case TractorDesign::Bonnet::LongSloped:
            d.bonnetLength = 1.72f, d.bonnetWidth = 0.95f, d.bonnetTop = 1.47f, d.noseDrop = 0.2f,
            d.bevel = 0.16f;
            break;
        case TractorDesign::Bonnet::SquareTall:
            d.bonnetLength = 1.6f, d.bonnetWidth = 1.02f, d.bonnetTop = 1.6f, d.noseDrop = 0.03f,
            d.bevel = 0.05f;
            break;
        case TractorDesign::Bonnet::RoundedLow:
            d.bonnetLength = 1.68f, d.bonnetWidth = 0.84f, d.bonnetTop = 1.38f, d.noseDrop = 0.06f,
            d.bevel = 0.22f;
            break;
        case TractorDesign::Bonnet::ShortSteep:
            d.bonnetLength = 1.45f, d.bonnetWidth = 0.9f, d.bonnetTop = 1.52f, d.noseDrop = 0.3f,
            d.bevel = 0.1f;
            break;
        case TractorDesign::Bonnet::BigGrille:
            d.bonnetLength = 1.8f, d.bonnetWidth = 1.06f, d.bonnetTop = 1.56f, d.noseDrop = 0.1f,
            d.bevel = 0.12f;
            break;
    }
    d.rearTyreWidth = 0.42f + 0.035f * static_cast<float>(k % 5);
    d.frontTyreWidth = 0.28f + 0.025f * static_cast<float>((k + 2) % 4);
    d.rearLugs = 18 + 2 * (k % 4);
    d.roundFenders = k % 3 != 1;
    d.frontFenders = k % 5 == 2 || k % 5 == 4;
    d.frontWeights = k % 3 == 0;
    // Odd numbers get the air cleaner and also the exhaust on the -x side, so in these designs the
    // cleaner, which mirrors the exhaust, stands on the +x side.
    d.airCleaner = k % 2 == 1;
    d.exhaustSide = k % 2 == 0 ? 1.0f : -1.0f;
    d.rim = kRims[k % 6];
    d.trim = kTrims[(k / 2) % 3];
    return d;
}

std::vector<std::shared_ptr<Material>> tractorMaterials(std::shared_ptr<Material> paint,
                                                        const TractorDesign& d) {
    // The list starts out full of null pointers and is filled by slot number, so a new slot needs
    // a line here as well as geometry. Only the paint comes from the caller, and only rim and trim
    // depend on the design.
    std::vector<std::shared_ptr<Material>> m(kTractorSlotCount);
    m[kPaintSlot] = std::move(paint);
    m[kDarkSlot] = props::colour(kDark);
    m[kGlassSlot] = props::colour(kGlass);
    m[kSteelSlot] = props::colour(kSteel);
    m[kRubberSlot] = props::colour(kRubber);
    m[kRimSlot] = props::colour(d.rim);
    m[kLampSlot] = props::glow(kLamp);
    m[kTailSlot] = props::glow(kTail);
    m[kTrimSlot] = props::colour(d.trim);
    m[kSeatSlot] = props::colour(kSeat);
    m[kBeaconSlot] = props::glow(kBeacon);
    return m;
}

// The result is in vehicle coordinates, without the origin shift that addTractorBody applies. The
// body ends its stack at this same point, so anything placed here stays at the pipe's mouth when
// the cab or bonnet changes size.
Vec3 tractorExhaustTop(const TractorDesign& d, const RigTuning& t) {
    return {d.exhaustSide * (d.bonnetWidth * 0.5f - 0.14f), cabFloor(t) + t.cabSize.y - 0.05f,
            cabFront(t) + 0.32f};
}

void addTractorBody(MeshBuilder& b, const TractorDesign& d, const RigTuning& t, Vec3 origin) {
    // Subtracting the origin lets all the numbers below stay in vehicle coordinates while the mesh
    // comes out relative to the caller's pivot. The pop at the end undoes it, which matters when
    // more parts go into the same builder.
    b.push(-origin);
    const float hx = t.track * 0.5f;
    const float zf = t.wheelbase * 0.5f;
    const float zr = -zf;
    const float rr = t.rearRadius;
    const float fr = t.frontRadius;
    // The bonnet starts 8 cm behind the cab's front so that no gap shows between them. It is
    // therefore 8 cm longer than bonnetLength, which counts from the cab's front.
    const float back = cabFront(t) - 0.08f;
    const float nose = cabFront(t) + d.bonnetLength;
    const float bottom = 0.78f;
    const float top = d.bonnetTop;
    const float noseTop = top - d.noseDrop;
    const float w = d.bonnetWidth;

    // The bonnet over the engine, with its grille, lamps and vents.
    b.slot(kPaintSlot);
    b.extrude(bonnetOutline(back, nose, bottom, top, noseTop, d.bevel), w);
    const bool bigGrille = d.bonnet == TractorDesign::Bonnet::BigGrille;
    // The grille takes a share of the flat part of the nose, leaving out 0.6 of the bevel where
    // the nose curves away. With top 1.6, drop 0.03 and bevel 0.05 that is (1.57 - 0.03 - 0.78) *
    // 0.7 = 0.532 high, centred at 1.086.
    const float grilleH = (noseTop - d.bevel * 0.6f - bottom) * (bigGrille ? 0.86f : 0.7f);
    const float grilleY = bottom + 0.04f + grilleH * 0.5f;
    placedBox(b, kDarkSlot, {0, grilleY, nose + 0.01f}, {w * 0.78f, grilleH, 0.04f});
    const int bars = bigGrille ? 6 : 4;
    for (int i = 0; i < bars; ++i) {
        // Bars are spread evenly from 42% of the grille's height below its centre to 42% above.
        // The division by bars - 1 needs at least two bars.
        const float y = grilleY - grilleH * 0.42f +
                        grilleH * 0.84f * static_cast<float>(i) / static_cast<float>(bars - 1);
        placedBox(b, kSteelSlot, {0, y, nose + 0.035f}, {w * 0.74f, 0.022f, 0.025f});
    }
    if (bigGrille) {
        placedBox(b, kSteelSlot, {0, grilleY, nose + 0.04f}, {0.04f, grilleH * 0.9f, 0.03f});
    }
    const bool roundLamps = d.bonnet == TractorDesign::Bonnet::RoundedLow ||
                            d.bonnet == TractorDesign::Bonnet::ShortSteep;
    for (float side : {-1.0f, 1.0f}) {
        if (roundLamps) {
            // Round lamps in pods on the bonnet's flanks.
            const Vec3 at{side * (w * 0.5f + 0.07f), noseTop - 0.2f, nose - 0.22f};
            b.slot(kDarkSlot).cylinder(at - Vec3{0, 0, 0.1f}, at, 0.1f, 0.1f, 12);
            b.slot(kLampSlot).cylinder(at, at + Vec3{0, 0, 0.03f}, 0.08f, 0.08f, 12);
        } else {
            placedBox(b, kLampSlot,
                      {side * w * 0.3f, grilleY + grilleH * 0.5f + 0.05f, nose + 0.02f},
                      {w * 0.22f, 0.07f, 0.03f});
        }
        // Cooling slots along the flank, and a trim line.
        for (int i = 0; i < 3; ++i) {
            placedBox(b, kDarkSlot,
                      {side * (w * 0.5f + 0.004f), top - 0.16f - 0.07f * static_cast<float>(i),
                       nose - 0.45f},
                      {0.01f, 0.035f, 0.4f});
        }
        placedBox(b, kTrimSlot, {side * (w * 0.5f + 0.006f), bottom + 0.12f, (back + nose) * 0.5f},
                  {0.012f, 0.05f, d.bonnetLength * 0.8f});
    }

    // Frame, axles and the housing of the gearbox under the cab.
    placedBox(b, kDarkSlot, {0, 0.64f, (nose - 1.0f) * 0.5f}, {0.7f, 0.24f, nose + 1.0f - 0.05f});
    placedBox(b, kDarkSlot, {0, fr + 0.1f, zf}, {0.32f, 0.32f, 0.36f}, 0.04f);
    // The beam stops 2 cm short of the inner face of each front tyre, so it follows the track and
    // the tyre width. The rear axle below runs right up to the inner faces of its tyres.
    placedBox(b, kDarkSlot, {0, fr, zf}, {t.track - d.frontTyreWidth - 0.04f, 0.12f, 0.16f}, 0.02f);
    placedBox(b, kDarkSlot, {0, 0.95f, (cabBack(t) + back) * 0.5f - 0.1f},
              {0.92f, 0.82f, back - cabBack(t) + 0.15f}, 0.08f);
    b.slot(kDarkSlot).cylinder({-(hx - d.rearTyreWidth * 0.5f), rr, zr},
                               {hx - d.rearTyreWidth * 0.5f, rr, zr}, 0.14f, 0.14f, 12);
    // The fuel tank and the steps up to the cab on the left.
    placedBox(b, kPaintSlot, {-0.5f, 1.02f, cabFront(t) - 0.05f}, {0.26f, 0.42f, 0.6f}, 0.06f);
    for (float y : {0.6f, 0.95f}) {
        placedBox(b, kSteelSlot, {-0.72f, y, cabFront(t) - 0.32f}, {0.26f, 0.03f, 0.24f});
    }
    placedBox(b, kDarkSlot, {-0.6f, 0.8f, cabFront(t) - 0.32f}, {0.03f, 0.55f, 0.26f});

    // Mudguards over the rear wheels, tail lamps at their backs.
    for (float side : {-1.0f, 1.0f}) {
        const float gw = d.rearTyreWidth + 0.12f;
        // The outlines hold only z and y, so the move out to the wheel is along x alone. It is
        // popped before the tail lamp, whose position already includes side * hx and would
        // otherwise be moved out twice.
        b.push({side * hx, 0, 0});
        b.slot(kPaintSlot);
        if (d.roundFenders) {
            // The band runs from 12 degrees above the axle in front, over the top, to 8 degrees
            // above it behind. Its underside clears the tyre by 5 cm, and it is 6 cm thick.
            b.extrude(arcBand({zr, rr}, rr + 0.05f, rr + 0.11f, 12, 172, 14), gw);
        } else {
            const float topY = 2 * rr + 0.1f;
            // One bent sheet, traced along its outside and back along its inside. The top's
            // underside is 5 cm above the tyre. The back plate's inner face is level with the
            // tyre's rearmost point, but the plate starts 0.3 above the axle, where the tyre has
            // already curved away from it.
            b.extrude({{zr - rr - 0.05f, rr + 0.3f},
                       {zr - rr - 0.05f, topY},
                       {zr + rr * 0.6f, topY},
                       {zr + rr + 0.1f, rr + 0.2f},
                       {zr + rr + 0.03f, rr + 0.17f},
                       {zr + rr * 0.57f, topY - 0.05f},
                       {zr - rr + 0.0f, topY - 0.05f},
                       {zr - rr + 0.0f, rr + 0.3f}},
                      gw);
        }
        b.pop();
        placedBox(b, kTailSlot, {side * (hx + gw * 0.3f), rr + 0.3f, zr - rr - 0.1f},
                  {0.08f, 0.12f, 0.04f});
        // Front mudguards on stays from the axle.
        if (d.frontFenders) {
            const float fw = d.frontTyreWidth + 0.1f;
            b.push({side * hx, 0, 0});
            b.slot(kPaintSlot).extrude(arcBand({zf, fr}, fr + 0.08f, fr + 0.13f, 35, 150, 10), fw);
            b.pop();
            // The stay rises from axle height to the band's underside at 2 * fr + 0.08. The
            // mudguard is 5 cm wider than the tyre on each side and the stay stands 2 cm further
            // in, so its centre line is 7 cm clear of the tyre's inner face.
            strut(b, kDarkSlot, {side * (hx - fw * 0.5f - 0.02f), fr, zf},
                  {side * (hx - fw * 0.5f - 0.02f), 2 * fr + 0.08f, zf - 0.05f}, 0.05f);
        }
    }

    // Ballast weights hung on the nose.
    if (d.frontWeights) {
        placedBox(b, kDarkSlot, {0, 0.62f, nose + 0.16f}, {0.5f, 0.1f, 0.32f});
        for (int i = 0; i < 5; ++i) {
            // Plates 0.062 thick set 0.075 apart leave gaps of 13 mm, which make them read as
            // separate weights.
            placedBox(b, kDarkSlot, {0, 0.83f, nose + 0.07f + 0.075f * static_cast<float>(i)},
                      {w * 0.92f, 0.38f, 0.062f}, 0.015f);
        }
        placedBox(b, kSteelSlot, {0, 1.06f, nose + 0.22f}, {0.3f, 0.05f, 0.32f});
    }

    // The exhaust stack beside the cab's front pillar, and an air cleaner on the other side.
    const Vec3 ex = tractorExhaustTop(d, t);
    // The stack is a wide silencer sunk 5 cm into the bonnet, a thinner pipe, and a last 12 cm
    // that flares out. The pieces only stack in order while the exhaust's top is more than 0.47
    // above the bonnet's; for the tallest bonnet, 1.6, that means above 2.07.
    b.slot(kDarkSlot).cylinder({ex.x, top - 0.05f, ex.z}, {ex.x, top + 0.35f, ex.z}, 0.09f, 0.09f,
                               12);
    b.slot(kSteelSlot)
        .cylinder({ex.x, top + 0.35f, ex.z}, {ex.x, ex.y - 0.12f, ex.z}, 0.055f, 0.055f, 10);
    b.slot(kSteelSlot).cylinder({ex.x, ex.y - 0.12f, ex.z}, {ex.x, ex.y, ex.z}, 0.055f, 0.07f, 10);
    if (d.airCleaner) {
        const Vec3 ac{-ex.x, top - 0.05f, ex.z};
        b.slot(kDarkSlot).cylinder(ac, ac + Vec3{0, 0.55f, 0}, 0.05f, 0.05f, 10);
        b.slot(kDarkSlot).cylinder(ac + Vec3{0, 0.55f, 0}, ac + Vec3{0, 0.72f, 0}, 0.1f, 0.1f, 12);
        b.slot(kSteelSlot)
            .cylinder(ac + Vec3{0, 0.72f, 0}, ac + Vec3{0, 0.76f, 0}, 0.1f, 0.06f, 12);
    }

    // The hitch and the arms of the three-point linkage at the back.
    const float tail = zr - 0.45f;
    placedBox(b, kDarkSlot, {0, 0.62f, tail}, {0.62f, 0.1f, 0.22f});
    for (float side : {-1.0f, 1.0f}) {
        strut(b, kDarkSlot, {side * 0.28f, 0.62f, tail + 0.3f}, {side * 0.34f, 0.5f, tail - 0.35f},
              0.07f);
    }
    b.slot(kSteelSlot).cylinder({0, 0.75f, tail}, {0, 0.75f, tail - 0.16f}, 0.045f, 0.045f, 8);
    b.pop();
}

void addTractorCab(MeshBuilder& b, const TractorDesign& d, const RigTuning& t, Vec3 origin) {
    b.push(-origin);
    const float floorY = cabFloor(t);
    const float front = cabFront(t);
    const float rear = cabBack(t);
    const float midZ = (front + rear) * 0.5f;
    const float hw = t.cabSize.x * 0.5f - 0.04f;
    const bool open = d.cab == TractorDesign::Cab::OpenFrame;
    const bool wide = d.cab == TractorDesign::Cab::WideRoof;
    // Both the posts and the roof are measured from this height. The open frame's canopy ends 5 cm
    // below the cab's nominal height, while the glass cab's roof ends 7 cm above it.
    const float top = floorY + t.cabSize.y - (open ? 0.12f : 0.05f);

    placedBox(b, kDarkSlot, {0, floorY + 0.03f, midZ}, {hw * 2, 0.06f, front - rear});
    // The seat, the dashboard and the steering wheel on its column.
    placedBox(b, kSeatSlot, {0, floorY + 0.42f, midZ - 0.12f}, {0.5f, 0.1f, 0.46f}, 0.03f);
    placedBox(b, kSeatSlot, {0, floorY + 0.7f, midZ - 0.38f}, {0.5f, 0.5f, 0.1f}, 0.03f);
    placedBox(b, kDarkSlot, {0, floorY + 0.25f, midZ - 0.12f}, {0.2f, 0.32f, 0.2f});
    placedBox(b, kDarkSlot, {0, floorY + 0.42f, front - 0.12f}, {hw * 1.5f, 0.3f, 0.2f}, 0.04f);
    b.slot(kDarkSlot).cylinder({0, floorY + 0.45f, front - 0.2f},
                               {0, floorY + 0.78f, front - 0.45f}, 0.035f, 0.035f, 8);
    // The column leans back 0.25 over a rise of 0.33, about 37 degrees, so a tilt of 35 sets the
    // wheel nearly square to it.
    b.push({0, floorY + 0.8f, front - 0.47f}, Quat::euler(-35, 0, 0));
    // The profile is the rim's small rectangular section, from radius 0.16 to 0.2. Its first point
    // is repeated at the end to close the section.
    b.slot(kDarkSlot).lathe(
        {{0.16f, -0.015f}, {0.2f, -0.015f}, {0.2f, 0.015f}, {0.16f, 0.015f}, {0.16f, -0.015f}}, 16,
        false, false);
    b.pop();

    if (open) {
        // An open roll frame: posts at the four corners, a bar across the back and a canopy.
        for (float side : {-1.0f, 1.0f}) {
            placedBox(b, kDarkSlot, {side * hw, (floorY + top) * 0.5f, rear + 0.08f},
                      {0.09f, top - floorY, 0.09f}, 0.02f);
            // The front posts start 0.5 above the floor: shortening them by 0.5 and raising their
            // centre by 0.25 leaves their tops level with the rear posts.
            placedBox(b, kDarkSlot, {side * hw, (floorY + top) * 0.5f + 0.25f, front - 0.1f},
                      {0.05f, top - floorY - 0.5f, 0.05f});
        }
        placedBox(b, kDarkSlot, {0, top - 0.03f, rear + 0.08f}, {hw * 2 + 0.09f, 0.09f, 0.09f});
        placedBox(b, kTrimSlot, {0, top + 0.04f, midZ}, {hw * 2 + 0.2f, 0.06f, front - rear + 0.1f},
                  0.02f);
        placedBox(b, kPaintSlot, {0, floorY + 0.3f, front - 0.05f}, {hw * 1.6f, 0.5f, 0.12f},
                  0.04f);
    } else {
        // A glass cab: four pillars, a rail round the bottom, panes between, the roof.
        for (float sx : {-1.0f, 1.0f}) {
            for (float z : {rear + 0.04f, front - 0.04f}) {
                placedBox(b, kDarkSlot, {sx * hw, (floorY + top) * 0.5f, z},
                          {0.07f, top - floorY, 0.07f}, 0.015f);
            }
            // The panes run from 0.15 above the floor to 5 cm below the top. Their lower edge is
            // thus 5 cm inside the painted rail, which is 0.2 high, and no slit shows between
            // them.
            placedBox(b, kGlassSlot, {sx * hw, (floorY + top) * 0.5f + 0.05f, midZ},
                      {0.02f, top - floorY - 0.2f, front - rear - 0.1f});
            placedBox(b, kPaintSlot, {sx * hw, floorY + 0.1f, midZ},
                      {0.06f, 0.2f, front - rear - 0.02f});
            // A mirror on an arm from the front pillar.
            strut(b, kDarkSlot, {sx * hw, top - 0.3f, front - 0.04f},
                  {sx * (hw + 0.32f), top - 0.25f, front - 0.02f}, 0.03f);
            placedBox(b, kDarkSlot, {sx * (hw + 0.34f), top - 0.32f, front - 0.02f},
                      {0.03f, 0.2f, 0.12f});
        }
        for (float z : {rear + 0.04f, front - 0.04f}) {
            placedBox(b, kGlassSlot, {0, (floorY + top) * 0.5f + 0.05f, z},
                      {hw * 2 - 0.1f, top - floorY - 0.2f, 0.02f});
        }
        placedBox(b, kSteelSlot, {-hw - 0.03f, floorY + 0.65f, midZ + 0.2f}, {0.03f, 0.03f, 0.14f});
        const float overhang = wide ? 0.28f : 0.1f;
        // The overhang is added to the full size, so 0.28 means 14 cm on each side. A wide roof is
        // 0.15 longer still and shifted 0.08 forwards, which puts the extra length over the
        // windscreen and leaves the rear edge almost where it was.
        placedBox(b, kTrimSlot, {0, top + 0.06f, midZ + (wide ? 0.08f : 0)},
                  {hw * 2 + overhang, 0.12f, front - rear + overhang + (wide ? 0.15f : 0)}, 0.04f);
        if (wide) {
            // Work lights along the roof's front edge.
            for (float x : {-0.45f, -0.15f, 0.15f, 0.45f}) {
                placedBox(b, kLampSlot, {x, top + 0.06f, front + 0.2f}, {0.12f, 0.07f, 0.03f});
            }
        }
    }
    if (d.cab == TractorDesign::Cab::GlassBeacon) {
        // The beacon's foot is at top + 0.12, the upper surface of the glass cab's roof. If the
        // roof's thickness or height changes, this must change with it.
        const Vec3 at{hw - 0.18f, top + 0.12f, rear + 0.3f};
        b.slot(kDarkSlot).cylinder(at, at + Vec3{0, 0.04f, 0}, 0.09f, 0.09f, 12);
        b.slot(kBeaconSlot)
            .cylinder(at + Vec3{0, 0.04f, 0}, at + Vec3{0, 0.16f, 0}, 0.07f, 0.06f, 12);
        b.slot(kBeaconSlot).sphere(at + Vec3{0, 0.16f, 0}, {0.06f, 0.04f, 0.06f}, 10, 5);
    }
    b.pop();
}

// The radius is measured to the outermost tread, lugs included, so a wheel placed with its centre
// at that height touches the ground. The lug count is divided by only when lugs is true; it must
// then be above zero, and a front tyre can pass 0.
void addTractorTyre(MeshBuilder& b, float radius, float width, bool lugs, int lugCount) {
    // Built round the y axis, then laid on its side: the axle along x.
    b.push({}, Quat::euler(0, 0, 90));
    const float hw = width * 0.5f;
    const float rim = radius * (lugs ? 0.56f : 0.6f);
    // Lugs are 8.5% of the radius high, up to 6 cm, a limit reached at a radius of about 0.71. A
    // tyre of radius 0.8 gets 0.06 and a carcass of 0.74.
    const float lugHeight = lugs ? std::min(0.06f, radius * 0.085f) : 0;
    const float rc = radius - lugHeight;
    // The profile is in (radius, y) pairs, from the rim up one sidewall to the shoulder. The
    // points added after the tread mirror these in reverse order, so the outline carries on down
    // to the other rim edge.
    std::vector<Vec2> carcass{
        {rim, -hw + 0.03f}, {rc - 0.09f, -hw}, {rc - 0.025f, -hw + 0.035f}, {rc, -hw + 0.09f}};
    if (!lugs) {
        // Ribs round a front tyre.
        const int ribs = 3;
        const float span = (hw - 0.09f) * 2;
        for (int i = 1; i <= ribs; ++i) {
            const float y =
                -hw + 0.09f + span * static_cast<float>(i) / static_cast<float>(ribs + 1);
            carcass.push_back({rc, y - 0.018f});
            carcass.push_back({rc - 0.02f, y - 0.01f});
            carcass.push_back({rc - 0.02f, y + 0.01f});
            carcass.push_back({rc, y + 0.018f});
        }
    }
    for (Vec2 p : {Vec2{rc, hw - 0.09f}, Vec2{rc - 0.025f, hw - 0.035f}, Vec2{rc - 0.09f, hw},
                   Vec2{rim, hw - 0.03f}}) {
        carcass.push_back(p);
    }
    b.slot(kRubberSlot).lathe(carcass, lugs ? 28 : 22, true, false);
    if (lugs) {
        // Chevron lugs: the two halves leaning opposite ways, half a pitch apart.
        const float pitch = 360.0f / static_cast<float>(lugCount);
        for (int i = 0; i < lugCount; ++i) {
            for (float side : {-1.0f, 1.0f}) {
                // With 20 lugs the pitch is 18 degrees, and the +y half of each chevron is turned
                // 9 degrees further round than the -y half.
                const float a = pitch * (static_cast<float>(i) + (side > 0 ? 0.5f : 0));
                const Vec3 radial{std::cos(rad(a)), 0, std::sin(rad(a))};
                // The box is 2 cm taller than the lug and its centre 1 cm lower, so its foot is
                // sunk 2 cm into the carcass and its face ends exactly at the tyre's radius.
                // Turning by -a points the box's x axis along the radial, because a runs from x
                // towards z; the 28 degrees then lean it within the tread.
                b.push(radial * (rc + lugHeight * 0.5f - 0.01f) + Vec3{0, side * width * 0.24f, 0},
                       Quat::euler(0, -a, 0) * Quat::euler(side * 28, 0, 0));
                b.slot(kRubberSlot).box({}, {lugHeight + 0.02f, width * 0.5f, radius * 0.12f});
                b.pop();
            }
        }
    }
    // The rim, a dish inside it and the hub with its nuts, alike on both faces.
    b.slot(kRimSlot).cylinder({0, -hw + 0.04f, 0}, {0, hw - 0.04f, 0}, rim, rim, 24);
    b.slot(kRimSlot).cylinder({0, -hw + 0.02f, 0}, {0, hw - 0.02f, 0}, rim * 0.55f, rim * 0.55f,
                              18);
    b.slot(kDarkSlot).cylinder({0, -hw - 0.02f, 0}, {0, hw + 0.02f, 0}, rim * 0.28f, rim * 0.28f,
                               12);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 6; ++i) {
            const float a = rad(60.0f * static_cast<float>(i));
            const Vec3 at{std::cos(a) * rim * 0.4f, side * (hw - 0.02f), std::sin(a) * rim * 0.4f};
            b.slot(kSteelSlot).cylinder(at, at + Vec3{0, side * 0.03f, 0}, 0.018f, 0.018f, 6);
        }
    }
    b.pop();
}

// The whole tractor as one mesh, standing on y = 0 with its vehicle origin at the mesh's origin.
// An out-of-range k gives design 0's shape, but the mesh's name still carries the number passed
// in.
std::shared_ptr<Mesh> tractorShowroomMesh(int k) {
    const TractorDesign d = tractorDesign(k);
    const RigTuning t = tractorTuning();
    MeshBuilder b;
    addTractorBody(b, d, t, {});
    addTractorCab(b, d, t, {});
    const float hx = t.track * 0.5f;
    const float zf = t.wheelbase * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        b.push({side * hx, t.rearRadius, -zf});
        addTractorTyre(b, t.rearRadius, d.rearTyreWidth, true, d.rearLugs);
        b.pop();
        b.push({side * hx, t.frontRadius, zf});
        addTractorTyre(b, t.frontRadius, d.frontTyreWidth, false, 0);
        b.pop();
    }
    return b.build("tractor " + std::to_string(k));
}

}  // namespace fg::scenes
