#include "scenes/FarmParts.h"

#include <array>
#include <cmath>
#include <vector>

#include "actors/CivilianFemale.h"
#include "actors/CivilianMale.h"
#include "actors/activestill.h"
#include "actors/activestillfalse.h"
#include "level/CameraShake.h"
#include "level/EXPLOXION.h"
#include "level/HealthManager.h"
#include "level/civiliancollisions.h"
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
#include "platform/physics/PhysicsWheel.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmLayouts.h"
#include "scenes/Props.h"
#include "scenes/TractorPaint.h"
#include "scenes/Widgets.h"
#include "vehicle/CarController.h"
#include "vehicle/ParkingManager.h"
#include "vehicle/PedalButton.h"
#include "vehicle/RMCSmoothFollow.h"
#include "vehicle/RotationHandler.h"
#include "vehicle/SteeringScriptCS.h"
#include "vehicle/brakeapply.h"
#include "vehicle/smokeParticles.h"

namespace fg::scenes {

namespace {

using props::Solid;

constexpr Color kTyre{0.12f, 0.12f, 0.12f, 1};
constexpr Color kSmoke{0.25f, 0.25f, 0.25f, 0.8f};

GameObject* pedal(GameObject* panel, const std::string& name, const std::string& caption, Vec2 pos,
                  Vec2 size, Color c, const char* key1, const char* key2) {
    GameObject* o = ui::rect(panel, name, ui::kBottomRight, pos, size);
    o->addComponent<Image>()->color = c;
    auto* p = o->addComponent<PedalButton>();
    p->primaryKey = key1;
    p->secondaryKey = key2;
    ui::label(o, "Text", caption, ui::kCentre, {0, 0}, size, 28);
    return o;
}

struct VehicleSpec {
    const char* name;
    Color body;
    Color cab;
    Vec3 size;  // chassis
    float mass;
    float wheelRadius;
    float maxSpeed;
};

struct BuiltVehicle {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    std::vector<Ref<GameObject>> tyres;
    GameObject* cameraRig = nullptr;
};

/// A vehicle on four wheel colliders, with the package controller on the on-screen
/// controls, its health manager, smoke, exhaust, explosion and a follow camera that shakes.
BuiltVehicle buildVehicle(Scene& s, GameObject* rig, const VehicleSpec& model,
                          const DrivingControls& controls, GameObject* healthBarFill,
                          GameObject* audioSources) {
    BuiltVehicle v;
    v.root = s.createObject(model.name, rig);
    v.root->setTag("Bus");  // what the parking zones look for
    v.root->transform().setLocalPosition({0, 0, 0});
    auto* rb = v.root->addComponent<Rigidbody>();
    rb->mass = model.mass;
    rb->angularDrag = 0.5f;
    auto* chassis = v.root->addComponent<BoxCollider>();
    chassis->center = {0, model.size.y * 0.5f + 0.35f, 0};
    chassis->size = model.size;

    v.body = props::box(s, v.root, "Body", chassis->center, model.size, model.body);
    props::box(s, v.body, "Cab", {0, model.size.y * 0.5f + 0.6f, -model.size.z * 0.15f},
               {model.size.x * 0.8f, 1.2f, model.size.z * 0.35f}, model.cab);
    props::cylinder(s, v.body, "Exhaust Pipe",
                    {model.size.x * 0.35f, model.size.y * 0.5f + 0.5f, model.size.z * 0.3f}, 0.08f,
                    1.0f, Color(0.3f, 0.3f, 0.3f, 1));

    const float hx = model.size.x * 0.5f;
    const float hz = model.size.z * 0.36f;
    const std::array<Vec3, 4> at{
        Vec3{-hx, model.wheelRadius * 0.6f, hz}, Vec3{hx, model.wheelRadius * 0.6f, hz},
        Vec3{-hx, model.wheelRadius * 0.6f, -hz}, Vec3{hx, model.wheelRadius * 0.6f, -hz}};
    const std::array<const char*, 4> names{"FL", "FR", "RL", "RR"};
    std::array<WheelCollider*, 4> wheels{};
    std::array<GameObject*, 4> meshes{};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* w = s.createObject(std::string("Wheel") + names[i], v.root);
        w->transform().setLocalPosition(at[i]);
        wheels[i] = w->addComponent<WheelCollider>();
        wheels[i]->radius = model.wheelRadius;
        wheels[i]->suspensionDistance = 0.3f;
        wheels[i]->spring = 60.0f * model.mass;
        wheels[i]->damper = 6.0f * model.mass;
        // The wheel mesh is a flat cylinder turned on its side.
        meshes[i] = s.createObject(std::string("Tyre") + names[i], v.root);
        meshes[i]->transform().setLocalPosition(at[i]);
        GameObject* disc =
            props::cylinder(s, meshes[i], "Disc", {0, 0, 0}, model.wheelRadius, 0.4f, kTyre);
        disc->transform().setLocalRotation(Quat::euler(0, 0, 90));
        v.tyres.push_back(meshes[i]);
    }

    auto* car = v.root->addComponent<CarController>();
    car->frontLeftWheel = wheels[0];
    car->frontRightWheel = wheels[1];
    car->rearLeftWheel = wheels[2];
    car->rearRightWheel = wheels[3];
    car->frontLeftWheelMesh = meshes[0];
    car->frontRightWheelMesh = meshes[1];
    car->rearLeftWheelMesh = meshes[2];
    car->rearRightWheelMesh = meshes[3];
    car->gasPedal = controls.gas->getComponent<PedalButton>();
    car->brakePedal = controls.brake->getComponent<PedalButton>();
    car->handbrakeButton = controls.handbrake->getComponent<PedalButton>();
    car->steeringWheel = controls.steer->getComponent<SteeringScriptCS>();
    car->maxSpeed = model.maxSpeed;
    car->maxMotorTorque = model.mass * 1.6f;
    car->maxBrakeTorque = model.mass * 4.0f;
    car->handbrakeTorque = model.mass * 16.0f;

    // Engine hum, one source per vehicle under "All Audio Sources".
    GameObject* hum = s.createObject(std::string(model.name) + "Engine", audioSources);
    auto* src = hum->addComponent<AudioSource>();
    src->clip = s.engine().audio().findClip("engine");
    src->loop = true;
    src->playOnAwake = true;
    src->volume = 0.4f;
    car->engineSound = src;

    // Exhaust puffs and damage smoke.
    GameObject* exhaust = s.createObject("Exhaust", v.root);
    exhaust->transform().setLocalPosition({hx * 0.7f, model.size.y + 1.4f, model.size.z * 0.3f});
    exhaust->transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto* ex = exhaust->addComponent<ParticleSystem>();
    ex->startColor = Color(0.5f, 0.5f, 0.5f, 0.6f);
    ex->startSpeed = 1.5f;
    ex->startLifetime = 1.2f;
    ex->startSizeMultiplier = 0.3f;
    auto* sp = exhaust->addComponent<smokeParticles>();
    sp->engineRevs = 1;
    sp->exhaustRate = 6;
    sp->exhaust = ex;

    GameObject* smoke = s.createObject("DamageSmoke", v.root);
    smoke->transform().setLocalPosition({0, model.size.y + 0.6f, model.size.z * 0.35f});
    smoke->transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto* smokePs = smoke->addComponent<ParticleSystem>();
    smokePs->rateOverTime = 0;
    smokePs->startColor = kSmoke;
    smokePs->startSpeed = 2;
    smokePs->startLifetime = 2;
    smokePs->startSizeMultiplier = 0.6f;

    GameObject* blast = s.createObject("Explosion", v.root);
    blast->transform().setLocalPosition({0, model.size.y + 0.5f, 0});
    blast->transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto* blastPs = blast->addComponent<ParticleSystem>();
    blastPs->rateOverTime = 80;
    blastPs->startColor = Color(1, 0.5f, 0.1f, 0.9f);
    blastPs->startSpeed = 6;
    blastPs->startLifetime = 0.8f;
    blastPs->spreadAngle = 60;
    blast->setActive(false);

    // The follow camera: the rig trails the vehicle, its child holds the lens and shakes.
    v.cameraRig = s.createObject(std::string(model.name) + "Camera", rig);
    auto* follow = v.cameraRig->addComponent<RMCSmoothFollow>();
    follow->target = v.root;
    follow->distance = 11;
    follow->height = 5;
    GameObject* lens = s.createObject("Lens", v.cameraRig);
    lens->setTag("MainCamera");
    auto* cam = lens->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 600;
    auto* shake = lens->addComponent<CameraShake>();

    auto* health = v.root->addComponent<HealthManager>();
    health->_healthSprite = healthBarFill;
    health->_maxHealth = 100;
    health->_carBody = v.body;
    health->_tires = v.tyres;
    health->_localCameraShake = shake;
    health->_localParticleSystem = smokePs;
    health->_oilExplosion = blast;
    health->_mobileBodyExplosionForce = model.mass * 2;
    health->_exaust = exhaust;
    car->_localHealthManager = health;
    v.root->addComponent<civiliancollisions>();
    return v;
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
    GameObject* model = s.createObject("Model", c);
    Color shirt = male ? Color(0.2f, 0.35f, 0.8f, 1) : Color(0.85f, 0.3f, 0.5f, 1);
    props::box(s, model, "Torso", {0, 1.1f, 0}, {0.5f, 0.7f, 0.3f}, shirt);
    props::box(s, model, "Legs", {0, 0.4f, 0}, {0.4f, 0.8f, 0.25f}, Color(0.25f, 0.2f, 0.15f, 1));
    props::sphere(s, model, "Head", {0, 1.65f, 0}, 0.2f, Color(0.95f, 0.78f, 0.6f, 1));
    auto* anim = model->addComponent<Animation>();
    anim->addClip(clips::still(male ? "maleIdle" : "idle"));
    anim->addClip(clips::bob(male ? "maleWalk" : "walk", Vec3::up(), 0.06f, 0.5f));
    anim->clip = male ? "maleIdle" : "idle";
    return c;
}

/// A steering wheel drawn as a ring with a hub, transparent around it.
Sprite wheelSprite() {
    constexpr int kSize = 128;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = static_cast<float>(x) + 0.5f - kSize * 0.5f;
            float dy = static_cast<float>(y) + 0.5f - kSize * 0.5f;
            float r = std::sqrt(dx * dx + dy * dy) / (kSize * 0.5f);
            bool rim = r > 0.78f && r < 0.98f;
            bool hub = r < 0.22f;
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
                  "up", "w");
    d.brake = pedal(panel, "BrakePedal", "BRAKE", {-290, 110}, {150, 170},
                    Color(0.7f, 0.2f, 0.15f, 0.85f), "down", "s");
    d.handbrake = pedal(panel, "HandbrakeButton", "P", {-300, 300}, {110, 90},
                        Color(0.8f, 0.6f, 0.1f, 0.85f), "space", "");
    // Placed by its hub, and turning about it: the wheel stays under the finger turning it.
    d.steer = ui::rect(panel, "Steer", ui::kBottomLeft, {310, 310}, {280, 280});
    d.steer->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* wheelImg = d.steer->addComponent<Image>();
    wheelImg->sprite = wheelSprite();
    ui::image(d.steer, "Top", ui::kTop, {0, -14}, {26, 26}, Color(0.95f, 0.8f, 0.2f, 1));
    auto* wheel = d.steer->addComponent<SteeringScriptCS>();
    wheel->UI_Element = wheelImg;
    panel->addComponent<brakeapply>()->handbrakee = d.handbrake;
    return d;
}

Rigs buildRigs(Scene& s, const DrivingControls& controls, GameObject* healthBarFill) {
    Rigs r;
    s.engine().audio().addClip(AudioClip::tone("engine", 70, 1.0f, ToneShape::Square));
    GameObject* audioSources = s.createObject("All Audio Sources");

    r.tractorRig = s.createObject("TractorRig");
    BuiltVehicle tractor = buildVehicle(s, r.tractorRig,
                                        {"Tractor",
                                         Color(0.85f, 0.15f, 0.1f, 1),
                                         Color(0.2f, 0.2f, 0.25f, 1),
                                         {2.0f, 1.1f, 3.6f},
                                         500,
                                         0.55f,
                                         55},
                                        controls, healthBarFill, audioSources);
    r.tractor = tractor.root;
    // The body wears the paint of the tractor chosen in the garage, on a material of its own.
    tractor.body->getComponent<MeshRenderer>()->setSharedMaterial(
        std::make_shared<Material>(Color::white(), bodyTexture(0)));
    tractor.body->addComponent<ChosenTractorSkin>()->m_MainTexture = tractorTextures();
    // The five attachments behind the tractor: trailer, plough, sprayer, seeder, mower.
    const std::array<std::pair<const char*, Color>, 5> parts{
        std::pair{"Trailer", Color(0.6f, 0.45f, 0.2f, 1)},
        std::pair{"Plough", Color(0.5f, 0.5f, 0.55f, 1)},
        std::pair{"Sprayer", Color(0.2f, 0.5f, 0.8f, 1)},
        std::pair{"Seeder", Color(0.75f, 0.65f, 0.1f, 1)},
        std::pair{"Mower", Color(0.3f, 0.65f, 0.3f, 1)}};
    for (const auto& [name, colour] : parts) {
        GameObject* a =
            props::box(s, tractor.body, name, {0, 0, -2.6f}, {1.8f, 0.6f, 1.4f}, colour);
        a->setActive(false);
        r.attachments.push_back(a);
    }

    r.harvesterRig = s.createObject("HarvesterRig");
    BuiltVehicle harvester = buildVehicle(s, r.harvesterRig,
                                          {"Harvester",
                                           Color(0.2f, 0.6f, 0.25f, 1),
                                           Color(0.85f, 0.8f, 0.2f, 1),
                                           {2.6f, 1.6f, 4.4f},
                                           700,
                                           0.7f,
                                           45},
                                          controls, healthBarFill, audioSources);
    r.harvester = harvester.root;
    props::box(s, harvester.body, "Header", {0, -0.4f, 2.8f}, {3.6f, 0.6f, 0.9f},
               Color(0.9f, 0.85f, 0.3f, 1));
    r.harvester->setActive(false);
    r.harvesterRig->setActive(false);

    r.mapCams = s.createObject("MiniMap");
    r.tractorMap = minimap(s, r.mapCams, "TractorMap", r.tractor);
    r.harvesterMap = minimap(s, r.mapCams, "HarvesterMap", r.harvester);
    return r;
}

FarmCivilians buildCivilians(Scene& s, const Rigs& rigs) {
    FarmCivilians c;
    c.groups = s.createObject("Civilians");
    auto* sw = s.createObject("CivilianSwitch")->addComponent<activestill>();
    sw->civilianactive = c.groups;
    std::vector<GameObject*> meeting;
    for (int r = 0; r < farm::kRegionCount; ++r) {
        meeting.push_back(props::marker(s, nullptr, "MeetingPoint" + std::to_string(r + 1),
                                        farm::meetingPointOf(r)));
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
            GameObject* f = civilianFigure(s, g, male ? "Man" : "Woman",
                                           base + Vec3{static_cast<float>(i) * 1.2f, 0, 0}, male);
            GameObject* vehicle = (region == 5 && !evenGroup) ? rigs.harvester : rigs.tractor;
            WalkingCivilian* w =
                male ? static_cast<WalkingCivilian*>(f->addComponent<CivilianMale>())
                     : f->addComponent<CivilianFemale>();
            w->ToVehicle = meeting[static_cast<size_t>(region)];
            w->rickshaw = vehicle;
        }
        g->setActive(false);
    }
    // Farm folk waiting at every yard until the vehicle parks.
    c.waiting = s.createObject("WaitingCivilians");
    c.waiting->addComponent<activestillfalse>();
    for (int r = 0; r < farm::kRegionCount; ++r) {
        Vec3 p = farm::meetingPointOf(r) + Vec3{4, 0, 5};
        civilianFigure(s, c.waiting, "Waiting" + std::to_string(r + 1), p, r % 2 == 0);
    }
    return c;
}

GameObject* buildDrivenVehicle(Scene& s, GameObject* rig, const std::string& name, Color body,
                               Color cab, Vec3 chassis, float mass, float wheelRadius,
                               float maxSpeed, const DrivingControls& controls,
                               GameObject* healthBarFill) {
    s.engine().audio().addClip(AudioClip::tone("engine", 70, 1.0f, ToneShape::Square));
    GameObject* audioSources = s.createObject("All Audio Sources");
    VehicleSpec spec{name.c_str(), body, cab, chassis, mass, wheelRadius, maxSpeed};
    return buildVehicle(s, rig, spec, controls, healthBarFill, audioSources).root;
}

void makeExplodingProp(Scene& s, GameObject* parent, const std::string& name, Vec3 pos) {
    GameObject* barrel = props::cylinder(s, parent, name, pos, 0.45f, 1.2f,
                                         Color(0.75f, 0.2f, 0.15f, 1), Solid::Static);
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
