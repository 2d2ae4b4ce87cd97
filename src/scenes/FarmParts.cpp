#include "scenes/FarmParts.h"

#include <array>
#include <cmath>
#include <vector>

#include "actors/CivilianFemale.h"
#include "actors/CivilianMale.h"
#include "actors/activestill.h"
#include "actors/activestillfalse.h"
#include "level/EXPLOXION.h"
#include "menu/ChosenTractorSkin.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmLayouts.h"
#include "scenes/FarmMachines.h"
#include "scenes/FarmTerrain.h"
#include "scenes/Icons.h"
#include "scenes/People.h"
#include "scenes/Props.h"
#include "scenes/Scenery.h"
#include "scenes/TractorModel.h"
#include "scenes/TractorPaint.h"
#include "scenes/VehicleRigs.h"
#include "scenes/Widgets.h"
#include "state/Keys.h"
#include "vehicle/ParkingManager.h"
#include "vehicle/PedalButton.h"
#include "vehicle/RotationHandler.h"
#include "vehicle/SteeringScriptCS.h"
#include "vehicle/brakeapply.h"

namespace fg::scenes {

namespace {

using props::Solid;

GameObject* pedal(GameObject* panel, const std::string& name, const Sprite& picture, Vec2 pos,
                  Vec2 size, const char* key1, const char* key2, const char* padKey) {
    GameObject* o = ui::rect(panel, name, ui::kBottomRight, pos, size);
    auto* img = o->addComponent<Image>();
    img->sprite = picture;
    auto* p = o->addComponent<PedalButton>();
    p->primaryKey = key1;
    p->secondaryKey = key2;
    p->padKey = padKey;
    return o;
}

/// A top-down camera in the corner that sits on the vehicle and turns with its heading.
GameObject* minimap(Scene& s, GameObject* parent, const std::string& name, GameObject* target) {
    GameObject* m = s.createObject(name, parent);
    auto* rh = m->addComponent<RotationHandler>();
    rh->_target = target;
    rh->_localRotation = {0, 0, 0};
    GameObject* lens = s.createObject("Lens", m);
    lens->transform().setLocalPosition({0, 70, 0});
    lens->transform().setLocalRotation(Quat::euler(90, 0, 0));
    auto* cam = lens->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 40;
    cam->depth = 1;
    // Top right, below where the level's banners sit.
    cam->setRect({0.8f, 0.56f, 0.18f, 0.32f});
    // A map wants the roads, not the detail: half the pixels each way, drawn every other
    // frame, cost the frame little.
    cam->resolutionScale = 0.5f;
    cam->refreshInterval = 2;
    m->setActive(false);
    return m;
}

/// A civilian figure: body and head on a model child that carries the walk clips.
GameObject* civilianFigure(Scene& s, GameObject* parent, const std::string& name, Vec3 pos,
                           bool male) {
    GameObject* c = s.createObject(name, parent);
    c->setTag("innocent");
    c->transform().setLocalPosition(pos);
    c->transform().setLocalRotation(Quat::euler(0, -90, 0));
    auto* capsule = c->addComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    // Farm folk of many looks: the layout's pair are a man and a woman of its own colours.
    const int seed = static_cast<int>(std::lround(std::fabs(pos.x) * 7 + std::fabs(pos.z) * 3));
    PersonLook look = farmFolk(seed);
    look.longHair = !male && !look.hat;
    GameObject* model = buildPerson(s, c, "Model", look);
    auto* anim = model->addComponent<Animation>();
    anim->addClip(standClip(male ? "maleIdle" : "idle", model));
    anim->addClip(walkClip(male ? "maleWalk" : "walk", model, 1.0f));
    anim->clip = male ? "maleIdle" : "idle";
    return c;
}

}  // namespace

DrivingControls buildDrivingControls(Scene& /*scene*/, GameObject* panel) {
    DrivingControls d;
    d.gas = pedal(panel, "GasPedal", icon(Icon::Gas), {-110, 130}, {150, 210}, "up", "w",
                  "pad:righttrigger");
    d.brake = pedal(panel, "BrakePedal", icon(Icon::Brake), {-290, 110}, {150, 170}, "down", "s",
                    "pad:lefttrigger");
    d.handbrake = pedal(panel, "HandbrakeButton", icon(Icon::Handbrake), {-300, 300}, {100, 100},
                        "space", "", "pad:a");
    // Placed by its hub, and turning about it: the wheel stays under the finger turning it.
    d.steer = ui::rect(panel, "Steer", ui::kBottomLeft, {310, 310}, {280, 280});
    d.steer->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* wheelImg = d.steer->addComponent<Image>();
    wheelImg->sprite = icon(Icon::SteeringWheel);
    auto* wheel = d.steer->addComponent<SteeringScriptCS>();
    wheel->UI_Element = wheelImg;
    panel->addComponent<brakeapply>()->handbrakee = d.handbrake;
    return d;
}

VehicleLook chosenTractorLook(Scene& s, int paint) {
    const RigTuning tt = tractorTuning();
    int chosen = s.engine().store().getInt(keys::carselectednow);
    chosen = chosen >= 0 && chosen < keys::kTractorCount ? chosen : 0;
    const TractorDesign design = tractorDesign(chosen);
    VehicleLook look;
    // The body wears its paint on a material of its own, which the cab's panels share.
    look.materials = tractorMaterials(
        std::make_shared<Material>(Color::white(), bodyTexture(paint < 0 ? chosen : paint)),
        design);
    const std::string key = "farm tractor " + std::to_string(chosen);
    look.body = s.world().keep<Mesh>(key + " body", [&] {
        MeshBuilder b;
        addTractorBody(b, design, tt, bodyCentre(tt));
        return b.build("tractor body");
    });
    look.cab = s.world().keep<Mesh>(key + " cab", [&] {
        MeshBuilder b;
        addTractorCab(b, design, tt, cabCentre(tt));
        return b.build("tractor cab");
    });
    look.frontTyre = s.world().keep<Mesh>(key + " front tyre", [&] {
        MeshBuilder b;
        addTractorTyre(b, tt.frontRadius, design.frontTyreWidth, false, 0);
        return b.build("front tyre");
    });
    look.rearTyre = s.world().keep<Mesh>(key + " rear tyre", [&] {
        MeshBuilder b;
        addTractorTyre(b, tt.rearRadius, design.rearTyreWidth, true, design.rearLugs);
        return b.build("rear tyre");
    });
    look.exhaustTop = tractorExhaustTop(design, tt);
    return look;
}

std::shared_ptr<const VehicleLook> farmHarvesterLook(Scene& s) {
    return s.world().keep<VehicleLook>("farm harvester", [] {
        return std::make_shared<VehicleLook>(harvesterLook(harvesterTuning()));
    });
}

Rigs buildRigs(Scene& s, const DrivingControls& controls, GameObject* healthBarFill) {
    Rigs r;
    GameObject* audioSources = s.createObject("All Audio Sources");

    r.tractorRig = s.createObject("TractorRig");
    // The tractor chosen in the garage, in its own shape.
    const RigTuning tt = tractorTuning();
    VehicleLook look = chosenTractorLook(s, 0);
    BuiltVehicle tractor = buildVehicle(s, r.tractorRig, tt, controls, healthBarFill, audioSources,
                                        DriveKind::Package, &look);
    r.tractor = tractor.root;
    tractor.body->addComponent<ChosenTractorSkin>()->textures = tractorTextures();
    // The five attachments behind the tractor, hung on its hitch: trailer, plough, sprayer,
    // seeder and mower.
    struct Part {
        const char* name;
        Implement kind;
        Color paint;
        Color trim;
    };
    const std::array<Part, 5> parts{
        Part{"Trailer", Implement::Trailer, Color(0.6f, 0.16f, 0.1f, 1),
             Color(0.95f, 0.8f, 0.2f, 1)},
        Part{"Plough", Implement::Plough, Color(0.15f, 0.3f, 0.65f, 1), Color::white()},
        Part{"Sprayer", Implement::Sprayer, Color(0.2f, 0.5f, 0.8f, 1),
             Color(0.92f, 0.92f, 0.9f, 1)},
        Part{"Seeder", Implement::Seeder, Color(0.75f, 0.6f, 0.1f, 1), Color(0.2f, 0.5f, 0.2f, 1)},
        Part{"Mower", Implement::Mower, Color(0.3f, 0.6f, 0.25f, 1), Color::white()}};
    const Vec3 hitchPoint{0, -0.1f, -tt.bodySize.z * 0.5f - 0.9f};  // from the body's centre
    const float hitchDrop = bodyCentre(tt).y + hitchPoint.y;
    const float hitchAhead = -tt.wheelbase * 0.5f - 0.45f - hitchPoint.z;
    for (const Part& p : parts) {
        GameObject* a = s.createObject(p.name, tractor.body);
        a->transform().setLocalPosition(hitchPoint);
        auto mesh = s.world().keep<Mesh>(std::string("farm implement ") + p.name, [&] {
            return implementMesh(p.kind, hitchDrop, hitchAhead);
        });
        a->addComponent<MeshRenderer>(mesh, nullptr)
            ->setSharedMaterials(machineMaterials(p.paint, p.trim));
        a->setActive(false);
        r.attachments.push_back(a);
    }

    r.harvesterRig = s.createObject("HarvesterRig");
    const RigTuning ht = harvesterTuning();
    auto harvesterParts = farmHarvesterLook(s);
    BuiltVehicle harvester = buildVehicle(s, r.harvesterRig, ht, controls, healthBarFill,
                                          audioSources, DriveKind::Package, harvesterParts.get());
    r.harvester = harvester.root;
    // The header across the front, its reel turning over the cutter bar.
    constexpr float kHeaderWidth = 4.4f;
    GameObject* header = s.createObject("Header", harvester.body);
    header->transform().setLocalPosition({0, -ht.bodySize.y * 0.5f, ht.bodySize.z * 0.5f + 0.95f});
    header
        ->addComponent<MeshRenderer>(
            s.world().keep<Mesh>("farm harvester header",
                                 [] { return harvesterHeaderMesh(kHeaderWidth); }),
            nullptr)
        ->setSharedMaterials(harvesterParts->materials);
    GameObject* reel = s.createObject("Reel", header);
    reel->transform().setLocalPosition({0, 0.45f, 0.3f});
    reel->addComponent<MeshRenderer>(
            s.world().keep<Mesh>("farm harvester reel",
                                 [] { return harvesterReelMesh(kHeaderWidth - 0.3f); }),
            nullptr)
        ->setSharedMaterials(harvesterParts->materials);
    auto* turning = reel->addComponent<Animation>();
    turning->addClip(clips::spin("turn", Vec3::right(), 120));
    turning->clip = "turn";
    driverFigure(s, harvester.driverSeat, "DriverMale", Color(0.2f, 0.35f, 0.8f, 1));
    r.harvester->setActive(false);
    r.harvesterRig->setActive(false);

    r.mapCams = s.createObject("MiniMap");
    r.tractorMap = minimap(s, r.mapCams, "TractorMap", r.tractor);
    r.harvesterMap = minimap(s, r.mapCams, "HarvesterMap", r.harvester);
    return r;
}

GameObject* driverFigure(Scene& s, GameObject* seat, const std::string& name, Color shirt) {
    const bool male = name.find("Female") == std::string::npos;
    return buildSeatedPerson(s, seat, name, farmer(male, shirt));
}

FarmCivilians buildCivilians(Scene& s, const Rigs& rigs) {
    FarmCivilians c;
    c.groups = s.createObject("Civilians");
    auto* sw = s.createObject("CivilianSwitch")->addComponent<activestill>();
    sw->civilianactive = c.groups;
    std::vector<GameObject*> meeting;
    for (int r = 0; r < farm::kRegionCount; ++r) {
        meeting.push_back(props::marker(s, nullptr, "MeetingPoint" + std::to_string(r + 1),
                                        farm::onGround(farm::meetingPointOf(r))));
    }
    // Children 0..6: the group of odd layout 2r+1 (and the waiting set of layout 2r+2);
    // children 7..13: the group of even layout 2r+2. Both stand east of their yard.
    for (int child = 0; child < 14; ++child) {
        int region = child % 7;
        bool evenGroup = child >= 7;
        GameObject* g = s.createObject("Group" + std::to_string(child), c.groups);
        Vec3 base = farm::meetingPointOf(region) + Vec3{6, 0, evenGroup ? -2.5f : 1.5f};
        for (int i = 0; i < 2; ++i) {
            bool male = (child + i) % 2 == 0;
            GameObject* f = civilianFigure(
                s, g, male ? "Man" : "Woman",
                farm::onGround(base + Vec3{static_cast<float>(i) * 1.2f, 0, 0}), male);
            GameObject* vehicle = (region == 5 && !evenGroup) ? rigs.harvester : rigs.tractor;
            WalkingCivilian* w =
                male ? static_cast<WalkingCivilian*>(f->addComponent<CivilianMale>())
                     : f->addComponent<CivilianFemale>();
            w->walkTarget = meeting[static_cast<size_t>(region)];
            w->vehicle = vehicle;
        }
        g->setActive(false);
    }
    // Farm folk waiting at every yard until the vehicle parks.
    c.waiting = s.createObject("WaitingCivilians");
    c.waiting->addComponent<activestillfalse>();
    for (int r = 0; r < farm::kRegionCount; ++r) {
        Vec3 p = farm::onGround(farm::meetingPointOf(r) + Vec3{4, 0, 5});
        civilianFigure(s, c.waiting, "Waiting" + std::to_string(r + 1), p, r % 2 == 0);
    }
    return c;
}

GameObject* buildDrivenVehicle(Scene& s, GameObject* rig, const std::string& name, Color body,
                               Color cab, Vec3 chassis, float mass, float wheelRadius,
                               float maxSpeed, const DrivingControls& controls,
                               GameObject* healthBarFill, const VehicleLook* look) {
    GameObject* audioSources = s.createObject("All Audio Sources");
    const RigTuning tuning =
        roadVehicleTuning(name.c_str(), body, cab, chassis, mass, wheelRadius, maxSpeed);
    return buildVehicle(s, rig, tuning, controls, healthBarFill, audioSources, DriveKind::Package,
                        look)
        .root;
}

void makeExplodingProp(Scene& s, GameObject* parent, const std::string& name, Vec3 pos) {
    GameObject* barrel =
        buildDrum(s, parent, name, pos, 0.45f, 1.2f, Color(0.75f, 0.2f, 0.15f, 1), true);
    barrel->addComponent<EXPLOXION>()->m_Thrust = 30;
}

void makeParkingZone(Scene& s, GameObject* parent, Vec3 centre) {
    GameObject* zone = s.createObject("ParkingZone", parent);
    zone->transform().setLocalPosition(centre + Vec3{0, farm::kParkingSize.y * 0.5f, 0});
    auto* trigger = zone->addComponent<BoxCollider>();
    trigger->size = farm::kParkingSize;
    trigger->isTrigger = true;
    zone->addComponent<ParkingManager>();
}

}  // namespace fg::scenes
