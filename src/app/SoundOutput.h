#pragma once
// The audio model's mix on the sound card: once a frame, the samples of that frame's real
// time are mixed (listener volume and pause obeyed) and queued on an SDL audio device.

#include <cstdint>
#include <string>
#include <vector>

namespace fg {

class AudioSystem;

class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    /// Opens the default output device; false (and the game plays silent) when there is
    /// none, with SDL's reason in `why`. What the sound libraries print on stderr while
    /// they look for a device is kept off the player's terminal.
    bool open(std::string* why = nullptr);
    /// Mixes `seconds` of sound and queues it; the queue is kept short so sound follows the
    /// game closely.
    void pump(AudioSystem& audio, double seconds);
    /// Seconds of sound queued that the card has not taken yet (0 with no device).
    double queuedSeconds() const;

private:
    uint32_t device_ = 0;
    int rate_ = 44100;
    double owed_ = 0;  // fractions of a sample carried between frames
    std::vector<float> buffer_;
};

}  // namespace fg
