#include "app/SoundOutput.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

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

namespace {

/// Points stderr at /dev/null while it lives: ALSA's library prints a page of complaints
/// when a machine has no sound card, before SDL can say so in one line.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

bool SoundOutput::open(std::string* why) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) {
            *why = SDL_GetError();
        }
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
        if (why) {
            *why = SDL_GetError();
        }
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
    if (frames <= 0 || queuedSeconds() > kMaxQueuedSeconds) {
        return;
    }
    frames = std::min(frames, rate_ / 4);
    buffer_.resize(static_cast<size_t>(frames));
    audio.mix(buffer_.data(), frames, rate_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(frames * sizeof(float)));
}

double SoundOutput::queuedSeconds() const {
    if (device_ == 0) {
        return 0;
    }
    return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / sizeof(float) / rate_;
}

}  // namespace fg
