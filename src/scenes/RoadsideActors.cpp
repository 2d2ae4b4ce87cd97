#include "scenes/RoadsideActors.h"

#include <string>
#include <vector>

#include "actors/CharacterMove.h"
#include "actors/CharacterMove1.h"
#include "actors/GroundSnap.h"
#include "actors/Waypoint.h"
#include "actors/WaypointRider.h"
#include "actors/babyrun.h"
#include "actors/moveGO.h"
#include "actors/movingOnPath.h"
#include "actors/waypointhandle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Animation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCharacter.h"
#include "scenes/FarmLayouts.h"
#include "scenes/People.h"
#include "scenes/Props.h"
#include "scenes/RaceTrack.h"
#include "vehicle/rotationsss.h"

namespace fg::scenes {

namespace {

using props::Solid;

// Actors sit on the layer rays pass through: the land under them is what rays find.
constexpr int kActorLayer = 2;
constexpr Color kTyre{0.1f, 0.1f, 0.1f, 1};

GameObject* snapped(Scene& s, GameObject* parent, const std::string& name, Vec3 at, float yaw = 0) {
    GameObject* o = props::marker(s, parent, name, at, yaw);
    o->addComponent<GroundSnap>();
    return o;
}

/// A path point: a small post seen while laying paths out, hidden in play.
GameObject* pathPoint(Scene& s, GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* p = snapped(s, parent, name, at);
    GameObject* post =
        props::cylinder(s, p, "Post", {0, 0.5f, 0}, 0.06f, 1, Color(1, 0.4f, 0.1f, 1));
    post->addComponent<Waypoint>();
    return p;
}

/// A person: legs, body, arms and head on a model child whose animator walks, runs or
/// waves by the integer "chara" (0 going, 1 the touched state).
GameObject* person(Scene& s, GameObject* o, Color shirt, float stride) {
    PersonLook look = farmFolk(static_cast<int>(s.objects().size()));
    look.shirt = shirt;
    GameObject* model = buildPerson(s, o, "Model", look);
    auto* anim = model->addComponent<Animator>();
    // A stride of two steps: the clip's period is one step's `stride` twice over.
    anim->addState(walkClip("go", model, stride * 2));
    anim->addState(waveClip("wave", model, 0.6f));
    anim->mapInteger("chara", {{0, "go"}, {1, "wave"}});
    return model;
}

CharacterController* capsule(GameObject* o) {
    auto* cc = o->addComponent<CharacterController>();
    cc->center = {0, 0.9f, 0};
    cc->radius = 0.3f;
    cc->height = 1.8f;
    cc->slopeLimit = 50;
    return cc;
}

/// A walker on patrol round `points`, waiting at each.
void walker(Scene& s, GameObject* parent, const std::string& name, std::vector<Vec3> points,
            float pause, Color shirt) {
    GameObject* w = snapped(s, parent, name, points.front() + Vec3{0.8f, 0, 0.8f});
    w->setLayer(kActorLayer);
    person(s, w, shirt, 0.55f);
    capsule(w);
    auto* h = w->addComponent<waypointhandle>();
    h->patrolSpeed = 1.4f;
    h->pauseDuration = pause;
    h->loop = true;
    for (size_t i = 0; i < points.size(); ++i) {
        h->waypoint.push_back(pathPoint(s, parent, name + "Point" + std::to_string(i), points[i]));
    }
}

/// A small truck with four wheels.
GameObject* truckModel(Scene& s, GameObject* o, Color body, bool spinning) {
    props::box(s, o, "Body", {0, 1.0f, 0.5f}, {1.8f, 1.2f, 2.0f}, body);
    props::box(s, o, "Bed", {0, 0.75f, -1.3f}, {1.8f, 0.7f, 2.0f},
               Color(body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1));
    props::box(s, o, "Windscreen", {0, 1.35f, 1.51f}, {1.5f, 0.5f, 0.04f},
               Color(0.3f, 0.4f, 0.5f, 1));
    for (float z : {1.0f, -1.4f}) {
        for (float x : {-0.95f, 0.95f}) {
            GameObject* hub = props::marker(s, o, "Wheel", {x, 0.4f, z});
            GameObject* tyre = props::cylinder(s, hub, "Tyre", {}, 0.4f, 0.3f, kTyre);
            tyre->transform().setLocalRotation(Quat::euler(0, 0, 90));
            props::box(s, hub, "Spoke", {}, {0.32f, 0.7f, 0.1f}, Color(0.7f, 0.7f, 0.7f, 1));
            if (spinning) {
                hub->addComponent<rotationsss>();
            }
        }
    }
    return o;
}

/// The path vehicle: a kinematic truck with spinning wheels and a touch zone round it.
void pathVehicle(Scene& s, GameObject* parent, const std::string& name, std::vector<Vec3> points,
                 float speed) {
    GameObject* v = snapped(s, parent, name, points.back());
    v->setLayer(kActorLayer);
    truckModel(s, v, Color(0.2f, 0.45f, 0.75f, 1), true);
    auto* rb = v->addComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = v->addComponent<BoxCollider>();
    box->center = {0, 0.9f, 0};
    box->size = {1.9f, 1.6f, 4.2f};
    GameObject* zone = s.createObject("TouchZone", v);
    zone->setLayer(kActorLayer);
    auto* z = zone->addComponent<BoxCollider>();
    z->isTrigger = true;
    z->center = {0, 0.9f, 0};
    z->size = {2.6f, 2.2f, 5};
    auto* m = v->addComponent<movingOnPath>();
    m->speed = speed;
    for (size_t i = 0; i < points.size(); ++i) {
        m->target.push_back(pathPoint(s, parent, name + "Point" + std::to_string(i), points[i]));
    }
}

/// A vehicle on its rounds: faces each point in turn and drives to it, round and round.
void roundsVehicle(Scene& s, GameObject* parent, const std::string& name, std::vector<Vec3> points,
                   Color body) {
    GameObject* v = snapped(s, parent, name, points.back(), 0);
    v->setLayer(kActorLayer);
    truckModel(s, s.createObject("Model", v), body, false);
    auto* m = v->addComponent<moveGO>();
    m->speed = 4;
    m->minDistance = 0.3f;
    for (size_t i = 0; i < points.size(); ++i) {
        m->waypoint.push_back(pathPoint(s, parent, name + "Point" + std::to_string(i), points[i]));
    }
}

/// The child who waits at point 0 and runs off to point 1 or 2 when bumped.
void child(Scene& s, GameObject* parent, Vec3 home, Vec3 one, Vec3 two) {
    GameObject* c = snapped(s, parent, "Child", home);
    c->setLayer(kActorLayer);
    GameObject* model = s.createObject("Model", c);
    model->transform().setLocalScale({0.65f, 0.65f, 0.65f});
    person(s, c, Color(0.95f, 0.5f, 0.7f, 1), 0.3f)->setParent(model, false);
    auto* rb = c->addComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* zone = c->addComponent<CapsuleCollider>();
    zone->isTrigger = true;
    zone->center = {0, 0.6f, 0};
    zone->radius = 0.6f;
    zone->height = 1.4f;
    auto* b = c->addComponent<babyrun>();
    b->speed = 6;
    b->points = {pathPoint(s, parent, "ChildHome", home),
                 pathPoint(s, parent, "ChildHideout1", one),
                 pathPoint(s, parent, "ChildHideout2", two)};
}

template <class T>
void jogger(Scene& s, GameObject* parent, const std::string& name, Vec3 at, float yaw, float speed,
            Color shirt) {
    GameObject* j = snapped(s, parent, name, at, yaw);
    j->setLayer(kActorLayer);
    GameObject* model = person(s, j, shirt, 0.32f);
    capsule(j);
    T* r = j->addComponent<T>();
    r->runSpeed = speed;
    r->chara = model->getComponent<Animator>();
}

}  // namespace

void addActorBumpers(Scene& s, GameObject* vehicle, Vec3 size) {
    GameObject* zone = s.createObject("PlayerZone", vehicle);
    zone->setTag("Player");
    auto* a = zone->addComponent<BoxCollider>();
    a->isTrigger = true;
    a->center = {0, size.y * 0.5f + 0.35f, 0};
    a->size = size + Vec3{0.8f, 0.6f, 0.8f};
    GameObject* driver = s.createObject("DriverZone", zone);
    driver->setTag("player");
    auto* d = driver->addComponent<BoxCollider>();
    d->isTrigger = true;
    d->center = a->center;
    d->size = a->size;
}

void buildFarmActors(Scene& s, GameObject* environment, int layout) {
    GameObject* g = s.createObject("Actors", environment);
    const Vec3 y = farm::parkingCentreOf(layout);
    const Color shirts[] = {
        {0.8f, 0.25f, 0.2f, 1}, {0.25f, 0.45f, 0.8f, 1}, {0.85f, 0.7f, 0.2f, 1}};
    const Color shirt = shirts[layout % 3];
    // A farmer walking between the barn and the yard.
    walker(s, g, "Farmer", {y + Vec3{-9, 0, 3}, y + Vec3{-9, 0, -12}, y + Vec3{-19, 0, -12}}, 1.5f,
           shirt);
    // A delivery truck up and down the lane east of the yard: it halts when bumped.
    pathVehicle(s, g, "LaneTruck", {y + Vec3{24, 0, 16}, y + Vec3{24, 0, -26}}, 0.05f);
    // A pickup going round behind the barn.
    roundsVehicle(
        s, g, "Pickup",
        {y + Vec3{-32, 0, -6}, y + Vec3{-32, 0, 22}, y + Vec3{-50, 0, 22}, y + Vec3{-50, 0, -6}},
        Color(0.75f, 0.3f, 0.15f, 1));
    // A child playing by the last stretch of the road.
    child(s, g, y + Vec3{-6.5f, 0, -10}, y + Vec3{-14, 0, -16}, y + Vec3{-9, 0, -24});
    // A jogger running to and fro north of the yard.
    jogger<CharacterMove1>(s, g, "Jogger", y + Vec3{-4, 0, 16}, 0, 3, shirts[(layout + 1) % 3]);
}

void buildRaceActors(Scene& s, GameObject* parent) {
    GameObject* g = s.createObject("Actors", parent);
    const Vec3 m = race::kMeadow;
    const race::Track& t = race::track();
    // A picnic party strolling round the meadow.
    walker(s, g, "Stroller", {m + Vec3{10, 0, -10}, m + Vec3{10, 0, 12}, m + Vec3{-8, 0, 12}}, 2,
           Color(0.3f, 0.6f, 0.3f, 1));
    // A jogger circling the meadow, another running to and fro by the road.
    jogger<CharacterMove>(s, g, "Jogger", m + Vec3{-30, 0, 0}, 0, 4, Color(0.9f, 0.3f, 0.2f, 1));
    jogger<CharacterMove1>(s, g, "Sprinter", m + Vec3{20, 0, -26}, 0, 3,
                           Color(0.2f, 0.4f, 0.9f, 1));
    // Pumpkins on the jogger's way turn it a little.
    GameObject* patch = s.createObject("Pumpkins", g);
    for (int k = 0; k < 6; ++k) {
        GameObject* p = props::sphere(s, patch, "Pumpkin" + std::to_string(k),
                                      m + Vec3{-29.5f + 0.6f * static_cast<float>(k % 2), 0.4f,
                                               6 + 1.5f * static_cast<float>(k)},
                                      0.45f, Color(0.95f, 0.5f, 0.1f, 1), Solid::Static);
        p->setTag("pumpkin");
        p->addComponent<GroundSnap>()->height = 0.4f;
    }
    // A farm truck on its rounds in the meadow, and one on the lane beside the first
    // straight that halts when a rider bumps into it.
    roundsVehicle(
        s, g, "FarmTruck",
        {m + Vec3{-20, 0, -25}, m + Vec3{-20, 0, 25}, m + Vec3{-38, 0, 25}, m + Vec3{-38, 0, -25}},
        Color(0.6f, 0.6f, 0.2f, 1));
    const float lane = -(race::kRoadWidth * 0.5f + 6);
    pathVehicle(s, g, "LaneTractor",
                {t.at(race::kStartArc + 95, lane), t.at(race::kStartArc + 30, lane)}, 0.04f);
    // An ice-cream van driving from the meadow to the finish, where it stays.
    GameObject* w = s.createObject("Waypoints", g);
    const float f = race::finishArc();
    const std::vector<Vec3> vanPath{m + Vec3{25, 0, 30}, t.at(race::kStartArc + 60, -11),
                                    t.at(f - 40, -12), t.at(f - 10, -12)};
    for (size_t i = 0; i < vanPath.size(); ++i) {
        pathPoint(s, w, "Stop" + std::to_string(i), vanPath[i]);
    }
    GameObject* van = snapped(s, g, "IceCreamVan", m + Vec3{25, 0, 25});
    van->setLayer(kActorLayer);
    truckModel(s, s.createObject("Model", van), Color(0.95f, 0.9f, 0.95f, 1), false);
    van->addComponent<WaypointRider>()->movementSpeed = 4;
    // A child at the roadside by the start.
    child(s, g, t.at(race::kStartArc + 18, -(race::kRoadWidth * 0.5f + 1.5f)),
          t.at(race::kStartArc + 14, -(race::kRoadWidth * 0.5f + 9)),
          t.at(race::kStartArc + 26, -(race::kRoadWidth * 0.5f + 11)));
}

}  // namespace fg::scenes
