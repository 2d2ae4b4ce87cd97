#include "scenes/VehicleRigs.h"

#include <array>
#include <cmath>
#include <string>

#include "level/CameraShake.h"
#include "level/HealthManager.h"
#include "level/civiliancollisions.h"
#include "level/falsechar.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Ui.h"
#include "scenes/Props.h"
#include "vehicle/CarController.h"
#include "vehicle/HarvesterControlFlat.h"
#include "vehicle/PedalButton.h"
#include "vehicle/RMCSmoothFollow.h"
#include "vehicle/SteeringScriptCS.h"
#include "vehicle/TractorControlFLAT.h"
#include "vehicle/UprightRecovery.h"
#include "vehicle/smokeParticles.h"

namespace fg::scenes {

namespace {

constexpr Color kTyre{0.12f, 0.12f, 0.12f, 1};
constexpr Color kHub{0.75f, 0.7f, 0.2f, 1};
constexpr Color kSmoke{0.25f, 0.25f, 0.25f, 0.8f};
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;

/// How far the springs sink under the static load: with the stiffness set from the ride
/// frequency it is the same for every wheel.
float staticSag(const RigTuning& t) {
    const float w = kTwoPi * t.rideFrequency;
    return w > 0 ? kGravity / (w * w) : 0.0f;
}

/// A part that the wreck throws off: its body and box wait switched off until then.
void prepareWreckPart(GameObject* part, float mass, Vec3 boxCentre, Vec3 boxSize) {
    auto* rb = part->addComponent<Rigidbody>();
    rb->mass = mass;
    rb->angularDrag = 0.3f;
    rb->setEnabled(false);
    auto* box = part->addComponent<BoxCollider>();
    box->center = boxCentre;
    box->size = boxSize;
    box->setEnabled(false);
}

/// The package car controller on the on-screen controls, tuned from `t`.
CarController* addPackageDrive(GameObject* root, const RigTuning& t,
                               const std::array<WheelCollider*, 4>& wheels,
                               const std::array<GameObject*, 4>& meshes,
                               const DrivingControls& controls) {
    auto* car = root->addComponent<CarController>();
    car->frontLeftWheel = wheels[0];
    car->frontRightWheel = wheels[1];
    car->rearLeftWheel = wheels[2];
    car->rearRightWheel = wheels[3];
    car->frontLeftWheelMesh = meshes[0];
    car->frontRightWheelMesh = meshes[1];
    car->rearLeftWheelMesh = meshes[2];
    car->rearRightWheelMesh = meshes[3];
    if (controls.gas) {
        car->gasPedal = controls.gas->getComponent<PedalButton>();
    }
    if (controls.brake) {
        car->brakePedal = controls.brake->getComponent<PedalButton>();
    }
    if (controls.handbrake) {
        car->handbrakeButton = controls.handbrake->getComponent<PedalButton>();
    }
    if (controls.steer) {
        car->steeringWheel = controls.steer->getComponent<SteeringScriptCS>();
    }
    car->maxMotorTorque = t.maxMotorTorque;
    car->maxBrakeTorque = t.maxBrakeTorque;
    car->handbrakeTorque = t.handbrakeTorque;
    car->idleBrakeTorque = t.idleBrakeTorque;
    car->maxSteerAngle = t.maxSteerAngle;
    car->highSpeedSteerAngle = t.highSpeedSteerAngle;
    car->highSpeedSteerAtSpeed = t.highSpeedSteerAtSpeed;
    car->maxSpeed = t.maxSpeed;
    car->maxReverseSpeed = t.maxReverseSpeed;
    return car;
}

/// The wheel-collider drive tuned from `t`: the rear wheels pull (and, on the brake pedal,
/// pull backwards) with `workPull` of the weight, hold it back with `workHold` with no
/// pedal, and the steering falls off as the package's does. Its steering wheel is the scene's
/// "Steer"; the pedals press and let go of it.
void wireFlatDrive(FlatDriveControl* flat, const RigTuning& t,
                   const std::array<WheelCollider*, 4>& wheels,
                   const std::array<GameObject*, 4>& meshes, const DrivingControls& controls) {
    flat->frontLeftWheel = wheels[0];
    flat->frontRightWheel = wheels[1];
    flat->rearLeftWheel = wheels[2];
    flat->rearRightWheel = wheels[3];
    flat->frontLeftMesh = meshes[0];
    flat->frontRightMesh = meshes[1];
    flat->rearLeftMesh = meshes[2];
    flat->rearRightMesh = meshes[3];
    const float weight = t.mass * kGravity;
    flat->maxMotorTorque = weight * t.workPull * t.rearRadius * 0.5f;
    flat->decelerationSpeed = weight * t.workHold * t.rearRadius * 0.5f;
    // The drive's speed figure runs at 6 / 2 pi of true km/h.
    constexpr float kFigure = 6.0f / kTwoPi;
    flat->topSpeed = t.workSpeed * kFigure;
    flat->maxReverseSpeed = t.workReverseSpeed * kFigure;
    flat->lowSpeedSteerAngle = t.maxSteerAngle;
    flat->highSpeedSteerAngle = t.highSpeedSteerAngle;
    flat->lowestSteerAtSpeed = t.highSpeedSteerAtSpeed / 3.6f;
    // The accelerator pulls, the brake pedal pulls backwards, either let go releases.
    auto bind = [flat](GameObject* pedal, const char* down) {
        if (!pedal) {
            return;
        }
        auto* trigger = pedal->getComponent<EventTrigger>();
        if (!trigger) {
            trigger = pedal->addComponent<EventTrigger>();
        }
        trigger->addBinding(PointerEventType::PointerDown, flat, down);
        trigger->addBinding(PointerEventType::PointerUp, flat, "onLeave");
    };
    bind(controls.gas, "onRace");
    bind(controls.brake, "onBreak");
}

}  // namespace

std::vector<Vec3> wheelMounts(const RigTuning& t) {
    // The wheel centres rest one radius above the ground, the springs sunk by the sag.
    const float rest = std::max(t.suspensionTravel - staticSag(t), 0.02f);
    const float hx = t.track * 0.5f;
    const float hz = t.wheelbase * 0.5f;
    const float fy = t.frontRadius + rest;
    const float ry = t.rearRadius + rest;
    return {Vec3{-hx, fy, hz}, Vec3{hx, fy, hz}, Vec3{-hx, ry, -hz}, Vec3{hx, ry, -hz}};
}

BuiltVehicle buildVehicle(Scene& s, GameObject* rig, const RigTuning& tuning,
                          const DrivingControls& controls, GameObject* healthBarFill,
                          GameObject* audioSources, DriveKind drive) {
    const bool package = drive == DriveKind::Package;
    BuiltVehicle v;
    // Wreck parts fly through the frozen wreck they came off.
    PhysicsWorld::of(s).ignoreLayerCollision(kWreckLayer, kVehicleLayer);
    v.root = s.createObject(tuning.name, rig);
    // What the parking zones look for; the task levels look for "Tractor".
    v.root->setTag(package ? "Bus" : "Tractor");
    v.root->setLayer(kVehicleLayer);
    auto* rb = v.root->addComponent<Rigidbody>();
    FlatDriveControl* flat = nullptr;
    if (drive == DriveKind::FlatHarvester) {
        flat = v.root->addComponent<HarvesterControlFlat>();
    } else if (drive == DriveKind::FlatTractor) {
        flat = v.root->addComponent<TractorControlFLAT>();
    }
    // The wheel-collider drive moves the centre of mass where it wants it when it starts:
    // the springs are set for the loads the wheels carry then.
    v.tuning = tuning;
    if (flat) {
        v.tuning.centreOfMass = flat->centreOfMassAtStart(tuning.centreOfMass);
    }
    const RigTuning& t = v.tuning;
    rb->mass = t.mass;
    rb->angularDrag = 0.5f;
    rb->setCenterOfMass(t.centreOfMass);

    // The frame and the cab collide; the cab keeps a vehicle on its roof off the ground.
    const Vec3 bodyCentre{0, t.bodyClearance + t.bodySize.y * 0.5f, 0};
    auto* frame = v.root->addComponent<BoxCollider>();
    frame->center = bodyCentre;
    frame->size = t.bodySize;
    const Vec3 cabCentre{0, t.bodyClearance + t.bodySize.y + t.cabSize.y * 0.5f, t.cabZ};
    GameObject* cabFrame = s.createObject("CabFrame", v.root);
    cabFrame->setLayer(kVehicleLayer);
    cabFrame->transform().setLocalPosition(cabCentre);
    cabFrame->addComponent<BoxCollider>()->size = t.cabSize;

    v.body = props::box(s, v.root, "Body", bodyCentre, t.bodySize, t.bodyColour);
    if (package) {
        prepareWreckPart(v.body, t.shellMass, {}, t.bodySize);
    }
    // The cab: tinted glass under a painted roof, the driver's seat inside. The driver goes
    // with the vehicle once it is reported wrecked.
    v.cab = props::box(s, v.body, "Cab", cabCentre - bodyCentre, t.cabSize, t.cabColour);
    props::box(s, v.cab, "Roof", {0, t.cabSize.y * 0.5f + 0.04f, 0},
               {t.cabSize.x + 0.2f, 0.08f, t.cabSize.z + 0.2f}, t.bodyColour);
    v.driverSeat = s.createObject("Driver", v.cab);
    v.driverSeat->transform().setLocalPosition({0, -t.cabSize.y * 0.15f, 0});
    v.driverSeat->addComponent<falsechar>();
    const Vec3 pipe{t.bodySize.x * 0.3f, t.bodySize.y * 0.5f + 0.5f, t.bodySize.z * 0.35f};
    props::cylinder(s, v.body, "Exhaust Pipe", pipe, 0.07f, 1.0f, Color(0.3f, 0.3f, 0.3f, 1));
    // Headlamp housings and a grille, so the front reads as the front.
    props::box(s, v.body, "Grille", {0, 0, t.bodySize.z * 0.5f + 0.02f},
               {t.bodySize.x * 0.7f, t.bodySize.y * 0.6f, 0.05f}, Color(0.15f, 0.15f, 0.15f, 1));

    const std::vector<Vec3> mounts = wheelMounts(t);
    const std::array<const char*, 4> names{"FL", "FR", "RL", "RR"};
    const float sag = staticSag(t);
    std::array<WheelCollider*, 4> wheels{};
    std::array<GameObject*, 4> meshes{};
    for (size_t i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float radius = front ? t.frontRadius : t.rearRadius;
        const float load = front ? t.frontWheelLoad() : t.rearWheelLoad();
        GameObject* w = s.createObject(std::string("Wheel") + names[i], v.root);
        w->setLayer(kVehicleLayer);
        w->transform().setLocalPosition(mounts[i]);
        WheelCollider* wc = w->addComponent<WheelCollider>();
        wc->radius = radius;
        wc->suspensionDistance = t.suspensionTravel;
        // Springs that carry this wheel's load at the sag, dampers a share of critical.
        wc->spring = sag > 0 ? load / sag : 0.0f;
        const float corner = load / kGravity;
        wc->damper = 2 * t.dampingRatio * std::sqrt(wc->spring * corner);
        wc->friction = t.friction;
        wc->rollingResistance = t.rollingResistance;
        wc->antiRoll = t.antiRoll;
        wc->rollInfluence = t.rollInfluence;
        wheels[i] = wc;
        // The tyre: a flat cylinder on its side with a painted hub, thrown off in a wreck.
        meshes[i] = s.createObject(std::string("Tyre") + names[i], v.root);
        meshes[i]->transform().setLocalPosition(mounts[i] - Vec3{0, t.suspensionTravel - sag, 0});
        GameObject* disc =
            props::cylinder(s, meshes[i], "Disc", {0, 0, 0}, radius, t.tyreWidth, kTyre);
        disc->transform().setLocalRotation(Quat::euler(0, 0, 90));
        const float side = mounts[i].x < 0 ? -1.0f : 1.0f;
        GameObject* hub = props::cylinder(s, meshes[i], "Hub", {side * t.tyreWidth * 0.5f, 0, 0},
                                          radius * 0.55f, 0.04f, kHub);
        hub->transform().setLocalRotation(Quat::euler(0, 0, 90));
        if (package) {
            prepareWreckPart(meshes[i], front ? t.frontTyreMass : t.rearTyreMass, {},
                             {t.tyreWidth, radius * 2, radius * 2});
        }
        v.tyres.push_back(meshes[i]);
    }

    CarController* car = nullptr;
    if (package) {
        car = addPackageDrive(v.root, t, wheels, meshes, controls);
    } else {
        wireFlatDrive(flat, t, wheels, meshes, controls);
    }
    v.root->addComponent<UprightRecovery>();

    AudioSystem& audio = s.engine().audio();
    if (!audio.findClip("engine")) {
        audio.addClip(AudioClip::tone("engine", 70, 1.0f, ToneShape::Square));
    }
    if (car) {
        // Engine hum, one source per vehicle under "All Audio Sources".
        GameObject* hum = s.createObject(std::string(t.name) + "Engine", audioSources);
        auto* src = hum->addComponent<AudioSource>();
        src->clip = audio.findClip("engine");
        src->loop = true;
        src->playOnAwake = true;
        src->volume = 0.4f;
        car->engineSound = src;
    } else {
        // The tractor's drive starts the engine sound on its own object.
        auto* src = v.root->addComponent<AudioSource>();
        src->clip = audio.findClip("engine");
        src->loop = true;
        src->volume = 0.4f;
    }

    // Exhaust puffs from the top of the pipe, and the damage smoke from the bonnet.
    GameObject* exhaust = s.createObject("Exhaust", v.root);
    exhaust->transform().setLocalPosition(bodyCentre + pipe + Vec3{0, 0.5f, 0});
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

    // Damage: smoke from the bonnet and the blast, for the health below.
    ParticleSystem* smokePs = nullptr;
    GameObject* blast = nullptr;
    if (package) {
        GameObject* smoke = s.createObject("DamageSmoke", v.root);
        smoke->transform().setLocalPosition(
            {0, t.bodyClearance + t.bodySize.y + 0.2f, t.bodySize.z * 0.35f});
        smoke->transform().setLocalRotation(Quat::euler(-90, 0, 0));
        smokePs = smoke->addComponent<ParticleSystem>();
        smokePs->rateOverTime = 0;
        smokePs->startColor = kSmoke;
        smokePs->startSpeed = 2;
        smokePs->startLifetime = 2;
        smokePs->startSizeMultiplier = 0.6f;

        // The blast: its up direction (leaning back) throws the shell up and over the rear;
        // the fireball inside it bursts upwards.
        blast = s.createObject("Explosion", v.root);
        blast->transform().setLocalPosition(bodyCentre);
        blast->transform().setLocalRotation(Quat::euler(-20, 0, 0));
        GameObject* fireball = s.createObject("Fireball", blast);
        fireball->transform().setLocalRotation(Quat::euler(-90, 0, 0));
        auto* blastPs = fireball->addComponent<ParticleSystem>();
        blastPs->rateOverTime = 80;
        blastPs->startColor = Color(1, 0.5f, 0.1f, 0.9f);
        blastPs->startSpeed = 6;
        blastPs->startLifetime = 0.8f;
        blastPs->spreadAngle = 60;
        blast->setActive(false);
    }

    // The follow camera: the rig trails the vehicle, its child holds the lens and shakes.
    v.cameraRig = s.createObject(std::string(t.name) + "Camera", rig);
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

    if (car) {
        auto* health = v.root->addComponent<HealthManager>();
        health->healthBar = healthBarFill;
        health->maxHealth = 100;
        health->carBody = v.body;
        health->tyres = v.tyres;
        health->cameraShake = shake;
        health->smoke = smokePs;
        health->oilExplosion = blast;
        health->bodyExplosionForce = t.explosionForce;
        health->exhaust = exhaust;
        car->healthManager = health;
        v.root->addComponent<civiliancollisions>();
    }
    return v;
}

}  // namespace fg::scenes
