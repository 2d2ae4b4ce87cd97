/*
 * Builds the first screen from UI widgets, or skips it when the options name a scene to jump to.
 * Both paths begin by making the process-wide objects. On the normal path one canvas carries two
 * panels, the splash and the privacy notice; each is built, switched off and then stored in a
 * field of one shared splashscene component, so that component has to exist before the panels do.
 * Nothing here switches either panel on.
 */
#include "flow/splashscene.h"
#include "flow/start.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"
#include "scenes/BuildOrder.h"
#include "scenes/ProcessObjects.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

constexpr Color kFieldGreen{0.32f, 0.55f, 0.2f, 1};
constexpr Color kSky{0.55f, 0.78f, 0.95f, 1};
constexpr Color kDialog{0.12f, 0.16f, 0.12f, 0.95f};

void buildSplash(GameObject* canvas, splashscene* splash) {
    // The splash: the game's title over a field; its loader goes on to the main menu. Once
    // the notice is accepted it shares the screen with the top-right banner and the medium
    // rectangle in the bottom-left corner.
    GameObject* s = ui::panel(canvas, "Splash", kSky);
    // Its anchors are spread below from the left edge to the right along the bottom, so the width
    // of 0 adds nothing to the full width, and 300 is the height of the strip.
    GameObject* field = ui::rect(s, "Field", ui::kBottom, {0, 0}, {0, 300});
    field->getComponent<RectTransform>()->anchorMin = {0, 0};
    field->getComponent<RectTransform>()->anchorMax = {1, 0};
    field->addComponent<Image>()->color = kFieldGreen;
    ui::image(s, "Sun", ui::kTopRight, {-120, -150}, {120, 120}, Color(1, 0.85f, 0.2f, 1));
    ui::label(s, "Title", "FARM TRACTOR", ui::kCentre, {0, 130}, {1000, 110}, 84,
              Color(0.95f, 0.35f, 0.1f, 1));
    ui::label(s, "Subtitle", "drive, park, pick up the farm folk", ui::kCentre, {0, 55}, {900, 50},
              32, Color(0.1f, 0.2f, 0.1f, 1));
    ui::label(s, "Loading", "Loading...", ui::kBottomRight, {-60, 60}, {400, 50}, 30,
              Color::white());
    s->addComponent<start>();
    s->setActive(false);
    splash->splashload = s;
}

void buildPrivacyNotice(GameObject* canvas, splashscene* splash) {
    GameObject* p = ui::panel(canvas, "PrivacyNotice", Color(0.05f, 0.08f, 0.05f, 1));
    GameObject* box = ui::rect(p, "Dialog", ui::kCentre, {0, 0}, {900, 480});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Heading", "Privacy Policy", ui::kTop, {0, -60}, {800, 70}, 48, Color::white());
    ui::label(box, "Body",
              "We show ads and keep your progress on this device. Please read and accept our "
              "privacy policy to play.",
              ui::kCentre, {0, 30}, {800, 160}, 28, Color(0.9f, 0.9f, 0.9f, 1));
    // The press is tied to splash by a handler name in a string, not by the button's label, so
    // renaming a handler means changing the string here too; the compiler would not notice a
    // mismatch.
    ui::button(box, "AcceptButton", "Accept", ui::kBottom, {-170, 80}, {280, 90}, splash,
               "accept_policy");
    ui::button(box, "DeclineButton", "Read policy", ui::kBottom, {170, 80}, {280, 90}, splash,
               "declined_policy", {}, Color(0.35f, 0.35f, 0.4f, 1));
    p->setActive(false);
    splash->privacyloadgo = p;
}

}  // namespace

void buildStartup(Scene& scene, const StartupOptions& options) {
    buildProcessObjects(scene);
    if (!options.jumpTo.empty()) {
        // Straight to another scene: only the process-wide objects are made here.
        scene.engine().loadScene(options.jumpTo);
        // Leaving here keeps the canvas and the SplashController from being made, so no splash
        // runs beside the requested scene.
        return;
    }
    GameObject* canvas = ui::canvas(scene, "Canvas");
    auto* splash = scene.createObject("SplashController")->addComponent<splashscene>();
    buildSplash(canvas, splash);
    buildPrivacyNotice(canvas, splash);
}

}  // namespace fg::scenes
