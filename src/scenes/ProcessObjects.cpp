#include "scenes/ProcessObjects.h"

#include "ads/AdsManager.h"
#include "ads/NotificationManager.h"
#include "ads/adInitialize.h"
#include "audio/Bgsoundscript.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "state/GameSettings.h"

namespace fg::scenes {

void buildProcessObjects(Scene& scene) {
    Engine& e = scene.engine();
    GameObject* ads = scene.createObject("AdsManager");
    ads->addComponent<AdsManager>();
    auto* init = ads->addComponent<adInitialize>();
    init->BannerId = e.settings().get(settings::bannerId);
    init->InterstitialId = e.settings().get(settings::interstitialId);
    init->admobRewardedVideo = e.settings().get(settings::rewardedId);
    ads->addComponent<NotificationManager>();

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
}

}  // namespace fg::scenes
