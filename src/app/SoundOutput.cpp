#include "app/SoundOutput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/Audio.h"

namespace fg {

namespace {
// About a tenth of a second queued at most: more would lag behind the game.
constexpr double kMaxQueuedSeconds = 0.1;
}  // namespace

SoundOutput::~SoundOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundOutput::pump(AudioSystem& audio, double seconds) {
    if (device_ == 0) {
        return;
    }
    owed_ += seconds * rate_;
    int frames = static_cast<int>(owed_);
    owed_ -= frames;
    const double queued =
        static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / rate_;
    if (frames <= 0 || queued > kMaxQueuedSeconds) {
        return;
    }
    frames = std::min(frames, rate_ / 4);
    buffer_.resize(static_cast<size_t>(frames));
    audio.mix(buffer_.data(), frames, rate_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(frames * sizeof(float)));
}

}  // namespace fg
