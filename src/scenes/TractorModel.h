#pragma once
// The twenty tractors of the garage as models: a frame with a bonnet and grille, mudguards
// over big treaded rear wheels, small ribbed front wheels, an exhaust stack, a cab with its
// frame and glass (or an open roll frame), each tractor with its own bonnet, cab, wheels,
// ballast and trim. The garage shows the whole model in one mesh; the farm level puts the
// body, the cab and each tyre on the parts that drive, tip and fly off in a wreck.
//
// Models are in the vehicle's frame: x to the right, y up, z forward, the origin on the
// ground under the middle of the wheelbase, sized by the tractor's RigTuning.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "vehicle/RigTuning.h"

namespace fg {

class Material;
class Mesh;
class MeshBuilder;

namespace scenes {

/// Material slots of the tractor models, in order.
enum TractorSlot : int {
    kPaintSlot,   // the body paint of the tractor (its texture comes from the garage's skin)
    kDarkSlot,    // frame, axles, pillars, grille
    kGlassSlot,   // cab windows, see-through
    kSteelSlot,   // exhaust, grille bars, steps
    kRubberSlot,  // tyres
    kRimSlot,     // wheel rims in the tractor's own colour
    kLampSlot,    // headlamps and work lights, bright at night too
    kTailSlot,    // rear lamps
    kTrimSlot,    // roof and accents
    kSeatSlot,
    kBeaconSlot,  // the orange roof beacon
    kTractorSlotCount
};

/// How tractor k differs from the others.
struct TractorDesign {
    enum class Cab { Glass, GlassBeacon, OpenFrame, WideRoof };
    enum class Bonnet { LongSloped, SquareTall, RoundedLow, ShortSteep, BigGrille };
    Cab cab = Cab::Glass;
    Bonnet bonnet = Bonnet::LongSloped;
    float bonnetLength = 1.6f;  // from the cab's front to the nose
    float bonnetWidth = 0.95f;
    float bonnetTop = 1.45f;  // height of its top above the ground
    float noseDrop = 0.1f;    // how much lower the top is at the nose
    float bevel = 0.08f;
    float rearTyreWidth = 0.45f;
    float frontTyreWidth = 0.32f;
    int rearLugs = 22;
    bool roundFenders = true;
    bool frontFenders = false;
    bool frontWeights = false;
    bool airCleaner = false;
    float exhaustSide = 1;  // +1 right of the bonnet, -1 left
    Color rim{0.95f, 0.8f, 0.15f, 1};
    Color trim = Color::white();
};

/// Tractor k's design, 0 to 19 (others fall back to tractor 0's).
TractorDesign tractorDesign(int k);
/// The materials of the slots above, `paint` in slot 0.
std::vector<std::shared_ptr<Material>> tractorMaterials(std::shared_ptr<Material> paint,
                                                        const TractorDesign& d);

/// The body without the cab and the wheels, its coordinates taken from `origin` (a point
/// of the vehicle's frame).
void addTractorBody(MeshBuilder& b, const TractorDesign& d, const RigTuning& t, Vec3 origin);
/// The cab, with its seat, wheel and roof, from `origin`.
void addTractorCab(MeshBuilder& b, const TractorDesign& d, const RigTuning& t, Vec3 origin);
/// A tyre on its rim about the x axis at the origin: big lugs in a chevron for a driven
/// rear wheel, ribs round it for a front one.
void addTractorTyre(MeshBuilder& b, float radius, float width, bool lugs, int lugCount);
/// Where the exhaust stack ends, in the vehicle's frame.
Vec3 tractorExhaustTop(const TractorDesign& d, const RigTuning& t);

/// The whole of tractor k in one mesh, standing on the ground (the garage's turntable).
std::shared_ptr<Mesh> tractorShowroomMesh(int k);

}  // namespace scenes
}  // namespace fg
