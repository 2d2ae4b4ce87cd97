#include "scenes/ProcessObjects.h"

#include "ads/AdsManager.h"
#include "ads/NotificationManager.h"
#include "ads/adInitialize.h"
#include "audio/Bgsoundscript.h"
#include "flow/SaveNotice.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"
#include "scenes/Widgets.h"
#include "state/GameSettings.h"

namespace fg::scenes {

void buildProcessObjects(Scene& scene) {
    Engine& e = scene.engine();
    GameObject* ads = scene.createObject("AdsManager");
    ads->addComponent<AdsManager>();
    ads->addComponent<NotificationManager>();
    // The ads' start-up has an object of its own: when this scene is loaded again, the copy
    // of the facade removes its object, and the start-up must still put the time scale back.
    auto* init = scene.createObject("AdsStartup")->addComponent<adInitialize>();
    init->BannerId = e.settings().get(settings::bannerId);
    init->InterstitialId = e.settings().get(settings::interstitialId);
    init->admobRewardedVideo = e.settings().get(settings::rewardedId);

    AudioSystem& audio = e.audio();
    GameObject* sound = scene.createObject("SoundPlayer");
    sound->addComponent<AudioSource>();
    auto* player = sound->addComponent<Bgsoundscript>();
    player->impact = &audio.addClip(AudioClip::tone("click", 1000, 0.05f, ToneShape::Square));
    player->completedsound =
        &audio.addClip(AudioClip::tone("level complete", 523, 0.6f, ToneShape::RisingJingle));
    player->failedsound =
        &audio.addClip(AudioClip::tone("level failed", 392, 0.6f, ToneShape::FallingJingle));
    player->collisionsoundknife =
        &audio.addClip(AudioClip::tone("knife hit", 220, 0.12f, ToneShape::Square));
    player->collisionsoundfruits =
        &audio.addClip(AudioClip::tone("fruit hit", 660, 0.1f, ToneShape::Sine));
    player->explusionsound =
        &audio.addClip(AudioClip::tone("explosion", 0, 0.8f, ToneShape::Noise));
    player->hornsound = &audio.addClip(AudioClip::tone("horn", 330, 0.5f, ToneShape::Square));

    // What the progress store found at start-up, over every scene until the player reads
    // it: right of the middle, clear of the banners of every screen.
    GameObject* canvas = ui::canvas(scene, "NoticeCanvas", 50);
    auto* notice = canvas->addComponent<SaveNotice>();
    GameObject* box = ui::rect(canvas, "SaveNotice", ui::kRight, {-20, 40}, {760, 230});
    box->addComponent<Image>()->color = Color(0.35f, 0.1f, 0.05f, 0.96f);
    Text* message =
        ui::label(box, "Message", "", ui::kTop, {0, -15}, {720, 130}, 22, Color::white());
    message->alignment = TextAlignment::UpperLeft;
    ui::button(box, "OkButton", "OK", ui::kBottom, {0, 15}, {200, 60}, notice, "dismiss", {},
               Color(0.2f, 0.45f, 0.2f, 1));
    box->setActive(false);
    notice->panel = box;
    notice->message = message;
}

}  // namespace fg::scenes
