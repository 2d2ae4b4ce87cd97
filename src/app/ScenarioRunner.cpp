/*
 * Runs a script against a game, one command after another, and counts what passed and failed. A
 * command's action works on the game through the runner, which resolves paths and components,
 * steps frames and keeps the simulated clock; conditions come back as outcomes that are reported
 * and tallied. The runner either owns its game, and can then restart it and judge a replay, or
 * borrows one that is played elsewhere. A recorder, if set, sees each frame from both sides. Once
 * the frame observer stops the run, later frames and commands do nothing, and finishing prints the
 * totals and gives the exit code.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/QualitySetting.h"
#include "app/Recorder.h"
#include "app/ScriptNumbers.h"
#include "app/SimulatedAds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/ui/Input.h"
#include "render/OffscreenRenderer.h"
#include "services/ProcessServices.h"
#include "state/GameSettings.h"

namespace fg {

// --- values --------------------------------------------------------------------------------

Value parseValue(const Word& w) {
    // Quotes force text: "true" and "12" in quotes stay strings, while bare they become a bool and
    // an int.
    if (w.quoted) {
        return w.text;
    }
    if (w.text == "true") {
        return true;
    }
    if (w.text == "false") {
        return false;
    }
    const std::string& s = w.text;
    // Integers are tried before decimals so that a whole number stays an int and is compared
    // exactly. One outside the int range falls through to the float attempt, and what is neither
    // stays text.
    if (auto i = parseScriptInteger(s, INT32_MIN, INT32_MAX)) {
        return static_cast<int>(*i);
    }
    if (auto d = parseScriptDecimal(s, -kScriptMaxFloat, kScriptMaxFloat)) {
        return static_cast<float>(*d);
    }
    return s;
}

// The type of the found value decides how to compare: two numbers by value, a bool with a bool,
// the rest as text. An unknown operator gives false.
bool compareValues(const Value& found, const std::string& op, const Value& expected) {
    auto cmp = [&op](auto a, auto b) {
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<")
            return a < b;
        if (op == "<=")
            return a <= b;
        if (op == ">")
            return a > b;
        if (op == ">=")
            return a >= b;
        return false;
    };
    bool foundNumber = std::holds_alternative<int>(found) || std::holds_alternative<float>(found);
    bool expectedNumber =
        std::holds_alternative<int>(expected) || std::holds_alternative<float>(expected);
    if (foundNumber && expectedNumber) {
        if (std::holds_alternative<int>(found) && std::holds_alternative<int>(expected)) {
            return cmp(std::get<int>(found), std::get<int>(expected));
        }
        // One side may be an int; both become doubles here. The optionals hold a value because
        // both sides were just shown to be numbers.
        double a = *toFloat(found);
        double b = *toFloat(expected);
        // Floats written in a script are decimals; compare them at single precision.
        if (op == "==" || op == "!=") {
            // The margin is absolute up to 1 and grows with the expected value beyond it: 0.00001
            // for 0.3, but 0.0025 for 250.
            bool eq = std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b));
            return op == "==" ? eq : !eq;
        }
        // The ordering operators have no margin. A found 0.300001 passes `== 0.3` and yet fails
        // `<= 0.3`.
        return cmp(a, b);
    }
    if (std::holds_alternative<bool>(found)) {
        auto b = toBool(expected);
        // An expected value that does not read as a bool fails whatever the operator, `!=`
        // included.
        if (!b) {
            return false;
        }
        return cmp(std::get<bool>(found), *b);
    }
    // Text order goes character by character, so "10" < "9" holds.
    return cmp(toString(found), toString(expected));
}

// --- the runner ----------------------------------------------------------------------------

ScenarioRunner::ScenarioRunner(GameOptions options, float frameTime, std::ostream& out)
    : options_(std::move(options)), frameTime_(frameTime), out_(out) {
    // A run starts like a fresh process; the wall clock of the lives follows the frames, so
    // every run repeats (a fixed day in 2027 plus the real time run so far).
    options_.wallClock = [this] { return clock_.read(realTime_); };
    // Built after the clock is set, since the game takes its options here. The clock function
    // holds `this`, so the runner must stay where it is while the game or the options are in use.
    ownGame_ = std::make_unique<Game>(options_);
    game_ = ownGame_.get();
}

// Borrows a game that must outlive the runner. With ownGame_ empty, restarts are refused and the
// replay report and hash tally are off; the clock in the options stays the game's own.
ScenarioRunner::ScenarioRunner(Game& game, std::ostream& out)
    : options_(game.options()), frameTime_(0), out_(out), game_(&game) {}

ScenarioRunner::~ScenarioRunner() {
    // The recorder lets go while both it and the game still exist; the members are destroyed only
    // after this body.
    if (recorder_ && game_) {
        recorder_->detach(*game_);
    }
}

bool ScenarioRunner::check(const std::string& line) {
    Command c;
    c.line = 1;
    c.source = line;
    if (auto err = splitWords(line, c.words)) {
        out_ << "FAIL: " << line << ": " << *err << "\n";
        return false;
    }
    // The leading `expect` may be left out: `paused true` is checked as `expect paused true`.
    if (c.words.empty() || c.word(0) != "expect") {
        c.words.insert(c.words.begin(), Word{"expect", false});
    }
    // Has to come before checkCondition, which follows the condition's table entry without testing
    // it. A line refused here is printed but not added to the failed count.
    if (auto err = checkCommand(c)) {
        out_ << "FAIL: " << line << ": " << *err << "\n";
        return false;
    }
    Outcome o = checkCondition(c);
    report(c, o);
    return o.ok;
}

void ScenarioRunner::frame() {
    if (stopped_) {
        return;
    }
    if (recorder_) {
        const Input& in = engine().input();
        recorder_->beforeFrame(frameTime_, in.screenWidth(), in.screenHeight());
    }
    game_->runFrame(frameTime_);
    // Moved on after the frame, so code that reads the wall clock during a frame gets the time at
    // which the frame began.
    realTime_ += frameTime_;
    if (recorder_) {
        recorder_->afterFrame(engine());
    }
    if (frameObserver_ && !frameObserver_(engine())) {
        // Nothing here clears this again: from now on frames return at once and commands are
        // skipped.
        stopped_ = true;
    }
}

void ScenarioRunner::setScreen(int width, int height) {
    // Stored in the options as well, so that a game built by a later restart starts with the same
    // size.
    options_.screenWidth = width;
    options_.screenHeight = height;
    engine().input().setScreenSize(width, height);
}

void ScenarioRunner::record(std::unique_ptr<Recorder> recorder) {
    recorder_ = std::move(recorder);
    if (recorder_ && game_) {
        recorder_->begin(*game_, clock_.exact(realTime_));
    }
}

Engine& ScenarioRunner::engine() {
    return game_->engine();
}

ProcessServices& ScenarioRunner::services() {
    return game_->services();
}

void ScenarioRunner::runFrames(int n) {
    // The window that `played` looks in. From frame count 100, a run of 10 gives 101 to 110; a run
    // of 0 gives 101 to 100, which holds no frame.
    lastRunFirstFrame_ = engine().time().frameCount + 1;
    for (int i = 0; i < n && !stopped_; ++i) {
        frame();
    }
    lastRunLastFrame_ = engine().time().frameCount;
}

double ScenarioRunner::runFramesFor(double seconds, const std::function<bool()>& done) {
    lastRunFirstFrame_ = engine().time().frameCount + 1;
    double elapsed = 0;
    // The half frame rounds to the nearest whole number of frames and keeps summing errors from
    // adding one: at 0.02 s a frame, 0.065 s runs 3 frames. `done` is asked before the first frame
    // too, so a condition that already holds runs none.
    while (!stopped_ && !(done && done()) && elapsed + frameTime_ * 0.5 < seconds) {
        frame();
        elapsed += frameTime_;
    }
    lastRunLastFrame_ = engine().time().frameCount;
    return elapsed;
}

int64_t ScenarioRunner::wallClock() const {
    return options_.wallClock ? options_.wallClock() : LivesService::systemClock();
}

void ScenarioRunner::setClock(double unixSeconds) {
    clock_.set(unixSeconds, realTime_);
}

void ScenarioRunner::advanceClock(double seconds) {
    // Clamped far beyond any date the lives believe, so sums never overflow.
    const double limit = static_cast<double>(LivesService::kLatestTime);
    // The sum is made relative to the clock's start, and the step is rounded to whole seconds:
    // from offset 100, a step of 2.6 leads to 103.
    const double offset = static_cast<double>(clock_.whole - kClockStart);
    const double next = offset + std::round(seconds);
    // NaN leaves the clock where it was; clamp would let it through, and casting it to an integer
    // is undefined.
    clock_.whole = kClockStart + static_cast<int64_t>(
                                     std::clamp(std::isnan(next) ? offset : next, -limit, limit));
}

bool ScenarioRunner::logContains(const std::string& needle) const {
    for (const auto& l : earlierLog_) {
        if (l.find(needle) != std::string::npos) {
            return true;
        }
    }
    return game_->engine().log().contains(needle);
}

void ScenarioRunner::report(const Command& c, const Outcome& o) {
    // Hashes are tallied for reportReplay, which runs only for a game the runner owns.
    if (c.condition.entry && c.condition.entry->name == "hash" && ownGame_) {
        if (o.ok) {
            ++hashesHeld_;
            lastHashFrame_ = engine().time().frameCount;
            lastHash_ = hashHex(worldHash(engine()));
        } else if (firstHashMiss_ == 0) {
            firstHashMiss_ = c.line;
            firstHashMissWhat_ = c.source + " (found: " + o.found + ")";
        }
    }
    if (o.ok) {
        ++passed_;
        // Each line as it happens, also into a pipe: a long replay shows how far it is.
        out_ << "ok: line " << c.line << ": " << c.source << std::endl;
    } else {
        ++failed_;
        out_ << "FAIL: line " << c.line << ": " << c.source << " (found: " << o.found << ")"
             << std::endl;
    }
}

void ScenarioRunner::fail(const Command& c, const std::string& why) {
    ++failed_;
    out_ << "FAIL: line " << c.line << ": " << c.source << ": " << why << std::endl;
}

// The first match on an active object wins; failing that, the first match on an inactive one, and
// null if the class has none.
Component* ScenarioRunner::findComponent(const std::string& className) {
    Component* any = nullptr;
    for (Component* comp : game_->engine().allComponents()) {
        if (comp->classInfo().name() != className) {
            continue;
        }
        if (comp->gameObject()->activeInHierarchy()) {
            return comp;
        }
        if (!any) {
            any = comp;
        }
    }
    return any;
}

namespace {

// Empty steps are kept: "A//B" gives "A", "" and "B", and an empty path gives one empty step,
// which resolvePath refuses.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : path) {
        if (ch == '/') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(ch);
        }
    }
    out.push_back(cur);
    return out;
}

GameObject* stepDown(GameObject* o, const std::string& step) {
    if (!o) {
        return nullptr;
    }
    if (!step.empty() && step[0] == '#') {
        // A step "#2" is the child at index 2, counted from 0; it reaches children that share a
        // name, where a name finds the first living one.
        auto i = parseScriptInteger(std::string_view(step).substr(1), 0, INT32_MAX);
        return i ? o->child(static_cast<int>(*i)) : nullptr;
    }
    for (GameObject* c : o->children()) {
        if (c->alive() && c->name() == step) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace

// A path starts at a root's name, at #TAG or at @CLASS, optionally with .FIELD or .FIELD[I], and
// then goes down by child steps. Pass `why` in empty: it receives the reason for a null result,
// and its being empty is used below.
GameObject* ScenarioRunner::resolvePath(const std::string& path, std::string& why) {
    std::vector<std::string> steps = splitPath(path);
    if (steps.empty() || steps[0].empty()) {
        why = "empty path '" + path + "'";
        return nullptr;
    }
    Engine& engine = game_->engine();
    auto walk = [&](GameObject* start, size_t from) -> GameObject* {
        GameObject* o = start;
        for (size_t i = from; i < steps.size() && o; ++i) {
            GameObject* next = stepDown(o, steps[i]);
            if (!next) {
                why = "'" + o->name() + "' has no child '" + steps[i] + "'";
            }
            o = next;
        }
        return o;
    };
    const std::string& first = steps[0];
    // In the first step # names a tag, in later ones a child index: "#Player/#0" is the first
    // child of the object tagged Player.
    if (first[0] == '#') {
        GameObject* tagged = objectWithTag(first.substr(1), why);
        return tagged ? walk(tagged, 1) : nullptr;
    }
    if (first[0] == '@') {
        std::string selector = first.substr(1);
        std::string className = selector;
        std::string fieldName;
        int index = -1;
        size_t dot = selector.find('.');
        if (dot != std::string::npos) {
            className = selector.substr(0, dot);
            fieldName = selector.substr(dot + 1);
            size_t br = fieldName.find('[');
            if (br != std::string::npos) {
                if (fieldName.back() != ']') {
                    why = "bad index in '" + first + "'";
                    return nullptr;
                }
                // For "cars[2]" the bracket is at 4 and the length 7, so this takes 7 - 4 - 2 = 1
                // character from position 5: "2".
                std::string num = fieldName.substr(br + 1, fieldName.size() - br - 2);
                auto v = parseScriptInteger(num, 0, INT32_MAX);
                if (!v) {
                    why = "bad index in '" + first + "'";
                    return nullptr;
                }
                index = static_cast<int>(*v);
                fieldName = fieldName.substr(0, br);
            }
        }
        Component* comp = findComponent(className);
        if (!comp) {
            why = "no component of class " + className + " in the scene";
            return nullptr;
        }
        GameObject* start = comp->gameObject();
        if (!fieldName.empty()) {
            const FieldInfo* f = comp->classInfo().field(fieldName);
            if (!f || (f->kind != FieldKind::Object && f->kind != FieldKind::ObjectArray)) {
                why = className + " has no reference field " + fieldName;
                return nullptr;
            }
            if (f->kind == FieldKind::ObjectArray && index < 0) {
                why = className + "." + fieldName + " is an array: give an index [I]";
                return nullptr;
            }
            // An index given for a field that is a single reference is not used; -1 is passed
            // instead.
            start = f->object(*comp, f->kind == FieldKind::ObjectArray ? index : -1);
            if (!start) {
                why = className + "." + fieldName +
                      (index >= 0 ? "[" + std::to_string(index) + "]" : "") + " points at nothing";
                return nullptr;
            }
        }
        return walk(start, 1);
    }
    // Roots may share a name, so each match is tried until one has the rest of the path. The
    // active scene comes first.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (GameObject* root : scene->roots()) {
            if (!root->alive() || root->name() != first) {
                continue;
            }
            std::string ignored;
            // Empties `why` for this attempt, so that after several failures the reason of the
            // last one remains.
            std::swap(ignored, why);
            if (GameObject* o = walk(root, 1)) {
                why.clear();
                return o;
            }
        }
    }
    // Still empty means that no living root had the first name, as a failed walk leaves a reason.
    if (why.empty()) {
        why = "no object '" + first + "' at the root of the scene";
    }
    return nullptr;
}

GameObject* ScenarioRunner::objectWithTag(const std::string& tag, std::string& why) const {
    if (tag.empty()) {
        why = "'#' names no tag";
        return nullptr;
    }
    GameObject* any = nullptr;
    // Only the active scene is searched; tagged objects in the persistent scene are not found this
    // way.
    for (GameObject* o : game_->engine().activeScene().objects()) {
        if (!o->alive() || o->tag() != tag) {
            continue;
        }
        if (o->activeInHierarchy()) {
            return o;
        }
        if (!any) {
            any = o;
        }
    }
    if (!any) {
        why = "no object tagged \"" + tag + "\" in the scene";
    }
    return any;
}

Outcome ScenarioRunner::checkCondition(const Command& c) {
    return c.condition.entry->check(*this, CommandArgs(c, c.condition));
}

void ScenarioRunner::execute(const Command& c) {
    if (stopped_) {
        return;
    }
    if (Failure f = c.action.entry->run(*this, CommandArgs(c, c.action))) {
        fail(c, *f);
    } else if (recorder_ && c.action.entry->recordAsWritten) {
        recorder_->command(commandText(c));
    }
}

std::vector<std::string> ScenarioRunner::logLines() const {
    std::vector<std::string> out = earlierLog_;
    for (const auto& l : game_->engine().log().lines()) {
        out.push_back(l);
    }
    return out;
}

Failure ScenarioRunner::restartGame() {
    if (!ownGame_) {
        return "the game is played elsewhere and cannot be restarted from here";
    }
    // The player quits and starts the game again: statics start afresh, the save folder
    // is kept.
    game_->shutdown();
    if (recorder_) {
        recorder_->detach(*game_);
    }
    // Copied before the game is destroyed, so that log checks still see what earlier games wrote.
    for (const auto& l : game_->engine().log().lines()) {
        earlierLog_.push_back(l);
    }
    // The new process has services of its own; the outside world keeps what the script
    // set (the ads' fill and delay; the wall clock is the runner's own).
    const bool fill = game_->services().ads().fill();
    const double delay = game_->services().ads().loadDelay();
    // Destroyed first: assigning over the pointer would build the new game while the old one still
    // exists. Clearing game_ keeps the destructor from using a dead game if the construction
    // throws.
    ownGame_.reset();
    game_ = nullptr;
    ownGame_ = std::make_unique<Game>(options_);
    game_ = ownGame_.get();
    game_->services().ads().setFill(fill);
    game_->services().ads().setLoadDelay(delay);
    if (recorder_) {
        recorder_->attach(*game_);
    }
    return std::nullopt;
}

Failure ScenarioRunner::screenshot(const std::string& file) {
    std::string why;
    // The renderer is made at the first screenshot and kept with the size of that moment. After a
    // failed init it is dropped, so the next screenshot tries again.
    if (!shots_) {
        shots_ = std::make_unique<OffscreenRenderer>(options_.screenWidth, options_.screenHeight);
        if (!shots_->init(&why)) {
            shots_.reset();
            return "no renderer for screenshots: " + why;
        }
    }
    Engine& e = engine();
    followQualitySetting(shots_->renderer(), e.settings());
    // Made anew each time because a restart replaces the engine it refers to.
    shotAds_ = std::make_unique<SimulatedAds>(e);
    shots_->renderer().setAdOverlay(shotAds_.get());
    shots_->renderer().setRenderScale(renderScaleOf(e.settings()));
    bool ok = shots_->capture(e, file, &why);
    // Cleared before the result is looked at, so that a failed capture does not leave the renderer
    // pointing at the overlay either.
    shots_->renderer().setAdOverlay(nullptr);
    if (!ok) {
        return why;
    }
    return std::nullopt;
}

int ScenarioRunner::run(const Script& script) {
    runCommands(script);
    return finish();
}

void ScenarioRunner::runCommands(const Script& script) {
    const Command* last = script.commands.empty() ? nullptr : &script.commands.back();
    // Noted for reportReplay, which uses it to tell a complete recording from one that was cut
    // off.
    endsWithHash_ = last && last->condition.entry && last->condition.entry->name == "hash";
    for (const Command& c : script.commands) {
        execute(c);
    }
}

void ScenarioRunner::reportReplay() {
    const uint64_t frame = engine().time().frameCount;
    if (stopped_) {
        out_ << "replay: stopped at frame " << frame << ", before the end of the recording\n";
    }
    // A miss outranks the other verdicts. It was already counted as failed when it was reported,
    // so nothing is added here.
    if (firstHashMiss_ != 0) {
        out_ << "replay: the game went another way than the recording at line " << firstHashMiss_
             << ": " << firstHashMissWhat_ << "\n";
        return;
    }
    if (hashesHeld_ == 0) {
        // Nothing said the game went the same way: no pass.
        ++failed_;
        out_ << "replay: the recording holds no world hash to compare\n";
        return;
    }
    if (stopped_) {
        return;
    }
    out_ << "replay: the same game as recorded: all " << hashesHeld_
         << " world hashes held, the last " << lastHash_ << " at frame " << lastHashFrame_
         << "; played " << frame << " frames";
    // A recording ends with the hash of its last frame unless its run was cut off.
    out_ << (lastHashFrame_ == frame && endsWithHash_
                 ? ", to the end of the recording\n"
                 : "; the recording was cut off there and replays to its last frame\n");
}

int ScenarioRunner::finish() {
    if (recorder_) {
        // The recorder and the replay report both read the engine, so they come before the
        // shutdown; the report may also add a failure, so it comes before the totals.
        recorder_->finish(engine());
    }
    if (replay_ && ownGame_) {
        reportReplay();
    }
    game_->shutdown();
    if (stopped_ && ownGame_) {
        ++failed_;  // the run did not reach the end of its script
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    // The process exit code: 0 only when nothing failed. A script without any checks also gives 0.
    return failed_ == 0 ? 0 : 1;
}

}  // namespace fg
