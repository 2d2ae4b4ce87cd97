/*
 * Synthesises simple tones and mixes playing clips into one channel of float samples. A source
 * checks that it may play, then hands its clip to the audio system, which adds a voice and a play
 * record. The mixer walks the voices and adds their samples, while the real-time clock decides
 * when a clip without looping has ended, so playback state stays right even if nobody asks for
 * samples. Voices and records point at clips without owning them, so a clip must outlive its use.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace fg {

namespace {

// Peak level of generated tones: loud enough to hear, with headroom for a few overlaid clips.
constexpr float kToneLevel = 0.5f;
// Fade at each end of a note, so it neither starts nor stops with a click.
constexpr double kFadeSeconds = 0.005;
// How fast the explosion's noise dies away: e^-kNoiseDecay at its end.
constexpr double kNoiseDecay = 5.0;
// A musical fifth: the step between the two notes of a jingle.
constexpr double kFifth = 1.5;

// Written as a negated comparison because not-a-number fails every ordering test and so lands on 0
// here.
float clampUnit(float v) {
    if (!(v >= 0)) {  // also not-a-number
        return 0;
    }
    return v > 1 ? 1 : v;
}

// Fills out[begin, end) with one note; the fades keep every note's edges at zero.
void writeNote(std::vector<float>& out, size_t begin, size_t end, double frequency, ToneShape shape,
               int sampleRate) {
    const double rate = sampleRate;
    const size_t length = end - begin;
    // The fade takes at most a quarter of the note, so that short notes keep a full-level middle.
    // At 44100 Hz it is 220.5 samples, but a note of 400 samples gets 100.
    const double fade = std::min(kFadeSeconds * rate, static_cast<double>(length) / 4);
    uint32_t noise = 0x9e3779b9u;  // fixed seed: a clip is the same in every run
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        switch (shape) {
            case ToneShape::Square: {
                // The fractional part is the position within the current cycle; its first half
                // gives +1 and its second half -1.
                double phase = t * frequency - std::floor(t * frequency);
                v = phase < 0.5 ? 1.0 : -1.0;
                break;
            }
            case ToneShape::Noise: {
                // A xorshift step: each line is reversible, so a state that starts nonzero never
                // gets stuck at zero.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit state onto -1 to just under 1.
                v = static_cast<double>(noise) / 2147483648.0 - 1.0;
                // Halfway through the note the factor is e^-2.5, about 0.08.
                v *= std::exp(-kNoiseDecay * static_cast<double>(i) / static_cast<double>(length));
                break;
            }
            default:
                v = std::sin(2 * std::numbers::pi * frequency * t);
                break;
        }
        const double fromEnd = static_cast<double>(length - 1 - i);
        double envelope = 1;
        if (fade > 0) {
            // The smallest of the three wins: full level, the ramp up from the first sample, or
            // the ramp down to the last. With a fade of 100, sample 25 is scaled by 0.25.
            envelope = std::min({1.0, static_cast<double>(i) / fade, fromEnd / fade});
        }
        out[begin + i] = static_cast<float>(kToneLevel * envelope * v);
    }
}

}  // namespace

// --- clips ---------------------------------------------------------------------------------

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

// Input that cannot give a sound yields a clip with the requested name and no samples, so callers
// get a clip either way. Noise ignores the frequency, so a bad pitch does not matter for it.
AudioClip AudioClip::tone(std::string name, float frequencyHz, float seconds, ToneShape shape,
                          int sampleRate) {
    if (sampleRate <= 0) {
        sampleRate = kDefaultSampleRate;
    }
    const bool pitched = shape != ToneShape::Noise;
    // A pitch at or above half the sample rate cannot be represented.
    const bool badPitch = !(frequencyHz > 0 && frequencyHz * 2 < static_cast<float>(sampleRate));
    if (!(seconds > 0) || (pitched && badPitch)) {
        return AudioClip(std::move(name), {}, sampleRate);
    }
    seconds = std::min(seconds, kMaxToneSeconds);
    // Half a second at 44100 Hz gives 22050 samples. A jingle splits them at 11025; with an odd
    // count the second note gets the extra sample.
    const auto count = static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
    std::vector<float> samples(count, 0.0f);
    if (shape == ToneShape::RisingJingle || shape == ToneShape::FallingJingle) {
        const double second =
            shape == ToneShape::RisingJingle ? frequencyHz * kFifth : frequencyHz / kFifth;
        // Both notes fade to zero where they meet, so the change of pitch does not click. A rising
        // jingle from 440 Hz goes on to 660 Hz.
        writeNote(samples, 0, count / 2, frequencyHz, ToneShape::Sine, sampleRate);
        writeNote(samples, count / 2, count, second, ToneShape::Sine, sampleRate);
    } else {
        writeNote(samples, 0, count, frequencyHz, shape, sampleRate);
    }
    return AudioClip(std::move(name), std::move(samples), sampleRate);
}

// --- the audio system ----------------------------------------------------------------------

AudioSystem::AudioSystem(World& world) : world_(world) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setVolume(float volume) {
    volume_ = clampUnit(volume);
}

// The first clip of a name wins: a later one with the same name is dropped and the kept one
// returned. Each clip has its own allocation, so references handed out stay valid as the list
// grows.
const AudioClip& AudioSystem::addClip(AudioClip clip) {
    if (const AudioClip* kept = findClip(clip.name())) {
        return *kept;
    }
    clips_.push_back(std::make_unique<AudioClip>(std::move(clip)));
    return *clips_.back();
}

const AudioClip* AudioSystem::findClip(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

// Looks only at the records still held; `start` drops the oldest beyond kMaxRecords. The given
// frame itself counts.
std::vector<PlayRecord> AudioSystem::playedSince(uint64_t frame) const {
    std::vector<PlayRecord> out;
    for (const PlayRecord& r : records_) {
        if (r.frame >= frame) {
            out.push_back(r);
        }
    }
    return out;
}

bool AudioSystem::startedSince(const AudioClip* clip, uint64_t frame) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const PlayRecord& r) { return r.clip == clip && r.frame >= frame; });
}

double AudioSystem::now() const {
    return world_.time().realtimeSinceStartup;
}

// Removes voices whose source is gone or whose clip has run its length. A clip of 0.5 s started at
// 10.0 goes at the first prune from 10.5 on; a loop stays until it is stopped or its source
// disappears.
void AudioSystem::prune() {
    const double t = now();
    std::erase_if(voices_, [t](const Voice& v) {
        return !v.source || (!v.loop && t - v.startTime >= v.clip->duration());
    });
}

int AudioSystem::voiceCount() {
    prune();
    return static_cast<int>(voices_.size());
}

// A main voice replaces the source's earlier main voice, while one-shots pile up beside it.
void AudioSystem::start(AudioSource& source, const AudioClip& clip, float volumeScale, bool loop,
                        bool main) {
    prune();
    if (main) {
        stop(source, true);
    }
    Voice v;
    v.clip = &clip;
    v.source = &source;
    v.volumeScale = volumeScale > 0 ? volumeScale : 0;  // also drops not-a-number
    // An empty clip must not loop: wrapping the cursor by a length of zero would give
    // not-a-number.
    v.loop = loop && !clip.samples().empty();
    v.main = main;
    v.startTime = now();
    voices_.push_back(v);

    PlayRecord r;
    r.clip = &clip;
    r.clipName = clip.name();
    r.source = &source;
    r.frame = world_.time().frameCount;
    r.realTime = v.startTime;
    records_.push_back(std::move(r));
    if (records_.size() > kMaxRecords) {
        records_.pop_front();
    }
}

void AudioSystem::stop(const AudioSource& source, bool mainOnly) {
    const ObjectId id = source.id();
    std::erase_if(voices_,
                  [&](const Voice& v) { return v.source.id() == id && (v.main || !mainOnly); });
}

bool AudioSystem::playing(const AudioSource& source) {
    prune();
    const ObjectId id = source.id();
    return std::any_of(voices_.begin(), voices_.end(),
                       [id](const Voice& v) { return v.source.id() == id; });
}

// Overwrites `out` with `frames` samples. The buffer is cleared before the rate is checked, so an
// unusable rate still leaves silence rather than old data.
void AudioSystem::mix(float* out, int frames, int sampleRate) {
    if (!out || frames <= 0) {
        return;
    }
    std::fill(out, out + frames, 0.0f);
    if (sampleRate <= 0) {
        return;
    }
    // Must come before the loop, which dereferences each voice's source.
    prune();
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples();
        const double length = static_cast<double>(s.size());
        // Clip samples to advance per output sample: a 22050 Hz clip mixed at 44100 Hz moves by
        // 0.5.
        const double step = static_cast<double>(v.clip->sampleRate()) / sampleRate;
        if (paused_ || volume_ <= 0) {
            // Silent, but the clip runs on, in step with isPlaying().
            v.cursor += step * frames;
            if (v.loop) {
                v.cursor = std::fmod(v.cursor, length);
            }
            continue;
        }
        // Mute and volume are read from the source on each mix, so changes reach voices already
        // playing. A muted voice still advances its cursor.
        const float gain =
            v.source->mute ? 0.0f : volume_ * clampUnit(v.source->volume) * v.volumeScale;
        for (int i = 0; i < frames; ++i) {
            // The wrap keeps the fraction: in a loop of 100 samples, cursor 100.5 becomes 0.5, so
            // the pitch stays even across the seam.
            if (v.cursor >= length) {
                if (!v.loop) {
                    break;
                }
                v.cursor = std::fmod(v.cursor, length);
            }
            // Linear interpolation between neighbouring samples; past the last one a clip
            // fades to silence, a loop towards its first sample.
            const auto at = static_cast<size_t>(v.cursor);
            // At cursor 2.25 the result is three quarters of sample 2 plus one quarter of sample
            // 3.
            const double frac = v.cursor - static_cast<double>(at);
            const float a = s[at];
            const float b = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
            out[i] += gain * static_cast<float>(a + (b - a) * frac);
            v.cursor += step;
        }
    }
    // Overlaid voices can add up beyond full scale: two at 0.8 make 1.6, which is cut to 1.
    for (int i = 0; i < frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

// --- sources -------------------------------------------------------------------------------

AudioSystem& AudioSource::system() const {
    // The world must hold an AudioSystem before a source is used, as the result is dereferenced
    // unchecked.
    return *world().system<AudioSystem>();
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) {
        return true;
    }
    log().warn(std::string("audio: ") + what + " on '" + gameObject()->name() +
               "' ignored: the source is not active and enabled");
    return false;
}

// Playing again restarts the clip, since the earlier main voice is stopped. `loop` is copied into
// the voice, so changing it later affects only the next play.
void AudioSource::play() {
    if (!canPlay("play")) {
        return;
    }
    if (!clip) {
        log().warn("audio: play on '" + gameObject()->name() + "' ignored: no clip");
        return;
    }
    system().start(*this, *clip, 1, loop, true);
    playing = true;
}

// Ends the source's one-shots as well as its main voice.
void AudioSource::stop() {
    system().stop(*this, false);
    playing = false;
}

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!canPlay("one-shot")) {
        return;
    }
    if (!oneShot) {
        log().warn("audio: one-shot on '" + gameObject()->name() + "' ignored: no clip");
        return;
    }
    system().start(*this, *oneShot, volumeScale, false, false);
    // Asked of the system instead of set to true, because a clip of zero duration is pruned at
    // once, while another voice may still be sounding.
    playing = system().playing(*this);
}

bool AudioSource::isPlaying() const {
    return system().playing(*this);
}

// The clip is tested here so that a source without one stays quiet instead of logging a warning.
void AudioSource::onEnable() {
    if (playOnAwake && clip) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

// Refreshes the `playing` field, which reflection exposes as "isPlaying", after clips end by
// themselves.
void AudioSource::update() {
    playing = isPlaying();
}

FG_REFLECT(AudioSource, b) {
    b.field("clip", &AudioSource::clip);
    b.field("volume", &AudioSource::volume);
    b.field("loop", &AudioSource::loop);
    b.field("mute", &AudioSource::mute);
    b.field("playOnAwake", &AudioSource::playOnAwake);
    b.field("isPlaying", &AudioSource::playing);
    b.op("play", &AudioSource::play);
    b.op("stop", &AudioSource::stop);
}

}  // namespace fg
