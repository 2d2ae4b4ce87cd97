// The farm level scene "GP1": every level's objects at once. Level2Enable and GameManager
// switch on what the current level needs when the scene starts.

#include "scenes/FarmLevelScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/soundmanage.h"
#include "audio/soundsbtn.h"
#include "flow/demoscene.h"
#include "flow/introo.h"
#include "level/GameManager.h"
#include "level/Level2Enable.h"
#include "level/RegionScenery.h"
#include "level/failedreason.h"
#include "level/landmineactivittt.h"
#include "menu/LVLNUM.h"
#include "menu/levelselectedtext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmGround.h"
#include "scenes/FarmLayouts.h"
#include "scenes/FarmParts.h"
#include "scenes/FarmToggles.h"
#include "scenes/Icons.h"
#include "scenes/Props.h"
#include "scenes/RoadsideActors.h"
#include "scenes/Scenery.h"
#include "scenes/UiStyle.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

using props::Solid;

constexpr Color kYard{0.85f, 0.8f, 0.3f, 0.6f};
constexpr Color kPanel{0.08f, 0.12f, 0.08f, 0.85f};

// Layout names, shown on the intro panels.
constexpr const char* kLayoutTitles[farm::kLayoutCount] = {
    "Valley road: pick up the farm folk at the yard",
    "Side track: the workers wait at the yard",
    "Orchard lane: drive round the field to the yard",
    "Hill track: join the valley road to the yard",
    "Barn road: bring the tractor to the yard",
    "Pasture track: the yard is past the pasture",
    "River road: keep off the hay bales",
    "Meadow track: the family waits at the yard",
    "Mill road: round the crates to the yard",
    "Forest track: the yard is beyond the trees",
    "Harvest road: drive the harvester to the yard",
    "Silo track: pick the farm folk up at the yard",
    "Pond road: the yard is by the pond",
    "Last track: the whole village waits at the yard",
};

/// Points along the road at every `step` metres, each with the road's direction.
template <class F>
void alongRoad(const std::vector<Vec3>& road, float step, F&& visit) {
    float carried = step * 0.5f;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        Vec3 d = road[i + 1] - road[i];
        float len = d.length();
        Vec3 dir = d / len;
        for (float t = carried; t < len; t += step) {
            visit(road[i] + dir * t, dir);
            carried = t + step - len;
        }
    }
}

/// Distance on the ground from `p` to the nearest part of the road.
float distanceToRoad(const std::vector<Vec3>& road, Vec3 p) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        Vec3 a = road[i];
        Vec3 ab = road[i + 1] - a;
        ab.y = 0;
        Vec3 ap = p - a;
        ap.y = 0;
        float t = clampf(dot(ap, ab) / std::max(ab.sqrLength(), 1e-6f), 0, 1);
        best = std::min(best, (ap - ab * t).length());
    }
    return best;
}

/// The environment of one layout: its road, obstacles beside it, trees, props that blow
/// up with a wrecked vehicle, and the parking yard with its zone.
GameObject* buildEnvironment(Scene& s, GameObject* parent, int layout) {
    GameObject* env = s.createObject("Layout" + std::to_string(layout), parent);
    env->setActive(false);
    const auto road = farm::roadOf(layout);
    buildRoad(s, env, "Road", road, farm::kRoadWidth);
    // The bumps of the road: a kerb, a cattle grid and the crossing of a ditch.
    const auto bumps = farm::bumpsOf(layout);
    for (const farm::Bump& b : bumps) {
        buildBump(s, env, b);
    }

    // Waypoints along the road's middle, for guidance and for testing that every layout can
    // be driven.
    GameObject* wp = s.createObject("Waypoints", env);
    for (size_t i = 0; i < road.size(); ++i) {
        props::marker(s, wp, "Point" + std::to_string(i), farm::onGround(road[i]));
    }

    // Obstacles stand beside the road, never on it, and keep clear of the bends, where a
    // driver cuts the corner, and of the bumps' posts and ditches.
    auto clearOfBends = [&road, &bumps](Vec3 q) {
        for (size_t i = 1; i + 1 < road.size(); ++i) {
            Vec3 d = q - road[i];
            d.y = 0;
            if (d.length() < 14.0f) {
                return false;
            }
        }
        for (const farm::Bump& b : bumps) {
            Vec3 d = q - b.centre;
            d.y = 0;
            if (std::fabs(dot(d, b.along)) < 6.0f) {
                return false;
            }
        }
        return true;
    };
    int n = 0;
    alongRoad(road, 18.0f, [&](Vec3 p, Vec3 dir) {
        Vec3 side{dir.z, 0, -dir.x};  // right of the road
        float flip = (n % 2 == 0) ? 1.0f : -1.0f;
        const float off = farm::kRoadWidth * 0.5f + 3.5f;
        Vec3 q = p + side * (off * flip);
        if (clearOfBends(q) && distanceToRoad(road, q) > off - 0.5f) {
            if (n % 3 == 0) {
                GameObject* bale =
                    buildRoundBale(s, env, "HayBale" + std::to_string(n), farm::onGround(q, 0.75f),
                                   0.75f, 1.5f, n % 2 == 1, true);
                bale->transform().setLocalRotation(Quat::euler(
                    0, std::atan2(dir.x, dir.z) * kRad2Deg + 15.0f * static_cast<float>(n % 5), 0));
            } else if (n % 3 == 1) {
                buildCrate(s, env, "Crate" + std::to_string(n), farm::onGround(q, 0.6f), 1.2f,
                           true);
            } else {
                makeExplodingProp(s, env, "Barrel" + std::to_string(n), farm::onGround(q, 0.6f));
            }
        }
        Vec3 t = p + side * (-(off + 9) * flip);
        if (clearOfBends(t) && distanceToRoad(road, t) > off + 6) {
            buildTree(s, env, "Tree" + std::to_string(n), farm::onGround(t, -0.1f),
                      treeKindFor(n + layout), 0.85f + 0.1f * static_cast<float>(n % 4), n);
        }
        ++n;
    });

    // The parking yard: a painted square with the zone's trigger.
    Vec3 yard = farm::onGround(farm::parkingCentreOf(layout));
    props::box(s, env, "YardPaint", yard + Vec3{0, 0.06f, 0},
               {farm::kParkingSize.x, 0.04f, farm::kParkingSize.z}, kYard);
    makeParkingZone(s, env, yard);
    buildFarmActors(s, env, layout);
    return env;
}

GameObject* buildRegionScenery(Scene& s, GameObject* parent, int region) {
    GameObject* r = s.createObject("Region" + std::to_string(region + 1), parent);
    Vec3 o = farm::regionOrigin(region);
    // Fences on every side keep the region apart from its neighbours.
    auto fence = [&](const char* name, Vec3 a, Vec3 b) {
        buildFence(s, r, name, farm::onGround(o + a), farm::onGround(o + b), true, 4.0f);
    };
    fence("FenceWest", {-150, 0, -25}, {-150, 0, 245});
    fence("FenceEast", {150, 0, -25}, {150, 0, 245});
    fence("FenceNorth", {-150, 0, 245}, {150, 0, 245});
    fence("FenceSouth", {-150, 0, -25}, {150, 0, -25});
    // The farmstead by the yard: a barn with a silo beside it, a stack of square bales, a
    // paddock with its gate north-east of the yard and a row of trees behind it all. All of
    // it stands clear of both layouts' roads, of the folk who walk to the yard and of the
    // actors' paths.
    const Vec3 yard = farm::parkingCentreOf(region * 2 + 1);
    GameObject* stead = s.createObject("Farmstead", r);
    buildBarn(s, stead, "Barn", farm::onGround(yard + Vec3{-16, 0, 8}), {10, 6, 8},
              Color(0.72f, 0.16f, 0.12f, 1));
    buildSilo(s, stead, "Silo", farm::onGround(yard + Vec3{-27, 0, 6}), 2.2f, 11.0f);
    for (int i = 0; i < 6; ++i) {
        const Vec3 at{-19.0f + 1.25f * static_cast<float>(i % 3),
                      0.3f + 0.6f * static_cast<float>(i / 3),
                      -0.5f + 0.1f * static_cast<float>(i % 2)};
        buildSquareBale(s, stead, "Bale" + std::to_string(i), farm::onGround(yard + at, at.y),
                        {1.2f, 0.58f, 0.9f}, true);
    }
    const Vec3 p0 = yard + Vec3{6, 0, 12};
    const Vec3 p1 = yard + Vec3{18, 0, 24};
    GameObject* paddock = s.createObject("Paddock", stead);
    auto rail = [&](const char* name, Vec3 a, Vec3 b) {
        buildFence(s, paddock, name, farm::onGround(a), farm::onGround(b), true, 3.0f);
    };
    rail("West", p0, {p0.x, 0, p1.z});
    rail("North", {p0.x, 0, p1.z}, p1);
    rail("East", p1, {p1.x, 0, p0.z});
    rail("SouthEast", {p1.x, 0, p0.z}, {p0.x + 8, 0, p0.z});
    rail("SouthWest", {p0.x + 4.2f, 0, p0.z}, p0);
    buildGate(s, paddock, "Gate", farm::onGround({p0.x + 6.1f, 0, p0.z}), 0, 3.6f, 35);
    for (int i = 0; i < 2; ++i) {
        buildRoundBale(
            s, paddock, "Bale" + std::to_string(i),
            farm::onGround(yard + Vec3{10.0f + 4.0f * static_cast<float>(i), 0, 19}, 0.7f), 0.7f,
            1.3f, i == 1, true);
    }
    for (int i = 0; i < 9; ++i) {
        const float x = -40.0f + 10.0f * static_cast<float>(i);
        buildTree(
            s, stead, "Tree" + std::to_string(i),
            farm::onGround(yard + Vec3{x, 0, 45.0f + 3.0f * static_cast<float>(i % 2)}, -0.1f),
            treeKindFor(i + region), 1.0f + 0.12f * static_cast<float>((i + region) % 3), i);
    }
    return r;
}

struct Hud {
    GameObject* canvas = nullptr;
    GameObject* timerPanel = nullptr;
    Text* timer = nullptr;
    GameObject* controls = nullptr;
    GameObject* pause = nullptr;
    GameObject* completeBg = nullptr;
    GameObject* failedBg = nullptr;
    GameObject* completePanel = nullptr;
    GameObject* failedPanel = nullptr;
    GameObject* completeCaption = nullptr;
    GameObject* failedCaption = nullptr;
    GameObject* introBG = nullptr;
    GameObject* texttt = nullptr;
    GameObject* soundControls = nullptr;
    GameObject* phoneCall = nullptr;
    GameObject* healthBar = nullptr;
    Button* settingsButton = nullptr;
    DrivingControls driving;
};

GameObject* hiddenPanel(GameObject* canvas, const std::string& name, Color c) {
    GameObject* p = ui::panel(canvas, name, c);
    p->setActive(false);
    return p;
}

Hud buildHud(Scene& s, GameManager* gm) {
    Hud h;
    h.canvas = ui::canvas(s, "Canvas");

    // The level shows its top-centre banner, and a run started on this scene the top-right
    // one: the buttons gather in the top-left corner, the timer sits below the banners.
    h.timerPanel = ui::rect(h.canvas, "TimerPanel", ui::kTop, {0, -90}, {220, 60});
    auto* timerBack = h.timerPanel->addComponent<Image>();
    timerBack->color = kPanel;
    ui::roundOff(timerBack, 16, true);
    h.timer = ui::label(h.timerPanel, "Timer", "", ui::kCentre, {0, 0}, {200, 56}, 40);
    h.timerPanel->setActive(false);

    GameObject* bar = ui::rect(h.canvas, "HealthBar", ui::kTopLeft, {20, -115}, {300, 28});
    bar->addComponent<Image>()->color = Color(0.2f, 0.05f, 0.05f, 0.8f);
    h.healthBar = ui::rect(bar, "Fill", ui::kLeft, {0, 0}, {300, 28});
    h.healthBar->getComponent<RectTransform>()->pivot = {0, 0.5f};
    h.healthBar->addComponent<Image>()->color = Color(0.2f, 0.85f, 0.2f, 1);
    ui::label(bar, "Label", "HEALTH", ui::kCentre, {0, 0}, {300, 28}, 20);

    h.controls = ui::panel(h.canvas, "Controls", Color::clear());
    h.driving = buildDrivingControls(s, h.controls);
    // The pad's Start pauses and resumes.
    ui::button(h.canvas, "PauseButton", "II", ui::kTopLeft, {20, -20}, {80, 80}, gm, "Pause")
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:start"};
    // The settings panel's opener, wired with the panel; below the level's own panels so a
    // pause covers it like the other buttons.
    h.settingsButton =
        ui::iconButton(h.canvas, "SettingsButton", icon(Icon::Settings), ui::kTopLeft, {110, -20},
                       {80, 80}, nullptr, "", {}, ui::style::kNeutral);
    // The pad's back button opens it (and closes it, see the panel), as games keep their
    // options there.
    h.settingsButton->gameObject()->addComponent<KeyShortcut>()->keys = {"pad:back"};

    // Sound buttons of the level screen, shown once the phone call is over.
    h.soundControls = ui::rect(h.canvas, "SoundControls", ui::kTopLeft, {200, -20}, {80, 80});
    auto* sb = h.soundControls->addComponent<soundsbtn>();
    Button* on = ui::iconButton(h.soundControls, "SoundOn", icon(Icon::SoundOn), ui::kCentre,
                                {0, 0}, {80, 80}, sb, "soundon");
    Button* off = ui::iconButton(h.soundControls, "SoundOff", icon(Icon::SoundOff), ui::kCentre,
                                 {0, 0}, {80, 80}, sb, "soudoff", {}, ui::style::kNeutral);
    sb->so = on->gameObject();
    sb->sof = off->gameObject();
    h.soundControls->setActive(false);

    // Intro panels, one per layout, each going away after 3 s.
    h.introBG = ui::panel(h.canvas, "IntroPanels", Color::clear());
    for (int l = 1; l <= farm::kLayoutCount; ++l) {
        GameObject* p =
            ui::rect(h.introBG, "Intro" + std::to_string(l), ui::kCentre, {0, 110}, {900, 90});
        auto* back = p->addComponent<Image>();
        back->color = kPanel;
        ui::roundOff(back, 20, true);
        ui::label(p, "Text", kLayoutTitles[l - 1], ui::kCentre, {0, 0}, {880, 80}, 30);
        p->addComponent<introo>();
        p->setActive(false);
    }
    // The phone call's view sits under the level's captions and panels.
    h.phoneCall = hiddenPanel(h.canvas, "PhoneCall", Color(0.05f, 0.05f, 0.1f, 0.9f));
    h.texttt = ui::label(h.canvas, "HintText", "Stop in the yellow yard", ui::kBottom, {0, 180},
                         {700, 50}, 30, Color(1, 0.95f, 0.4f, 1))
                   ->gameObject();
    h.texttt->setActive(false);

    h.completeCaption = hiddenPanel(h.canvas, "CompleteCaption", Color::clear());
    ui::title(h.completeCaption, "Text", "LEVEL COMPLETE", ui::kCentre, {0, 0}, {900, 120}, 80,
              Color(1, 0.9f, 0.2f, 1));
    h.failedCaption = hiddenPanel(h.canvas, "FailedCaption", Color::clear());
    ui::title(h.failedCaption, "Text", "LEVEL FAILED", ui::kCentre, {0, 0}, {900, 120}, 80,
              Color(1, 0.3f, 0.2f, 1));

    h.pause = hiddenPanel(h.canvas, "PausePanel", ui::style::kBackdrop);
    ui::card(h.pause, "Card", ui::kCentre, {0, -10}, {460, 560});
    ui::title(h.pause, "Title", "PAUSED", ui::kCentre, {0, 180}, {600, 90}, 64);
    ui::button(h.pause, "ResumeButton", "Resume", ui::kCentre, {0, 40}, {320, 90}, gm, "Resume")
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:start"};
    ui::button(h.pause, "RestartButton", "Restart", ui::kCentre, {0, -70}, {320, 90}, gm,
               "Restart");
    ui::button(h.pause, "MenuButton", "Menu", ui::kCentre, {0, -180}, {320, 90}, gm, "MainMenu");

    h.completeBg = hiddenPanel(h.canvas, "CompleteBackground", Color(0.05f, 0.2f, 0.05f, 0.7f));
    h.completePanel = hiddenPanel(h.canvas, "CompletePanel", Color::clear());
    ui::card(h.completePanel, "Card", ui::kCentre, {0, -20}, {560, 580});
    ui::title(h.completePanel, "Title", "Well done!", ui::kCentre, {0, 190}, {700, 90}, 64);
    ui::label(h.completePanel, "Reward", "+100 cash  +1 life", ui::kCentre, {0, 100}, {700, 60}, 36,
              Color(1, 0.9f, 0.3f, 1));
    ui::button(h.completePanel, "NextButton", "Next", ui::kCentre, {0, -20}, {320, 90}, gm, "Next");
    ui::button(h.completePanel, "RestartButton", "Restart", ui::kCentre, {0, -130}, {320, 90}, gm,
               "Restart");
    ui::button(h.completePanel, "MenuButton", "Menu", ui::kCentre, {0, -240}, {320, 90}, gm,
               "MainMenu");

    h.failedBg = hiddenPanel(h.canvas, "FailedBackground", Color(0.25f, 0.04f, 0.04f, 0.7f));
    h.failedPanel = hiddenPanel(h.canvas, "FailedPanel", Color::clear());
    ui::card(h.failedPanel, "Card", ui::kCentre, {0, -10}, {640, 580});
    ui::title(h.failedPanel, "Title", "Level failed", ui::kCentre, {0, 200}, {700, 90}, 64);
    GameObject* reason = ui::label(h.failedPanel, "Reason", "", ui::kCentre, {0, 120}, {900, 60},
                                   36, Color(1, 0.8f, 0.7f, 1))
                             ->gameObject();
    reason->addComponent<failedreason>()->lvls = reason->getComponent<Text>();
    ui::button(h.failedPanel, "RestartButton", "Restart", ui::kCentre, {0, 0}, {320, 90}, gm,
               "Restart");
    ui::button(h.failedPanel, "SkipButton", "Skip level (video)", ui::kCentre, {0, -110}, {360, 90},
               gm, "SKIP", {}, Color(0.6f, 0.4f, 0.1f, 1));
    ui::button(h.failedPanel, "MenuButton", "Menu", ui::kCentre, {0, -220}, {320, 90}, gm,
               "MainMenu");
    return h;
}

/// The level's number where the player looks for it: under the health bar while driving,
/// and on the complete panel.
void addLevelLabels(Hud& h) {
    Text* hud = ui::label(h.canvas, "LevelNumber", "", ui::kTopLeft, {24, -148}, {220, 40}, 28,
                          Color(1, 0.95f, 0.6f, 1));
    hud->alignment = TextAlignment::MiddleLeft;
    hud->shadowColor = ui::style::kTextShadow;
    hud->gameObject()->addComponent<LVLNUM>()->label = hud;
    Text* done = ui::label(h.completePanel, "LevelNumber", "", ui::kCentre, {0, 48}, {500, 40}, 32,
                           Color::white());
    done->gameObject()->addComponent<levelselectedtext>()->label = done;
}

/// The phone call at the start of odd levels: it hides the driving interface while it
/// plays; the sound controls come once it is over.
void buildCutScene(Scene& s, Hud& h) {
    GameObject* cut = s.createObject("CutScene");
    auto* d = cut->addComponent<demoscene>();
    GameObject* view = h.phoneCall;
    ui::label(view, "Text", "The farm calls...", ui::kCentre, {0, 200}, {800, 80}, 48);
    ui::button(view, "SkipButton", "Skip", ui::kBottomRight, {-140, 80}, {200, 80}, d, "skip");
    GameObject* after = ui::label(h.canvas, "GoText", "GO!", ui::kCentre, {0, -10}, {300, 120}, 96,
                                  Color(1, 0.95f, 0.3f, 1))
                            ->gameObject();
    after->addComponent<introo>();
    after->setActive(false);
    GameObject* ring = ui::label(view, "Ringing", "RING RING", ui::kCentre, {0, 40}, {600, 90}, 64,
                                 Color(1, 0.4f, 0.3f, 1))
                           ->gameObject();
    ring->setActive(false);
    GameObject* answered =
        ui::label(view, "Answered", "\"Please bring the workers from the yard!\"", ui::kCentre,
                  {0, -80}, {1000, 70}, 34)
            ->gameObject();
    answered->setActive(false);
    d->onstartfalse = {h.controls, h.timerPanel, h.healthBar->parent(), view, after,
                       ring,       answered};
    auto* sm = s.createObject("SoundManager")->addComponent<soundmanage>();
    sm->soundon = h.soundControls;
    sm->demoact = cut;
}

}  // namespace

void buildFarmLevel(Scene& s) {
    // Light and ground.
    GameObject* sun = s.createObject("Sun");
    sun->setTag("dir");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles({50, -30, 0});
    FarmGround ground = buildFarmGround(s);

    GameObject* world = s.createObject("World");
    auto* regions = world->addComponent<RegionScenery>();
    for (int r = 0; r < farm::kRegionCount; ++r) {
        regions->regions.push_back(buildRegionScenery(s, world, r));
    }

    auto* gm = s.createObject("GameManager")->addComponent<GameManager>();
    auto* setup = s.createObject("LevelSetup")->addComponent<Level2Enable>();

    GameObject* envs = s.createObject("Environments");
    for (int l = 1; l <= farm::kLayoutCount; ++l) {
        gm->Levels.push_back(buildEnvironment(s, envs, l));
    }

    // Start markers: child n - 1 for level n, on its layout's start line, hidden.
    GameObject* starts = s.createObject("LevelStart");
    for (int n = 1; n <= farm::kLevelMarkers; ++n) {
        int layout = levelLayout(n);
        GameObject* m =
            props::marker(s, starts, "Start" + std::to_string(n),
                          farm::onGround(farm::startOf(layout), 0.2f), farm::startYawOf(layout));
        props::box(s, m, "Arrow", {0, -0.15f, 2.5f}, {1.2f, 0.06f, 2.5f}, Color(1, 1, 1, 0.7f));
        m->setActive(false);
    }

    // End markers: a tall flag over each layout's yard.
    GameObject* ends = s.createObject("LevelEnd");
    for (int l = 1; l <= farm::kLayoutCount; ++l) {
        GameObject* e = props::marker(s, ends, "End" + std::to_string(l),
                                      farm::onGround(farm::parkingCentreOf(l)));
        props::cylinder(s, e, "Pole", {farm::kParkingSize.x * 0.5f + 0.5f, 3, 0}, 0.1f, 6,
                        Color(0.9f, 0.9f, 0.9f, 1));
        props::box(s, e, "Flag", {farm::kParkingSize.x * 0.5f + 1.3f, 5.4f, 0}, {1.5f, 1, 0.05f},
                   Color(0.95f, 0.2f, 0.1f, 1));
        e->setActive(false);
    }

    Hud hud = buildHud(s, gm);
    addLevelLabels(hud);
    Rigs rigs = buildRigs(s, hud.driving, hud.healthBar);
    // The actors by the roads feel the vehicles through touch zones of their own.
    addActorBumpers(s, rigs.tractor, {2.0f, 1.1f, 3.6f});
    addActorBumpers(s, rigs.harvester, {2.6f, 1.6f, 4.4f});
    FarmCivilians civilians = buildCivilians(s, rigs);
    (void)civilians;

    GameObject* mines = s.createObject("Landmines");
    for (int r = 0; r < farm::kRegionCount; ++r) {
        Vec3 o = farm::onGround(farm::regionOrigin(r) + Vec3{-30, 0, 60}, 0.1f);
        props::cylinder(s, mines, "Mine" + std::to_string(r), o, 0.4f, 0.15f,
                        Color(0.25f, 0.25f, 0.2f, 1));
    }
    mines->setActive(false);
    s.createObject("LandmineSwitch")->addComponent<landmineactivittt>()->landminn = mines;

    // Wiring of the set-up and the session.
    setup->LevelStart = starts;
    setup->LevelEnd = ends;
    setup->Player = {rigs.tractorRig, rigs.harvesterRig};
    setup->Tractors = {rigs.tractor};
    setup->harvesters = rigs.harvester;
    setup->TractorParts = rigs.attachments;
    setup->texttt = hud.texttt;
    setup->introBG = hud.introBG;
    setup->minimapz = {rigs.tractorMap, rigs.harvesterMap};

    gm->rcc = rigs.tractorRig;  // the rig carries the body at its origin
    gm->LevelStart = starts;
    gm->MapCam = rigs.mapCams;
    gm->_timer = hud.timer;
    gm->panels = {hud.pause, hud.completeBg, hud.failedBg, hud.controls};
    gm->completePanel = hud.completePanel;
    gm->failedPanel = hud.failedPanel;
    gm->completePaneltext = hud.completeCaption;
    gm->failedPaneltext = hud.failedCaption;

    buildCutScene(s, hud);
    buildWeather(s, s.engine().find("TractorRig/TractorCamera", true));
    buildLandscapeSkins(s, ground.ground, ground.pieces, world);
    buildSettingsPanel(s, hud.canvas, hud.settingsButton, rigs.tractor);
}

}  // namespace fg::scenes
