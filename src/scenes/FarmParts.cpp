/*
 * Assembles the pieces of a farm level: on-screen driving controls, the two vehicle rigs with
 * their map cameras, the civilians, and single props such as parking zones. The controls come
 * first, because buildRigs passes them to the vehicles, and the rigs come before buildCivilians,
 * whose walkers hold a pointer to the tractor or harvester. Each builder creates objects in the
 * scene and returns the pointers that later steps need. Much of what is built starts inactive,
 * including the harvester, attachments, maps and civilian groups, and has to be switched on before
 * it takes part.
 */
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
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmLayouts.h"
#include "scenes/FarmTerrain.h"
#include "scenes/Props.h"
#include "scenes/TractorPaint.h"
#include "scenes/VehicleRigs.h"
#include "scenes/Widgets.h"
#include "vehicle/ParkingManager.h"
#include "vehicle/PedalButton.h"
#include "vehicle/RotationHandler.h"
#include "vehicle/SteeringScriptCS.h"
#include "vehicle/brakeapply.h"

namespace fg::scenes {

namespace {

using props::Solid;

// The rect, its image and the PedalButton are on one object, and the caption is a child of the
// same size so that it stays centred. An empty key string is passed where a pedal has no second
// key, as the handbrake does.
GameObject* pedal(GameObject* panel, const std::string& name, const std::string& caption, Vec2 pos,
                  Vec2 size, Color c, const char* key1, const char* key2, const char* padKey) {
    GameObject* o = ui::rect(panel, name, ui::kBottomRight, pos, size);
    o->addComponent<Image>()->color = c;
    auto* p = o->addComponent<PedalButton>();
    p->primaryKey = key1;
    p->secondaryKey = key2;
    p->padKey = padKey;
    ui::label(o, "Text", caption, ui::kCentre, {0, 0}, size, 28);
    return o;
}

/// A top-down camera in the corner that sits on the vehicle and turns with its heading.
GameObject* minimap(Scene& s, GameObject* parent, const std::string& name, GameObject* target) {
    // Two objects share the work: the outer one carries the RotationHandler for the target, and
    // the lens hangs 70 above it looking straight down. With an orthographic camera that height
    // does not change the scale; orthographicSize does.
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
    // Half the height, so the capsule stands on the object's origin and pos can be a point on the
    // ground.
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    GameObject* model = s.createObject("Model", c);
    Color shirt = male ? Color(0.2f, 0.35f, 0.8f, 1) : Color(0.85f, 0.3f, 0.5f, 1);
    props::box(s, model, "Torso", {0, 1.1f, 0}, {0.5f, 0.7f, 0.3f}, shirt);
    props::box(s, model, "Legs", {0, 0.4f, 0}, {0.4f, 0.8f, 0.25f}, Color(0.25f, 0.2f, 0.15f, 1));
    props::sphere(s, model, "Head", {0, 1.65f, 0}, 0.2f, Color(0.95f, 0.78f, 0.6f, 1));
    // The clips play on the model child, so the bobbing of the walk leaves the root and its
    // collider alone. The starting clip's name has to be one of those just added, and the names
    // differ between the two figures.
    auto* anim = model->addComponent<Animation>();
    anim->addClip(clips::still(male ? "maleIdle" : "idle"));
    anim->addClip(clips::bob(male ? "maleWalk" : "walk", Vec3::up(), 0.06f, 0.5f));
    anim->clip = male ? "maleIdle" : "idle";
    return c;
}

/// A steering wheel drawn as a ring with a hub, transparent around it.
Sprite wheelSprite() {
    constexpr int kSize = 128;
    // Four bytes per pixel, all zero to begin with, so a pixel the loop skips keeps alpha 0 and
    // shows nothing.
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Distances are taken from the pixel's centre, hence the 0.5, and r is scaled to reach
            // 1 at the middle of an edge. The rim from 0.78 to 0.98 is thus a band from about 50
            // to 63 pixels out.
            float dx = static_cast<float>(x) + 0.5f - kSize * 0.5f;
            float dy = static_cast<float>(y) + 0.5f - kSize * 0.5f;
            float r = std::sqrt(dx * dx + dy * dy) / (kSize * 0.5f);
            bool rim = r > 0.78f && r < 0.98f;
            bool hub = r < 0.22f;
            // The spoke runs to 0.8, a little past the rim's inner edge at 0.78, so no gap shows
            // between them. Where they overlap the rim's darker shade wins.
            bool spoke = r < 0.8f && std::fabs(dy) < kSize * 0.05f;
            if (rim || hub || spoke) {
                uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
                p[0] = p[1] = p[2] = rim ? 40 : 90;
                p[3] = 230;
            }
        }
    }
    return Sprite::fromPixels("steering wheel", kSize, kSize, std::move(px));
}

}  // namespace

DrivingControls buildDrivingControls(Scene& /*scene*/, GameObject* panel) {
    DrivingControls d;
    d.gas = pedal(panel, "GasPedal", "GAS", {-110, 130}, {150, 210}, Color(0.2f, 0.6f, 0.2f, 0.85f),
                  "up", "w", "pad:righttrigger");
    d.brake = pedal(panel, "BrakePedal", "BRAKE", {-290, 110}, {150, 170},
                    Color(0.7f, 0.2f, 0.15f, 0.85f), "down", "s", "pad:lefttrigger");
    d.handbrake = pedal(panel, "HandbrakeButton", "P", {-300, 300}, {110, 90},
                        Color(0.8f, 0.6f, 0.1f, 0.85f), "space", "", "pad:a");
    // Placed by its hub, and turning about it: the wheel stays under the finger turning it.
    d.steer = ui::rect(panel, "Steer", ui::kBottomLeft, {310, 310}, {280, 280});
    d.steer->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* wheelImg = d.steer->addComponent<Image>();
    wheelImg->sprite = wheelSprite();
    // The ring with its single bar looks the same after half a turn, so this mark shows which way
    // is up. As a child of the wheel it turns with it.
    ui::image(d.steer, "Top", ui::kTop, {0, -14}, {26, 26}, Color(0.95f, 0.8f, 0.2f, 1));
    auto* wheel = d.steer->addComponent<SteeringScriptCS>();
    wheel->UI_Element = wheelImg;
    // Has to come after the handbrake button is made, since the pointer is copied here.
    panel->addComponent<brakeapply>()->handbrakee = d.handbrake;
    return d;
}

// The vehicles are built before the maps, because each map camera is given its vehicle as the
// target. Both vehicles share the same controls, health bar and audio object.
Rigs buildRigs(Scene& s, const DrivingControls& controls, GameObject* healthBarFill) {
    Rigs r;
    GameObject* audioSources = s.createObject("All Audio Sources");

    r.tractorRig = s.createObject("TractorRig");
    BuiltVehicle tractor =
        buildVehicle(s, r.tractorRig, tractorTuning(), controls, healthBarFill, audioSources);
    r.tractor = tractor.root;
    // The body wears the paint of the tractor chosen in the garage, on a material of its own.
    tractor.body->getComponent<MeshRenderer>()->setSharedMaterial(
        std::make_shared<Material>(Color::white(), bodyTexture(0)));
    tractor.body->addComponent<ChosenTractorSkin>()->textures = tractorTextures();
    // The five attachments behind the tractor: trailer, plough, sprayer, seeder, mower.
    const std::array<std::pair<const char*, Color>, 5> parts{
        std::pair{"Trailer", Color(0.6f, 0.45f, 0.2f, 1)},
        std::pair{"Plough", Color(0.5f, 0.5f, 0.55f, 1)},
        std::pair{"Sprayer", Color(0.2f, 0.5f, 0.8f, 1)},
        std::pair{"Seeder", Color(0.75f, 0.65f, 0.1f, 1)},
        std::pair{"Mower", Color(0.3f, 0.65f, 0.3f, 1)}};
    const RigTuning tt = tractorTuning();
    for (const auto& [name, colour] : parts) {
        // The box is 1.4 long and its centre lies 0.9 behind the body's rear face, which leaves a
        // gap of 0.2. All five occupy the same spot, so they are meant to be shown one at a time.
        GameObject* a = props::box(s, tractor.body, name, {0, -0.1f, -tt.bodySize.z * 0.5f - 0.9f},
                                   {1.8f, 0.6f, 1.4f}, colour);
        a->setActive(false);
        r.attachments.push_back(a);
    }

    r.harvesterRig = s.createObject("HarvesterRig");
    const RigTuning ht = harvesterTuning();
    BuiltVehicle harvester =
        buildVehicle(s, r.harvesterRig, ht, controls, healthBarFill, audioSources);
    r.harvester = harvester.root;
    props::box(s, harvester.body, "Header", {0, -ht.bodySize.y * 0.5f, ht.bodySize.z * 0.5f + 0.6f},
               {3.6f, 0.5f, 1.0f}, Color(0.9f, 0.85f, 0.3f, 1));
    props::cylinder(s, harvester.body, "GrainPipe", {ht.bodySize.x * 0.5f, 0.4f, -0.8f}, 0.18f,
                    2.4f, Color(0.2f, 0.5f, 0.2f, 1))
        ->transform()
        .setLocalRotation(Quat::euler(0, 0, -60));
    driverFigure(s, harvester.driverSeat, "DriverMale", Color(0.2f, 0.35f, 0.8f, 1));
    // The vehicle and its rig are each switched off, so both must be set active again before the
    // harvester appears. The tractor stays on.
    r.harvester->setActive(false);
    r.harvesterRig->setActive(false);

    r.mapCams = s.createObject("MiniMap");
    r.tractorMap = minimap(s, r.mapCams, "TractorMap", r.tractor);
    r.harvesterMap = minimap(s, r.mapCams, "HarvesterMap", r.harvester);
    return r;
}

// The origin is the middle of the torso, so the seat object should be at chest height. The head's
// lower edge is at 0.28, just over the torso's top at 0.275.
GameObject* driverFigure(Scene& s, GameObject* seat, const std::string& name, Color shirt) {
    GameObject* d = s.createObject(name, seat);
    props::box(s, d, "Torso", {0, 0, 0}, {0.45f, 0.55f, 0.3f}, shirt);
    props::sphere(s, d, "Head", {0, 0.45f, 0}, 0.17f, Color(0.95f, 0.78f, 0.6f, 1));
    return d;
}

// Needs finished rigs, since the walkers keep r.tractor or r.harvester. It also relies on
// farm::kRegionCount being at least 7, because the groups index the meeting points with regions 0
// to 6.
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
        // Child 9, for example, gives region 2 and an even group, which is layout 6; child 2 is
        // the same region's odd layout, 5. The two stand on different z offsets from the shared
        // meeting point.
        int region = child % 7;
        bool evenGroup = child >= 7;
        GameObject* g = s.createObject("Group" + std::to_string(child), c.groups);
        Vec3 base = farm::meetingPointOf(region) + Vec3{6, 0, evenGroup ? -2.5f : 1.5f};
        for (int i = 0; i < 2; ++i) {
            // The parity of child + i gives each group one man and one woman, and alternates which
            // of them stands first.
            bool male = (child + i) % 2 == 0;
            GameObject* f = civilianFigure(
                s, g, male ? "Man" : "Woman",
                farm::onGround(base + Vec3{static_cast<float>(i) * 1.2f, 0, 0}), male);
            // Region 5's odd group, layout 11, waits for the harvester; the other groups wait for
            // the tractor.
            GameObject* vehicle = (region == 5 && !evenGroup) ? rigs.harvester : rigs.tractor;
            WalkingCivilian* w =
                male ? static_cast<WalkingCivilian*>(f->addComponent<CivilianMale>())
                     : f->addComponent<CivilianFemale>();
            w->walkTarget = meeting[static_cast<size_t>(region)];
            w->vehicle = vehicle;
        }
        // The group objects are created in index order under c.groups and start hidden, so a
        // child's position there matches the numbering above.
        g->setActive(false);
    }
    // Farm folk waiting at every yard until the vehicle parks.
    c.waiting = s.createObject("WaitingCivilians");
    c.waiting->addComponent<activestillfalse>();
    for (int r = 0; r < farm::kRegionCount; ++r) {
        Vec3 p = farm::onGround(farm::meetingPointOf(r) + Vec3{4, 0, 5});
        // These figures get no walker component, unlike the groups. Even regions get a man and odd
        // ones a woman.
        civilianFigure(s, c.waiting, "Waiting" + std::to_string(r + 1), p, r % 2 == 0);
    }
    return c;
}

// Makes one vehicle from plain numbers instead of a fixed tuning. Each call creates its own audio
// object, and just the root is returned. The tuning exists during this call alone, while the name
// it was given is still valid.
GameObject* buildDrivenVehicle(Scene& s, GameObject* rig, const std::string& name, Color body,
                               Color cab, Vec3 chassis, float mass, float wheelRadius,
                               float maxSpeed, const DrivingControls& controls,
                               GameObject* healthBarFill) {
    GameObject* audioSources = s.createObject("All Audio Sources");
    const RigTuning tuning =
        roadVehicleTuning(name.c_str(), body, cab, chassis, mass, wheelRadius, maxSpeed);
    return buildVehicle(s, rig, tuning, controls, healthBarFill, audioSources).root;
}

// The position is used as given, without a lookup of the ground's height, so the caller has to
// supply one that fits the terrain.
void makeExplodingProp(Scene& s, GameObject* parent, const std::string& name, Vec3 pos) {
    GameObject* barrel = props::cylinder(s, parent, name, pos, 0.45f, 1.2f,
                                         Color(0.75f, 0.2f, 0.15f, 1), Solid::Static);
    barrel->addComponent<EXPLOXION>()->m_Thrust = 30;
}

void makeParkingZone(Scene& s, GameObject* parent, Vec3 centre) {
    GameObject* zone = s.createObject("ParkingZone", parent);
    // A box collider extends equally up and down from its centre, so the zone is raised by half
    // its height to stand on the given point. The point is relative to the parent.
    zone->transform().setLocalPosition(centre + Vec3{0, farm::kParkingSize.y * 0.5f, 0});
    auto* trigger = zone->addComponent<BoxCollider>();
    trigger->size = farm::kParkingSize;
    // As a trigger the box reports vehicles entering it without blocking them, and the
    // ParkingManager sits on the same object as the collider.
    trigger->isTrigger = true;
    zone->addComponent<ParkingManager>();
}

}  // namespace fg::scenes
