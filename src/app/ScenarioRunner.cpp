#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "app/SimulatedAds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "render/OffscreenRenderer.h"
#include "services/ProcessServices.h"

namespace fg {

// --- values --------------------------------------------------------------------------------

Value parseValue(const Word& w) {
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
    if (!s.empty()) {
        char* end = nullptr;
        long long i = std::strtoll(s.c_str(), &end, 10);
        if (end == s.c_str() + s.size() && i >= INT32_MIN && i <= INT32_MAX) {
            return static_cast<int>(i);
        }
        double d = std::strtod(s.c_str(), &end);
        if (end == s.c_str() + s.size()) {
            return static_cast<float>(d);
        }
    }
    return s;
}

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
        double a = *toFloat(found);
        double b = *toFloat(expected);
        // Floats written in a script are decimals; compare them at single precision.
        if (op == "==" || op == "!=") {
            bool eq = std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b));
            return op == "==" ? eq : !eq;
        }
        return cmp(a, b);
    }
    if (std::holds_alternative<bool>(found)) {
        auto b = toBool(expected);
        if (!b) {
            return false;
        }
        return cmp(std::get<bool>(found), *b);
    }
    return cmp(toString(found), toString(expected));
}

// --- the runner ----------------------------------------------------------------------------

ScenarioRunner::ScenarioRunner(GameOptions options, float frameTime, std::ostream& out)
    : options_(std::move(options)), frameTime_(frameTime), out_(out) {
    // A run starts like a fresh process; the wall clock of the lives follows the frames, so
    // every run repeats (a fixed day in 2027 plus the real time run so far).
    options_.wallClock = [this] {
        return int64_t{1798761600} + static_cast<int64_t>(realTime_) + clockOffset_;
    };
    ownGame_ = std::make_unique<Game>(options_);
    game_ = ownGame_.get();
}

ScenarioRunner::ScenarioRunner(Game& game, std::ostream& out)
    : options_(game.options()), frameTime_(0), out_(out), game_(&game) {}

ScenarioRunner::~ScenarioRunner() = default;

bool ScenarioRunner::check(const std::string& line) {
    Command c;
    c.line = 1;
    c.source = line;
    if (auto err = splitWords(line, c.words)) {
        out_ << "FAIL: " << line << ": " << *err << "\n";
        return false;
    }
    if (c.words.empty() || c.word(0) != "expect") {
        c.words.insert(c.words.begin(), Word{"expect", false});
    }
    if (auto err = checkCommand(c)) {
        out_ << "FAIL: " << line << ": " << *err << "\n";
        return false;
    }
    Outcome o = checkCondition(c);
    report(c, o);
    return o.ok;
}

void ScenarioRunner::frame() {
    game_->runFrame(frameTime_);
    realTime_ += frameTime_;
}

Engine& ScenarioRunner::engine() {
    return game_->engine();
}

ProcessServices& ScenarioRunner::services() {
    return game_->services();
}

void ScenarioRunner::runFrames(int n) {
    lastRunFirstFrame_ = engine().time().frameCount + 1;
    for (int i = 0; i < n; ++i) {
        frame();
    }
    lastRunLastFrame_ = engine().time().frameCount;
}

double ScenarioRunner::runFramesFor(double seconds, const std::function<bool()>& done) {
    lastRunFirstFrame_ = engine().time().frameCount + 1;
    double elapsed = 0;
    while (!(done && done()) && elapsed + frameTime_ * 0.5 < seconds) {
        frame();
        elapsed += frameTime_;
    }
    lastRunLastFrame_ = engine().time().frameCount;
    return elapsed;
}

void ScenarioRunner::advanceClock(double seconds) {
    // Clamped far beyond any date the lives believe, so sums never overflow.
    const double limit = static_cast<double>(LivesService::kLatestTime);
    const double next = static_cast<double>(clockOffset_) + std::round(seconds);
    clockOffset_ = static_cast<int64_t>(std::clamp(std::isnan(next) ? 0.0 : next, -limit, limit));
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
    if (o.ok) {
        ++passed_;
        out_ << "ok: line " << c.line << ": " << c.source << "\n";
    } else {
        ++failed_;
        out_ << "FAIL: line " << c.line << ": " << c.source << " (found: " << o.found << ")\n";
    }
}

void ScenarioRunner::fail(const Command& c, const std::string& why) {
    ++failed_;
    out_ << "FAIL: line " << c.line << ": " << c.source << ": " << why << "\n";
}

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
        char* end = nullptr;
        long i = std::strtol(step.c_str() + 1, &end, 10);
        if (end == step.c_str() + 1 || *end != '\0') {
            return nullptr;
        }
        return o->child(static_cast<int>(i));
    }
    for (GameObject* c : o->children()) {
        if (c->alive() && c->name() == step) {
            return c;
        }
    }
    return nullptr;
}

}  // namespace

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
                std::string num = fieldName.substr(br + 1, fieldName.size() - br - 2);
                char* end = nullptr;
                long v = std::strtol(num.c_str(), &end, 10);
                if (num.empty() || *end != '\0' || v < 0) {
                    why = "bad index in '" + first + "'";
                    return nullptr;
                }
                index = static_cast<int>(v);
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
            start = f->object(*comp, f->kind == FieldKind::ObjectArray ? index : -1);
            if (!start) {
                why = className + "." + fieldName +
                      (index >= 0 ? "[" + std::to_string(index) + "]" : "") + " points at nothing";
                return nullptr;
            }
        }
        return walk(start, 1);
    }
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (GameObject* root : scene->roots()) {
            if (!root->alive() || root->name() != first) {
                continue;
            }
            std::string ignored;
            std::swap(ignored, why);
            if (GameObject* o = walk(root, 1)) {
                why.clear();
                return o;
            }
        }
    }
    if (why.empty()) {
        why = "no object '" + first + "' at the root of the scene";
    }
    return nullptr;
}

Outcome ScenarioRunner::checkCondition(const Command& c) {
    return c.condition.entry->check(*this, CommandArgs(c, c.condition));
}

void ScenarioRunner::execute(const Command& c) {
    if (Failure f = c.action.entry->run(*this, CommandArgs(c, c.action))) {
        fail(c, *f);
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
    for (const auto& l : game_->engine().log().lines()) {
        earlierLog_.push_back(l);
    }
    // The new process has services of its own; the outside world keeps what the script
    // set (the ads' fill and delay; the wall clock is the runner's own).
    const bool fill = game_->services().ads().fill();
    const double delay = game_->services().ads().loadDelay();
    ownGame_.reset();
    game_ = nullptr;
    ownGame_ = std::make_unique<Game>(options_);
    game_ = ownGame_.get();
    game_->services().ads().setFill(fill);
    game_->services().ads().setLoadDelay(delay);
    return std::nullopt;
}

Failure ScenarioRunner::screenshot(const std::string& file) {
    std::string why;
    if (!shots_) {
        shots_ = std::make_unique<OffscreenRenderer>(options_.screenWidth, options_.screenHeight);
        if (!shots_->init(&why)) {
            shots_.reset();
            return "no renderer for screenshots: " + why;
        }
    }
    Engine& e = engine();
    shotAds_ = std::make_unique<SimulatedAds>(e);
    shots_->renderer().setAdOverlay(shotAds_.get());
    bool ok = shots_->capture(e, file, &why);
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
    for (const Command& c : script.commands) {
        execute(c);
    }
}

int ScenarioRunner::finish() {
    game_->shutdown();
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_ == 0 ? 0 : 1;
}

}  // namespace fg
