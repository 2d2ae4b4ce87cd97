/*
 * Builds people from simple solids and makes the clips that move them. farmFolk and farmer choose
 * a look, and buildPerson turns it into a body, two arms and two jointed legs that share one list
 * of materials. The clips reach the limbs through limbsOf, by the child names buildPerson gives
 * them, so the two must stay in step. Shapes are modelled at a height of 1.75 m; other heights
 * come from scaling the whole figure.
 */
#include "scenes/People.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

// Material slots of the figures.
enum : int { kShirt, kTrousers, kSkin, kHair, kShoes };

// Joints of a figure 1.75 m tall, from its feet.
constexpr float kHipY = 0.9f;
constexpr float kHipX = 0.1f;
constexpr float kThigh = 0.42f;
constexpr float kShoulderY = 1.43f;
// Half the 0.46 m width of the shoulder box in bodyMesh, so the arms hinge at its side faces;
// change the two together.
constexpr float kShoulderX = 0.23f;

constexpr Color kShoeColour{0.15f, 0.11f, 0.08f, 1};
constexpr Color kStraw{0.9f, 0.78f, 0.42f, 1};

// The parts that never swing, in one mesh measured up from the feet. Only the two flags change its
// shape; colours come from the slots, so figures of different colours can share it.
std::shared_ptr<Mesh> bodyMesh(bool hat, bool longHair) {
    MeshBuilder b;
    b.slot(kTrousers).bevelBox({0, 0.96f, 0}, {0.34f, 0.2f, 0.2f}, 0.05f);
    b.slot(kShirt).bevelBox({0, 1.2f, 0}, {0.38f, 0.42f, 0.21f}, 0.06f);
    b.slot(kShirt).bevelBox({0, 1.38f, 0}, {0.46f, 0.14f, 0.22f}, 0.06f);
    b.slot(kSkin).cylinder({0, 1.44f, 0}, {0, 1.53f, 0}, 0.045f, 0.045f, 8);
    b.slot(kSkin).sphere({0, 1.62f, 0.0f}, {0.1f, 0.12f, 0.11f}, 12, 8);
    b.slot(kSkin).box({0, 1.6f, 0.11f}, {0.03f, 0.04f, 0.04f});
    for (float side : {-1.0f, 1.0f}) {
        // The eyes borrow the dark shoe slot, which saves a sixth material; a new shoe colour
        // changes them too.
        b.slot(kShoes).box({side * 0.04f, 1.645f, 0.098f}, {0.022f, 0.022f, 0.012f});
    }
    if (hat) {
        // The hat is drawn in the hair slot and replaces the dome of hair, so the look's hair
        // colour is the colour of the hat.
        b.slot(kHair).cylinder({0, 1.7f, 0}, {0, 1.715f, 0}, 0.21f, 0.2f, 16);
        b.slot(kHair).cylinder({0, 1.715f, 0}, {0, 1.81f, 0}, 0.11f, 0.1f, 14);
    } else {
        std::vector<Vec2> dome;
        for (int i = 0; i <= 5; ++i) {
            // The angle goes from 0 to 90 degrees in five steps: the ring shrinks from radius
            // 0.112 at y 1.655 to nothing at y 1.76, which closes the crown.
            const float a = static_cast<float>(i) / 5 * 0.5f * kPi;
            dome.push_back({0.112f * std::cos(a), 1.655f + 0.105f * std::sin(a)});
        }
        b.push({0, 0, -0.008f});
        b.slot(kHair).lathe(dome, 14);
        b.pop();
    }
    if (longHair) {
        b.slot(kHair).bevelBox({0, 1.52f, -0.085f}, {0.2f, 0.28f, 0.06f}, 0.02f);
    }
    return b.build("figure body");
}

// The origin is the shoulder joint and the arm hangs down -y, so rotating the object swings it
// from the shoulder. The shape is the same left and right, and one mesh serves both arms.
std::shared_ptr<Mesh> armMesh() {
    MeshBuilder b;
    b.slot(kShirt).sphere({}, {0.06f, 0.06f, 0.06f}, 8, 6);
    b.slot(kShirt).cylinder({}, {0, -0.28f, 0}, 0.055f, 0.05f, 8);
    b.slot(kSkin).cylinder({0, -0.28f, 0}, {0, -0.52f, 0}, 0.044f, 0.038f, 8);
    b.slot(kSkin).sphere({0, -0.57f, 0.005f}, {0.035f, 0.055f, 0.03f}, 8, 6);
    return b.build("figure arm");
}

std::shared_ptr<Mesh> thighMesh() {
    MeshBuilder b;
    // Starts 4 cm above the hip joint, inside the trousers of the body, so that no gap opens when
    // the leg swings. It ends at kThigh, where buildPerson hinges the shin.
    b.slot(kTrousers).cylinder({0, 0.04f, 0}, {0, -kThigh, 0}, 0.078f, 0.062f, 8);
    return b.build("figure thigh");
}

std::shared_ptr<Mesh> shinMesh() {
    MeshBuilder b;
    b.slot(kTrousers).cylinder({}, {0, -0.38f, 0}, 0.06f, 0.05f, 8);
    b.slot(kShoes).bevelBox({0, -0.41f, 0.04f}, {0.1f, 0.07f, 0.24f}, 0.02f);
    return b.build("figure shin");
}

// The moving joints of one figure, copied into each clip's function so that a clip needs no search
// by name while it plays.
struct Limbs {
    Ref<GameObject> armL, armR, legL, legR, shinL, shinR;
};

// A null figure gives limbs that refer to nothing, and turn then skips them. The shins are looked
// up by path because they are children of the legs.
Limbs limbsOf(GameObject* figure) {
    Limbs l;
    if (!figure) {
        return l;
    }
    l.armL = figure->findChild("ArmL");
    l.armR = figure->findChild("ArmR");
    l.legL = figure->findChild("LegL");
    l.legR = figure->findChild("LegR");
    l.shinL = figure->findChild("LegL/Shin");
    l.shinR = figure->findChild("LegR/Shin");
    return l;
}

// Replaces the joint's local rotation instead of adding to it, so a pose depends only on the
// clip's time. A limb that no longer resolves to an object is left out.
void turn(const Ref<GameObject>& o, Quat q) {
    if (GameObject* g = o.get()) {
        g->transform().setLocalRotation(q);
    }
}

GameObject* part(Scene& s, GameObject* parent, const char* name, Vec3 at,
                 std::shared_ptr<Mesh> mesh, const std::vector<std::shared_ptr<Material>>& mats) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    // The renderer starts without a material because the whole list follows; its order must be
    // that of the slot enum.
    o->addComponent<MeshRenderer>(std::move(mesh), nullptr)->setSharedMaterials(mats);
    return o;
}

}  // namespace

PersonLook farmFolk(int n) {
    static const Color shirts[] = {{0.2f, 0.35f, 0.8f, 1},  {0.85f, 0.3f, 0.5f, 1},
                                   {0.8f, 0.2f, 0.15f, 1},  {0.25f, 0.6f, 0.3f, 1},
                                   {0.95f, 0.75f, 0.2f, 1}, {0.55f, 0.35f, 0.7f, 1},
                                   {0.9f, 0.9f, 0.88f, 1},  {0.3f, 0.55f, 0.75f, 1}};
    static const Color trousers[] = {{0.22f, 0.25f, 0.4f, 1},
                                     {0.35f, 0.25f, 0.15f, 1},
                                     {0.2f, 0.2f, 0.22f, 1},
                                     {0.45f, 0.4f, 0.3f, 1}};
    static const Color skins[] = {{0.96f, 0.8f, 0.66f, 1},
                                  {0.85f, 0.64f, 0.48f, 1},
                                  {0.62f, 0.44f, 0.3f, 1},
                                  {0.42f, 0.3f, 0.2f, 1}};
    static const Color hairs[] = {{0.25f, 0.16f, 0.08f, 1},
                                  {0.08f, 0.07f, 0.06f, 1},
                                  {0.75f, 0.6f, 0.3f, 1},
                                  {0.5f, 0.3f, 0.15f, 1},
                                  {0.7f, 0.7f, 0.7f, 1}};
    // The sign is dropped, so -3 gives the same look as 3.
    const unsigned k = static_cast<unsigned>(n < 0 ? -n : n);
    PersonLook p;
    p.shirt = shirts[k % 8];
    p.trousers = trousers[(k / 2) % 4];
    // Different multipliers keep the colours from changing in step. For n = 3: shirt 3, trousers
    // 1, skin 10 % 4 = 2, hair 23 % 5 = 3, a hat, and a height of 1.74 m.
    p.skin = skins[(k * 3 + 1) % 4];
    p.hair = hairs[(k * 7 + 2) % 5];
    p.hat = k % 5 == 3;
    // Odd numbers get long hair unless they wear a hat; 3 has the hat, so it has none.
    p.longHair = k % 2 == 1 && !p.hat;
    p.height = 1.62f + 0.04f * static_cast<float>(k % 5);
    if (p.hat) {
        p.hair = kStraw;
    }
    return p;
}

PersonLook farmer(bool male, Color shirt) {
    // Looks 0 and 1 both come without a hat, so the hair keeps its natural colour and only shirt,
    // hair length and height need replacing.
    PersonLook p = farmFolk(male ? 0 : 1);
    p.shirt = shirt;
    p.longHair = !male;
    p.height = male ? 1.78f : 1.68f;
    return p;
}

GameObject* buildPerson(Scene& s, GameObject* parent, const std::string& name,
                        const PersonLook& look) {
    World& w = s.world();
    const std::vector<std::shared_ptr<Material>> mats{
        props::colour(look.shirt), props::colour(look.trousers), props::colour(look.skin),
        props::colour(look.hair), props::colour(kShoeColour)};
    // The key names both flags that bodyMesh takes, so each of the four shapes has its own entry.
    // A new shape option must be added here as well, or different bodies would share a key.
    const std::string bodyKey =
        std::string("figure body") + (look.hat ? " hat" : "") + (look.longHair ? " long" : "");
    auto body = w.keep<Mesh>(bodyKey, [&] { return bodyMesh(look.hat, look.longHair); });
    auto arm = w.keep<Mesh>("figure arm", [] { return armMesh(); });
    auto thigh = w.keep<Mesh>("figure thigh", [] { return thighMesh(); });
    auto shin = w.keep<Mesh>("figure shin", [] { return shinMesh(); });

    GameObject* f = s.createObject(name, parent);
    f->transform().setLocalScale(Vec3::one() * (look.height / 1.75f));
    part(s, f, "Body", {}, body, mats);
    part(s, f, "ArmL", {-kShoulderX, kShoulderY, 0}, arm, mats);
    part(s, f, "ArmR", {kShoulderX, kShoulderY, 0}, arm, mats);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* leg =
            part(s, f, side < 0 ? "LegL" : "LegR", {side * kHipX, kHipY, 0}, thigh, mats);
        // The shin hangs from the leg, not from the figure, so it follows the thigh and its own
        // rotation is only the bend of the knee.
        part(s, leg, "Shin", {0, -kThigh, 0}, shin, mats);
    }
    return f;
}

GameObject* buildSeatedPerson(Scene& s, GameObject* parent, const std::string& name,
                              const PersonLook& look) {
    GameObject* f = buildPerson(s, parent, name, look);
    // The offset is in the parent's units, outside the figure's own scale, so the hip height is
    // scaled by hand: 1.68 m gives k = 0.96 and a drop of 0.864 m.
    const float k = look.height / 1.75f;
    // The hips on the seat: the figure hangs from its hip joints.
    f->transform().setLocalPosition({0, -kHipY * k, 0});
    const Limbs l = limbsOf(f);
    // Thighs almost level, knees slightly apart. The shin's 80 degrees add to the thigh's -85,
    // which leaves the lower leg 5 degrees from upright.
    turn(l.legL, Quat::euler(-85, 0, -3));
    turn(l.legR, Quat::euler(-85, 0, 3));
    turn(l.shinL, Quat::euler(80, 0, 0));
    turn(l.shinR, Quat::euler(80, 0, 0));
    turn(l.armL, Quat::euler(-55, 0, 8));
    turn(l.armR, Quat::euler(-55, 0, -8));
    return f;
}

AnimationClip walkClip(std::string name, GameObject* figure, float period, float swing) {
    // A period of zero or less becomes one second, since the phase is divided by it.
    const float p = period > 0 ? period : 1;
    const Limbs l = limbsOf(figure);
    return {std::move(name), p, true,
            [l, p, swing](Transform& t, const AnimationPose& rest, float time) {
                const float phase = 2 * kPi * time / p;
                const float sw = std::sin(phase);
                // A leg swinging forward turns about x the negative way.
                turn(l.legL, Quat::euler(-swing * sw, 0, 0));
                // The right leg mirrors the left, half a stride apart. With a swing of 28 the legs
                // reach 28 degrees, the knees bend up to 39.2 and the arms reach 22.4.
                turn(l.legR, Quat::euler(swing * sw, 0, 0));
                // The knee bends while its foot comes through, straight when it lands.
                const float bendL = std::max(0.0f, std::cos(phase)) * swing * 1.4f;
                const float bendR = std::max(0.0f, -std::cos(phase)) * swing * 1.4f;
                turn(l.shinL, Quat::euler(bendL, 0, 0));
                turn(l.shinR, Quat::euler(bendR, 0, 0));
                // Each arm goes against the leg on its own side; the 4 degrees about z hold it
                // clear of the body.
                turn(l.armL, Quat::euler(swing * 0.8f * sw, 0, -4));
                turn(l.armR, Quat::euler(-swing * 0.8f * sw, 0, 4));
                // The absolute cosine peaks twice a period: 1.75 cm up as the legs pass each
                // other, 1.75 cm down when they are furthest apart. Starting from the rest
                // position keeps the bob from adding up.
                t.setLocalPosition(rest.position +
                                   Vec3::up() * (0.035f * (std::fabs(std::cos(phase)) - 0.5f)));
                t.setLocalRotation(rest.rotation);
            }};
}

AnimationClip standClip(std::string name, GameObject* figure) {
    const Limbs l = limbsOf(figure);
    return {std::move(name), 3.2f, true, [l](Transform& t, const AnimationPose& rest, float time) {
                // The sine has the same 3.2 seconds as the clip, so the end of a breath meets the
                // start of the next.
                const float breath = std::sin(2 * kPi * time / 3.2f);
                // Clears whatever leg pose another clip left behind, such as a bent knee from
                // walkClip.
                for (const auto* leg : {&l.legL, &l.legR, &l.shinL, &l.shinR}) {
                    turn(*leg, Quat::identity());
                }
                turn(l.armL, Quat::euler(2 * breath, 0, -5));
                turn(l.armR, Quat::euler(2 * breath, 0, 5));
                t.setLocalPosition(rest.position + Vec3::up() * (0.004f * breath));
                t.setLocalRotation(rest.rotation);
            }};
}

AnimationClip waveClip(std::string name, GameObject* figure, float period) {
    const float p = period > 0 ? period : 1;
    const Limbs l = limbsOf(figure);
    return {std::move(name), p, true, [l, p](Transform& t, const AnimationPose& rest, float time) {
                const float sw = std::sin(2 * kPi * time / p);
                for (const auto* leg : {&l.legL, &l.legR, &l.shinL, &l.shinR}) {
                    turn(*leg, Quat::identity());
                }
                // The right arm up over the head, waving from side to side.
                turn(l.armR, Quat::euler(0, 0, 150 + 22 * sw));
                // The hanging arm and both legs are set as well, so the wave looks the same
                // whichever clip played before it.
                turn(l.armL, Quat::euler(0, 0, -5));
                t.setLocalPosition(rest.position);
                t.setLocalRotation(rest.rotation);
            }};
}

}  // namespace fg::scenes
