#include "scenes/FarmToggles.h"

#include <algorithm>
#include <cmath>

#include "level/LampBeam.h"
#include "menu/DaylightSky.h"
#include "menu/GraphicsQuality.h"
#include "menu/LightSwitch.h"
#include "menu/RAINACTIVE.h"
#include "menu/changedriver.h"
#include "menu/changedriverSelected.h"
#include "menu/changetexture1.h"
#include "menu/controlchangers.h"
#include "menu/landscapetexture.h"
#include "menu/rainonoff.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/InstancedMeshRenderer.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/TextureFollower.h"
#include "platform/physics/Particles.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmGround.h"
#include "scenes/FarmLayouts.h"
#include "scenes/FarmParts.h"
#include "scenes/Props.h"
#include "scenes/UiStyle.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

GameObject* weather(Scene& s, GameObject* parent, const std::string& name, Color c, float speed) {
    GameObject* w = s.createObject(name, parent);
    w->transform().setLocalPosition({0, 14, 12});
    w->transform().setLocalRotation(Quat::euler(90, 0, 0));  // falling straight down
    auto* ps = w->addComponent<ParticleSystem>();
    ps->rateOverTime = 120;
    ps->startColor = c;
    ps->startSpeed = speed;
    ps->startLifetime = 2;
    ps->spreadAngle = 70;
    ps->startSizeMultiplier = 0.12f;
    return w;
}

std::shared_ptr<Texture2D> landscape(Color base, uint32_t seed) {
    // Made when first drawn: a headless farm never makes the three it does not show.
    return Texture2D::noise(64, 64, base, 0.1f, seed);
}

}  // namespace

void buildWeather(Scene& s, GameObject* cameraRig) {
    // Rain in long grey streaks, thick enough to see; snow in bright flakes drifting down.
    GameObject* rain = weather(s, cameraRig, "Rain", Color(0.78f, 0.84f, 0.95f, 0.75f), 14);
    auto* rainDrops = rain->getComponent<ParticleSystem>();
    rainDrops->streak = 0.05f;
    rainDrops->rateOverTime = 320;
    rainDrops->startSizeMultiplier = 0.11f;
    rainDrops->startLifetime = 1.6f;
    rainDrops->spreadAngle = 50;
    GameObject* snow = weather(s, cameraRig, "Snowfall", Color(1, 1, 1, 0.95f), 2);
    auto* flakes = snow->getComponent<ParticleSystem>();
    flakes->rateOverTime = 200;
    flakes->startSizeMultiplier = 0.2f;
    flakes->startLifetime = 8;
    flakes->spreadAngle = 80;
    s.createObject("RainCycle")->addComponent<rainonoff>()->rainobjectz = rain;
    s.createObject("SnowCycle")->addComponent<RAINACTIVE>()->RAINGO = snow;
}

void buildLandscapeSkins(Scene& s, GameObject* ground, const std::vector<GameObject*>& alsoGround,
                         GameObject* world) {
    // The ground takes the mode's landscape: meadow, town, sand or snow.
    auto meadow = landscape(Color(0.36f, 0.6f, 0.25f, 1), 11);
    auto* mr = ground->getComponent<MeshRenderer>();
    // Before any mode is chosen the farm is a meadow. Every piece of ground shares the one
    // material, so the skin reaches them all.
    auto groundMaterial = std::make_shared<Material>(Color::white(), meadow);
    // Earth, soil and gravel laid over the landscape where the farm's map says.
    groundMaterial->blend = farmGroundBlend(s.world());
    mr->setSharedMaterial(groundMaterial);
    for (GameObject* piece : alsoGround) {
        piece->getComponent<MeshRenderer>()->setSharedMaterial(mr->sharedMaterial());
    }
    auto* skin = ground->addComponent<changetexture1>();
    skin->textures = {meadow, landscape(Color(0.5f, 0.52f, 0.5f, 1), 12),
                      landscape(Color(0.85f, 0.72f, 0.45f, 1), 13),
                      landscape(Color(0.92f, 0.94f, 0.97f, 1), 14)};
    GameObject* city = s.createObject("CityScenery", world);
    for (int r = 0; r < farm::kRegionCount; ++r) {
        Vec3 o = farm::regionOrigin(r);
        for (int i = 0; i < 4; ++i) {
            float h = 8.0f + 4.0f * static_cast<float>((i + r) % 3);
            // Standing on the lowest corner of its plot, its footing sunk into the slope.
            const Vec3 at = o + Vec3{-110.0f + 30.0f * static_cast<float>(i), 0, 215};
            float base = farm::groundHeight(at.x, at.z);
            for (float dx : {-8.0f, 8.0f}) {
                for (float dz : {-8.0f, 8.0f}) {
                    base = std::min(base, farm::groundHeight(at.x + dx, at.z + dz));
                }
            }
            const float sunk = 2;
            props::box(s, city, "Block" + std::to_string(r) + "_" + std::to_string(i),
                       {at.x, base + (h - sunk) * 0.5f, at.z}, {16, h + sunk, 16},
                       Color(0.6f, 0.6f, 0.65f, 1), props::Solid::Static);
        }
    }
    city->setActive(false);
    skin->CITYENVOR = city;

    // The crop fields beside each road change colour with the level: wheat, corn, rape, hay.
    // Their crops stand in rows, one clump drawn many times over; the clumps wear the crop
    // of the field's skin, a little brighter than the ground between the rows.
    // Levels without a crop of their own show the stubble of a field already cut, not a
    // bare white sheet that reads as snow.
    auto fieldMaterial =
        std::make_shared<Material>(Color::white(), landscape(Color(0.66f, 0.58f, 0.36f, 1), 25));
    auto cropMaterial = std::make_shared<Material>(Color(1.35f, 1.35f, 1.15f, 1));
    auto clump = s.world().keep<Mesh>("crop clump", [] {
        // Stalks leaning out from the foot of the clump, each a thin blade to a point.
        MeshBuilder b;
        for (int i = 0; i < 5; ++i) {
            const float yaw = static_cast<float>(i) * 72.0f;
            const float lean = 8.0f + 6.0f * static_cast<float>(i % 3);
            const float tall = 0.75f + 0.12f * static_cast<float>((i * 5) % 4);
            b.push({}, Quat::euler(0, yaw, 0) * Quat::euler(lean, 0, 0));
            b.extrude({{-0.08f, 0}, {0.08f, 0}, {0, tall}}, 0.035f);
            b.pop();
        }
        return b.build("crop clump");
    });
    for (int r = 0; r < farm::kRegionCount; ++r) {
        const Vec3 centre = farm::regionOrigin(r) + Vec3{80, 0, 90};
        GameObject* f = buildGroundPatch(s, world, "Field" + std::to_string(r + 1), centre,
                                         {60, 90}, Color::white());
        f->getComponent<MeshRenderer>()->setSharedMaterial(fieldMaterial);
        GameObject* rows = s.createObject("Crops", f);
        auto* crops = rows->addComponent<InstancedMeshRenderer>();
        crops->mesh = clump;
        crops->material = cropMaterial;
        crops->drawDistance = 130;
        const Vec3 origin = f->transform().position();
        for (float x = -28; x <= 28; x += 1.8f) {
            for (float z = -43; z <= 43; z += 1.7f) {
                const float jitter = std::sin(x * 12.9898f + z * 78.233f) * 0.3f;
                const Vec3 at{centre.x + x, 0, centre.z + z + jitter};
                crops->instances.push_back(
                    Mat4::trs(farm::onGround(at) - origin, Quat::euler(0, jitter * 150, 0),
                              Vec3::one() * (0.9f + 0.25f * (jitter + 0.3f))));
            }
        }
        if (r == 0) {
            auto* follow = rows->addComponent<TextureFollower>();
            follow->source = f->getComponent<MeshRenderer>();
            follow->target = cropMaterial;
        }
        if (r == 0) {
            auto* ls = f->addComponent<landscapetexture>();
            ls->textures = {landscape(Color(0.85f, 0.75f, 0.3f, 1), 21),
                            landscape(Color(0.55f, 0.7f, 0.2f, 1), 22),
                            landscape(Color(0.95f, 0.85f, 0.15f, 1), 23),
                            landscape(Color(0.75f, 0.65f, 0.35f, 1), 24)};
        }
    }
}

void buildSettingsPanel(Scene& s, GameObject* canvas, Button* openButton, GameObject* tractor) {
    // Two headlamps for the night, switched against the daylight: cones down the road
    // ahead, tipped a little towards the ground.
    for (float x : {-0.7f, 0.7f}) {
        GameObject* lamp = s.createObject(x < 0 ? "HeadlampLeft" : "HeadlampRight", tractor);
        lamp->setTag("Spotlight");
        lamp->transform().setLocalPosition({x, 1.2f, 1.9f});
        lamp->transform().setLocalEulerAngles({12, 0, 0});
        auto* l = lamp->addComponent<Light>();
        l->type = LightType::Spot;
        l->color = Color(1, 0.95f, 0.8f, 1);
        l->intensity = 2.5f;
        l->range = 40;
        l->spotAngle = 50;
        l->setEnabled(false);
        // The beam in the night air: glowing cones, brightest at the lamp where they overlap,
        // fading as they widen.
        auto beamMesh = s.world().keep<Mesh>("headlamp beam", [] {
            MeshBuilder b;
            for (float length : {3.5f, 7.0f, 11.0f}) {
                b.cylinder({0, 0, 0.05f}, {0, 0, length}, 0.14f, length * 0.36f, 18, false);
            }
            return b.build("headlamp beam");
        });
        auto beamLook = s.world().keep<Material>("headlamp beam", [] {
            auto m = std::make_shared<Material>(Color(1, 0.93f, 0.72f, 0.07f));
            m->transparent = true;
            m->unlit = true;
            return m;
        });
        GameObject* beam = s.createObject("Beam", lamp);
        auto* mr = beam->addComponent<MeshRenderer>(beamMesh, beamLook);
        mr->castShadows = false;
        lamp->addComponent<LampBeam>()->beam = beam;
    }
    // At night the sky and the ambient light go dark with the daylight.
    auto* sky = s.createObject("Sky")->addComponent<DaylightSky>();
    sky->lighting = s.createObject("Lighting")->addComponent<RenderSettings>();
    for (GameObject* o : s.objects()) {
        if (o->name() == "Sun" && o->tag() == "dir") {
            sky->daylight = o->getComponent<Light>();
        }
        if (Camera* c = o->getComponent<Camera>(); c && o->tag() == "MainCamera") {
            sky->skies.push_back(c);
        }
    }
    // The driver in the cab: two figures taking turns, or the one the player picks.
    GameObject* cab = tractor->findChild("Body/Cab");
    GameObject* seat = tractor->findChild("Body/Cab/Driver");
    GameObject* male = driverFigure(s, seat, "DriverMale", Color(0.2f, 0.35f, 0.8f, 1));
    GameObject* female = driverFigure(s, seat, "DriverFemale", Color(0.85f, 0.3f, 0.5f, 1));
    auto* turns = cab->addComponent<changedriver>();
    turns->driver = {male, female};

    auto* opener = s.createObject("Settings")->addComponent<controlchangers>();
    openButton->addBinding(opener, "setingtex");
    GameObject* panel = ui::panel(canvas, "SettingsPanel", Color(0, 0, 0, 0.55f));
    ui::card(panel, "Card", ui::kCentre, {0, 20}, {760, 480});
    opener->settingPanel = panel;
    ui::title(panel, "Title", "SETTINGS", ui::kCentre, {0, 200}, {600, 80}, 56);
    auto* lights = panel->addComponent<LightSwitch>();
    ui::button(panel, "LightsButton", "Lights", ui::kCentre, {-200, 100}, {300, 80}, lights,
               "Switch");
    auto* choice = panel->addComponent<changedriverSelected>();
    ui::button(panel, "HornButton", "Horn", ui::kCentre, {200, 100}, {300, 80}, choice, "horn");
    GameObject* maleIcon = ui::button(panel, "MaleButton", "Driver: him", ui::kCentre, {-200, -10},
                                      {300, 80}, choice, "malechar")
                               ->gameObject();
    GameObject* femaleIcon = ui::button(panel, "FemaleButton", "Driver: her", ui::kCentre,
                                        {200, -10}, {300, 80}, choice, "femalechar")
                                 ->gameObject();
    GameObject* himTick =
        ui::label(maleIcon, "Chosen", "*", ui::kRight, {-20, 0}, {40, 60}, 40)->gameObject();
    GameObject* herTick =
        ui::label(femaleIcon, "Chosen", "*", ui::kRight, {-20, 0}, {40, 60}, 40)->gameObject();
    // No tick until the player has chosen; the figures take turns until then.
    himTick->setActive(false);
    herTick->setActive(false);
    choice->charselected = {male, female, herTick, himTick};
    choice->turns = turns;
    Button* close =
        ui::button(panel, "CloseButton", "Close", ui::kCentre, {200, -130}, {300, 80}, nullptr, "");
    // How much the drawing spends on looks, kept for the next game.
    auto* quality = panel->addComponent<GraphicsQuality>();
    Button* graphics =
        ui::button(panel, "GraphicsButton", "GRAPHICS LOW", ui::kCentre, {-200, -130}, {300, 80},
                   quality, "Toggle", {}, ui::style::kNeutral);
    quality->label = graphics->gameObject()->findChild("Text")->getComponent<Text>();
    close->gameObject()->addComponent<KeyShortcut>()->keys = {"pad:back"};
    Ref<GameObject> panelRef = panel;
    close->addListener([panelRef] {
        if (GameObject* p = panelRef.get()) {
            p->setActive(false);
        }
    });
}

}  // namespace fg::scenes
