/*
 * Writes a run down, line by line, as a script that can replay it. begin puts out the header and
 * the starting state, then attach hooks the recorder to the game's input queue and ads. Each frame
 * is then bracketed by beforeFrame, which notes a changed screen or frame time, and afterFrame,
 * which counts it and at intervals adds a hash of the world to check against. The bookkeeping in
 * append lets a frame count be rewritten in place and a press and its release be merged into one
 * line. finish adds a last hash and closes the file.
 */
#include "app/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Game.h"
#include "app/Script.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "scenes/BuildOrder.h"
#include "services/ProcessServices.h"

namespace fg {

namespace {

std::string point(Vec2 p, int pointerId) {
    std::string out = Recorder::number(p.x) + " " + Recorder::number(p.y);
    // Pointer 0 is left out: the point 10, 20 is written `10 20`, and for pointer 2 `10 20 2`.
    if (pointerId != 0) {
        out += " " + std::to_string(pointerId);
    }
    return out;
}

}  // namespace

void PlayedClock::set(double at, double played) {
    // Rounding down keeps fraction at 0 or above even for negative times: -0.25 gives whole -1 and
    // fraction 0.75. Held apart from the large whole part, the fraction keeps its precision in
    // read.
    const double w = std::floor(at);
    whole = static_cast<int64_t>(w);
    fraction = at - w;
    since = played;
}

int64_t PlayedClock::read(double played) const {
    // After set(100.75, 10), read(10.5) adds 0.75 and 0.5 to get 1.25, rounds that down to 1 and
    // returns 101; exact gives 101.25.
    return whole + static_cast<int64_t>(std::floor(fraction + (played - since)));
}

double PlayedClock::exact(double played) const {
    return static_cast<double>(whole) + fraction + (played - since);
}

Recorder::~Recorder() {
    // The game's callbacks hold a pointer to this recorder, so they are taken out first; a game
    // still attached must therefore be alive here. The file is closed as it stands, without a last
    // hash.
    if (game_) {
        detach(*game_);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

namespace {

/// The shortest plain decimal (else the shortest exponent form) that `readsBack` accepts.
template <class ReadsBack>
std::string shortest(double v, int maxDigits, ReadsBack readsBack) {
    char buf[512];  // room for any double in plain decimals
    // For the float 0.1, `0` does not read back but `0.1` does, so the long tail of its exact
    // value is not written.
    for (int decimals = 0; decimals <= 12; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        if (readsBack(buf)) {
            return buf;
        }
    }
    // Reached by values too small for twelve decimals: 1e-20 comes out as zeros above and as
    // `1e-20` here.
    for (int digits = 1; digits < maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (readsBack(buf)) {
            return buf;
        }
    }
    // Nine digits for a float and 17 for a double are enough to read back any finite value, so
    // this last form needs no test.
    std::snprintf(buf, sizeof buf, "%.*g", maxDigits, v);
    return buf;
}

}  // namespace

std::string Recorder::number(float v) {
    // The runner reads a number as a double, then takes it as a float.
    return shortest(static_cast<double>(v), 9, [v](const char* text) {
        return static_cast<float>(std::strtod(text, nullptr)) == v;
    });
}

std::string Recorder::number(double v) {
    return shortest(v, 17, [v](const char* text) { return std::strtod(text, nullptr) == v; });
}

bool Recorder::open(const std::string& path, std::string* why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Checked before anything is replaced: a failed open leaves the current file and path as they
    // were.
    if (fd < 0) {
        if (why) {
            *why = std::strerror(errno);
        }
        return false;
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void Recorder::fail(const std::string& why) {
    // Only the first reason is kept and logged.
    if (error_.empty()) {
        error_ = "writing " + path_ + " failed: " + why;
        if (game_) {
            game_->engine().log().warn("recording: " + error_ + "; the recording stops here");
        }
    }
    finished_ = true;
}

void Recorder::writeAt(uint64_t offset, const std::string& bytes) {
    if (!recording()) {
        return;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take fewer bytes than offered, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail(n < 0 ? std::strerror(errno) : "nothing could be written");
            return;
        }
        done += static_cast<size_t>(n);
    }
    // Grows only when the write passes the end: `frames 9` rewritten as `frames 10` adds one byte,
    // while `frames 8` to `frames 9` adds none.
    if (offset + bytes.size() > size_) {
        size_ = offset + bytes.size();
    }
}

void Recorder::append(const std::string& text) {
    // Taken before writeAt moves size_; replaceLast cuts the file back to this offset.
    lastOffset_ = size_;
    lastLine_ = text;
    // Reset for each line, so a caller that wants the line to be mergeable sets last_ after append
    // has returned.
    last_ = Last::Other;
    framesCount_ = 0;  // what follows is counted on a `frames` line of its own
    writeAt(size_, text + "\n");
}

void Recorder::replaceLast(const std::string& text) {
    if (!recording()) {
        return;
    }
    // Shorter than the line it replaces: the file is cut back to the line first. Lost in a
    // kill between the two, the line belonged to a frame that the file does not hold yet.
    if (::ftruncate(fd_, static_cast<off_t>(lastOffset_)) != 0) {
        fail(std::strerror(errno));
        return;
    }
    // append writes at size_, so it has to stand at the cut first.
    size_ = lastOffset_;
    append(text);
}

void Recorder::begin(Game& game, double wallClock) {
    Engine& engine = game.engine();
    const GameOptions& o = game.options();
    screenWidth_ = engine.input().screenWidth();
    screenHeight_ = engine.input().screenHeight();
    append("#!farmgame --seed " + std::to_string(o.seed) + " --scene " +
           scriptWord(o.startScene.empty() ? std::string(scenes::kStartup) : o.startScene) +
           " --size " + std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_));

    // The lives of the save, when it is short of them: the replay starts full, so its
    // count is set at the moment that gives the same recovery time.
    LivesService& lives = game.services().lives();
    const int count = lives.lives();
    if (count < LivesService::kMaxLives) {
        // Supposing a recovery of 300 seconds, with the time at 1000 and 100 seconds to go, the
        // next life is due at 1100 and the clock line says 800: a life lost then comes back at
        // 1100 too.
        const int64_t nextLifeAt = lives.now() + lives.secondsToNextLife();
        append("wallclock at " + std::to_string(nextLifeAt - LivesService::kRecoverySeconds));
        append("lives " + std::to_string(count));
    }
    // Has to follow the lives lines, which turn the replay's clock back.
    clockSet(wallClock);

    AdsSdk& ads = game.services().ads();
    if (!ads.fill()) {
        append("ads fill off");
    }
    if (ads.loadDelay() != AdsSdk::kDefaultLoadDelay) {
        append("ads delay " + number(ads.loadDelay()));
    }
    // The save's keys: a replay plays on a fresh folder.
    for (const Store::Entry& e : engine.store().entries()) {
        if (!writable(e.key) || (e.isString && !writable(e.stringValue))) {
            engine.log().warn("recording: the key '" + e.key +
                              "' holds a line break and is left out of the recording");
            continue;
        }
        append(e.isString
                   ? "set pref string " + scriptWord(e.key) + " " + scriptWord(e.stringValue, true)
                   : "set pref int " + scriptWord(e.key) + " " + std::to_string(e.intValue));
    }
    attach(game);
}

// Only sets the callbacks and writes nothing, so a recorder can move to another game in the middle
// of a file. The old game is let go first, or both would write here.
void Recorder::attach(Game& game) {
    if (game_ && game_ != &game) {
        detach(*game_);
    }
    game_ = &game;
    game.engine().input().setQueueObserver([this](const QueuedInput& e) { input(e); });
    game.services().ads().setPlayerListener([this](std::string_view a) { adAction(a); });
}

void Recorder::detach(Game& game) {
    game.engine().input().setQueueObserver({});
    game.services().ads().setPlayerListener({});
    if (game_ == &game) {
        game_ = nullptr;
    }
}

void Recorder::input(const QueuedInput& e) {
    using Kind = QueuedInput::Kind;
    switch (e.kind) {
        case Kind::KeyDown:
            append("hold " + std::string(e.key));
            last_ = Last::Hold;
            lastKey_ = e.key;
            return;
        case Kind::KeyUp:
            // Holds only when no line came between press and release. A counted frame writes one,
            // so a key held over a frame keeps its separate `hold` and `release`.
            if (last_ == Last::Hold && lastKey_ == e.key) {
                replaceLast("key " + std::string(e.key));
            } else {
                append("release " + std::string(e.key));
            }
            return;
        case Kind::PointerDown:
            append("touch down " + point(e.position, e.pointerId));
            // Other pointers are not remembered, so their touches stay as separate down and up
            // lines.
            if (e.pointerId == 0) {
                last_ = Last::TouchDown;
                lastPosition_ = e.position;
            }
            return;
        case Kind::PointerMove:
            append("touch move " + point(e.position, e.pointerId));
            return;
        case Kind::Axis:
            append("axis " + std::string(e.key) + " " + number(e.position.x));
            return;
        case Kind::PointerUp:
            // The position must match exactly; a finger lifted elsewhere is written as down and
            // up.
            if (last_ == Last::TouchDown && e.pointerId == 0 && lastPosition_ == e.position) {
                replaceLast("tap " + point(e.position, 0));
            } else {
                append("touch up " + point(e.position, e.pointerId));
            }
            return;
    }
}

void Recorder::adAction(std::string_view action) {
    append("ads " + std::string(action));
}

void Recorder::clockSet(double wallClock) {
    append("wallclock at " + number(wallClock));
}

void Recorder::beforeFrame(float dt, int screenWidth, int screenHeight) {
    // Written before the frame is counted, so the change stands above the frames it applies to;
    // append also ends the running count, and the next frame starts a new line.
    if (screenWidth != screenWidth_ || screenHeight != screenHeight_) {
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
        append("screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight));
    }
    if (dt != dt_) {
        dt_ = dt;
        append("dt " + number(dt));
    }
}

void Recorder::afterFrame(Engine& engine) {
    ++frames_;
    // Uses the frame time that beforeFrame stored, so that call has to come first.
    seconds_ += dt_;
    if (framesCount_ == 0) {
        append("frames 1");
        // append has just set lastOffset_ to the start of this line and the count to 0, so both
        // are stored after it.
        framesOffset_ = lastOffset_;
        framesCount_ = 1;
    } else {
        // The count only grows, so the new line covers the old one.
        ++framesCount_;
        writeAt(framesOffset_, "frames " + std::to_string(framesCount_) + "\n");
        last_ = Last::Other;
    }
    const auto second = static_cast<int64_t>(seconds_);
    // At most one hash a frame: a single frame of 2.5 seconds passes two whole seconds but adds
    // one line. That line also ends the running count.
    if (second > lastHashSecond_) {
        lastHashSecond_ = second;
        hash(engine);
    }
}

void Recorder::hash(Engine& engine) {
    append("expect hash == " + hashHex(worldHash(engine)));
    lastHashFrame_ = frames_;
}

void Recorder::command(const std::string& text) {
    // A replay recorded again sets the clock it was just given: once is enough, and the
    // new recording reads as the old one.
    if (text == lastLine_ && text.rfind("wallclock at ", 0) == 0) {
        return;
    }
    append(text);
}

void Recorder::finish(Engine& engine) {
    if (!recording()) {
        return;
    }
    // Left out when no frame has run since the last hash, as the line would only repeat it. It
    // must be written while the file is still open.
    if (lastHashFrame_ != frames_) {
        hash(engine);
    }
    if (game_) {
        detach(*game_);
    }
    finished_ = true;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace fg
