#pragma once
// The farm's other machines as models: the five implements a tractor pulls (a tipping
// trailer, a plough with its mouldboards, a sprayer with its booms, a seed drill, a mower)
// and the combine harvester with its header and turning reel. Their meshes use the
// material slots of the tractor models (TractorModel.h).

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/VehicleRigs.h"
#include "vehicle/RigTuning.h"

namespace fg {

class Material;
class Mesh;

namespace scenes {

enum class Implement { Trailer, Plough, Sprayer, Seeder, Mower };

/// An implement round its hitch frame: the origin `hitchDrop` metres above the ground,
/// the tractor's hitch `hitchAhead` metres in front of it, the implement behind (-z).
std::shared_ptr<Mesh> implementMesh(Implement kind, float hitchDrop, float hitchAhead);
/// The materials of a machine: `paint` in slot 0, `trim` as its accents.
std::vector<std::shared_ptr<Material>> machineMaterials(Color paint, Color trim);

/// The harvester's body, cab and tyres (see VehicleLook), sized by its tuning.
VehicleLook harvesterLook(const RigTuning& t);
/// The header across the front of `width` metres: a trough with dividers, the cutter bar
/// and the auger, round its middle at the back.
std::shared_ptr<Mesh> harvesterHeaderMesh(float width);
/// The reel over the header, round its axle (along x).
std::shared_ptr<Mesh> harvesterReelMesh(float width);

}  // namespace scenes
}  // namespace fg
