#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>

#include "app/SimulatedAds.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/OffscreenRenderer.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "services/PushService.h"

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
    LivesService::instance().reset();
    AdsSdk::instance().reset();
    PushService::instance().reset();
    options_.wallClock = [this] { return int64_t{1798761600} + static_cast<int64_t>(realTime_); };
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
    Outcome o = evaluate(c, 1, c.size());
    report(c, o, true);
    return o.ok;
}

void ScenarioRunner::frame() {
    game_->runFrame(frameTime_);
    realTime_ += frameTime_;
}

void ScenarioRunner::runFrames(int n) {
    lastRunFirstFrame_ = game_->engine().time().frameCount + 1;
    for (int i = 0; i < n; ++i) {
        frame();
    }
    lastRunLastFrame_ = game_->engine().time().frameCount;
}

bool ScenarioRunner::logContains(const std::string& needle) const {
    for (const auto& l : earlierLog_) {
        if (l.find(needle) != std::string::npos) {
            return true;
        }
    }
    return game_->engine().log().contains(needle);
}

void ScenarioRunner::report(const Command& c, const Outcome& o, bool counts) {
    if (o.ok) {
        if (counts) {
            ++passed_;
        }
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

GameObject* ScenarioRunner::objectWithTag(const std::string& tag, std::string& why) const {
    if (tag.empty()) {
        why = "'#' names no tag";
        return nullptr;
    }
    GameObject* any = nullptr;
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

ScenarioRunner::Outcome ScenarioRunner::checkSceneIndex(const Command& c, size_t at) {
    Outcome o;
    const int index = game_->engine().activeScene().buildIndex();
    o.ok = compareValues(Value(index), c.word(at + 1), parseValue(c.words[at + 2]));
    o.found = "build index " + std::to_string(index) + " (\"" +
              game_->engine().activeScene().name() + "\")";
    return o;
}

ScenarioRunner::Outcome ScenarioRunner::checkTexel(const Command& c, size_t at) {
    Outcome o;
    o.ok = false;
    std::string why;
    GameObject* obj = resolvePath(c.word(at + 1), why);
    if (!obj) {
        o.found = why;
        return o;
    }
    const MeshRenderer* mr = obj->getComponent<MeshRenderer>();
    const Material* mat = mr ? mr->sharedMaterial().get() : nullptr;
    const Texture2D* tex = mat ? mat->mainTexture.get() : nullptr;
    if (!tex) {
        o.found = "'" + obj->name() + "' has no renderer with a main texture";
        return o;
    }
    char* end = nullptr;
    const long x = std::strtol(c.word(at + 2).c_str(), &end, 10);
    const bool xOk = *end == '\0';
    const long y = std::strtol(c.word(at + 3).c_str(), &end, 10);
    if (!xOk || *end != '\0' || x < 0 || y < 0 || x >= tex->width() || y >= tex->height()) {
        o.found = "texel (" + c.word(at + 2) + ", " + c.word(at + 3) + ") is not on the " +
                  std::to_string(tex->width()) + " x " + std::to_string(tex->height()) + " texture";
        return o;
    }
    const Color32 px = tex->getPixel32(static_cast<int>(x), static_cast<int>(y));
    const float brightness =
        (static_cast<float>(px.r) + static_cast<float>(px.g) + static_cast<float>(px.b)) /
        (3.0f * 255.0f);
    o.ok = compareValues(Value(brightness), c.word(at + 4), parseValue(c.words[at + 5]));
    o.found = "brightness " + toString(Value(brightness));
    return o;
}

ScenarioRunner::Outcome ScenarioRunner::evaluate(const Command& c, size_t at, size_t end) {
    (void)end;
    Engine& engine = game_->engine();
    const std::string& k = c.word(at);
    auto w = [&](size_t i) -> const Word& { return c.words[at + 1 + i]; };
    Outcome o;
    auto result = [&](bool ok, std::string found) {
        o.ok = ok;
        o.found = std::move(found);
        return o;
    };
    if (k == "sceneindex") {
        return checkSceneIndex(c, at);
    }
    if (k == "texel") {
        return checkTexel(c, at);
    }
    if (k == "scene" || k == "notscene") {
        const std::string& name = engine.activeScene().name();
        bool is = name == w(0).text;
        return result(k == "scene" ? is : !is, "scene \"" + name + "\"");
    }
    if (k == "pref") {
        Store& st = engine.store();
        const std::string& key = w(1).text;
        Value found;
        if (w(0).text == "int") {
            found = st.getInt(key);
        } else {
            found = st.getString(key);
        }
        Value expected = w(0).text == "int" ? parseValue(w(3)) : Value(w(3).text);
        std::string shown = toString(found);
        if (!st.hasKey(key)) {
            shown += " (absent)";
        }
        return result(compareValues(found, w(2).text, expected), shown);
    }
    if (k == "haskey" || k == "nokey") {
        bool has = engine.store().hasKey(w(0).text);
        return result(k == "haskey" ? has : !has, has ? "present" : "absent");
    }
    if (k == "static") {
        const auto* e = StaticFields::instance().find(w(0).text);
        if (!e || !e->get) {
            return result(false, "no static field " + w(0).text);
        }
        Value found = e->get();
        return result(compareValues(found, w(1).text, parseValue(w(2))), toString(found));
    }
    if (k == "field") {
        const std::string& selector = w(0).text;
        size_t dot = selector.find('.');
        Component* comp = findComponent(selector.substr(0, dot));
        if (!comp) {
            return result(false, "no component " + selector.substr(0, dot));
        }
        const FieldInfo* f = comp->classInfo().field(selector.substr(dot + 1));
        if (!f || !f->get) {
            return result(false, "no readable field " + selector);
        }
        Value found = f->get(*comp);
        return result(compareValues(found, w(1).text, parseValue(w(2))), toString(found));
    }
    if (k == "active") {
        std::string why;
        GameObject* obj = resolvePath(w(0).text, why);
        bool active = obj && obj->activeInHierarchy();
        bool want = w(1).text == "true";
        return result(active == want, obj ? (active ? "active" : "inactive") : "missing: " + why);
    }
    if (k == "text") {
        std::string why;
        GameObject* obj = resolvePath(w(0).text, why);
        if (!obj) {
            return result(false, why);
        }
        const Text* t = engine.ui().findText(*obj);
        if (!t) {
            return result(false, "'" + obj->name() + "' shows no text");
        }
        return result(t->text == w(1).text, "\"" + t->text + "\"");
    }
    if (k == "interactable") {
        std::string why;
        GameObject* obj = resolvePath(w(0).text, why);
        if (!obj) {
            return result(false, why);
        }
        bool is = engine.ui().isInteractable(*obj);
        return result(is == (w(1).text == "true"), is ? "interactable" : "not interactable");
    }
    if (k == "distance") {
        std::string why;
        GameObject* a = resolvePath(w(0).text, why);
        if (!a) {
            return result(false, why);
        }
        GameObject* b = resolvePath(w(1).text, why);
        if (!b) {
            return result(false, why);
        }
        float d = distance(a->transform().position(), b->transform().position());
        return result(compareValues(Value(d), w(2).text, parseValue(w(3))), toString(Value(d)));
    }
    if (k == "speed" || k == "tilt" || k == "upright") {
        const std::vector<Word> args(c.words.begin() + static_cast<long>(at) + 1,
                                     c.words.begin() + static_cast<long>(end));
        return k == "speed"  ? evaluateSpeed(args)
               : k == "tilt" ? evaluateTilt(args)
                             : evaluateUpright(args);
    }
    if (k == "missing" || k == "present") {
        return evaluatePresence(k, w(0).text);
    }
    if (k == "log" || k == "nolog") {
        bool has = logContains(w(0).text);
        return result(k == "log" ? has : !has, has ? "in the log" : "not in the log");
    }
    if (k == "timescale") {
        Value found = engine.time().timeScale;
        return result(compareValues(found, w(0).text, parseValue(w(1))), toString(found));
    }
    if (k == "ad") {
        auto visible = AdsSdk::instance().adVisible(w(0).text);
        if (!visible) {
            return result(false, "no ad slot named " + w(0).text);
        }
        return result(*visible == (w(1).text == "true"), *visible ? "showing" : "not showing");
    }
    if (k == "lives") {
        Value found = LivesService::instance().lives();
        return result(compareValues(found, w(0).text, parseValue(w(1))), toString(found));
    }
    if (k == "volume") {
        Value found = engine.audio().volume();
        return result(compareValues(found, w(0).text, parseValue(w(1))), toString(found));
    }
    if (k == "paused") {
        bool paused = engine.audio().paused();
        return result(paused == (w(0).text == "true"), paused ? "paused" : "not paused");
    }
    if (k == "played" || k == "notplayed") {
        Component* player = findComponent("Bgsoundscript");
        if (!player) {
            return result(false, "no sound player (Bgsoundscript) in the game");
        }
        const FieldInfo* f = player->classInfo().field(w(0).text);
        if (!f || f->kind != FieldKind::Asset) {
            return result(false, "the sound player has no clip " + w(0).text);
        }
        const auto* clip = static_cast<const AudioClip*>(f->asset(*player));
        bool started = false;
        for (const auto& p : engine.audio().played()) {
            if (p.clip == clip && p.frame >= lastRunFirstFrame_ && p.frame <= lastRunLastFrame_) {
                started = true;
            }
        }
        return result(k == "played" ? started : !started,
                      started ? "started in the last run of frames" : "not started then");
    }
    return result(false, "'" + k + "' cannot be checked in this build yet");
}

namespace {

/// The rigid body that moves `o`: its own, or that of its nearest ancestor with one (a body
/// switched off, such as a wreck part still on its vehicle, does not count).
Rigidbody* movingBody(GameObject* o) {
    for (; o; o = o->parent()) {
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) {
            return rb;
        }
    }
    return nullptr;
}

float tiltOf(const GameObject& o) {
    return angleBetween(o.transform().up(), Vec3::up());
}

}  // namespace

ScenarioRunner::Outcome ScenarioRunner::evaluateSpeed(const std::vector<Word>& w) {
    Outcome o;
    std::string why;
    GameObject* obj = resolvePath(w[0].text, why);
    Rigidbody* rb = obj ? movingBody(obj) : nullptr;
    if (!rb) {
        o.ok = false;
        o.found = obj ? "'" + obj->name() + "' has no rigid body" : why;
        return o;
    }
    const Value speed = rb->velocity().length();
    o.ok = compareValues(speed, w[1].text, parseValue(w[2]));
    o.found = toString(speed) + " m/s";
    return o;
}

ScenarioRunner::Outcome ScenarioRunner::evaluateTilt(const std::vector<Word>& w) {
    Outcome o;
    std::string why;
    GameObject* obj = resolvePath(w[0].text, why);
    if (!obj) {
        o.ok = false;
        o.found = why;
        return o;
    }
    const Value tilt = tiltOf(*obj);
    o.ok = compareValues(tilt, w[1].text, parseValue(w[2]));
    o.found = toString(tilt) + " degrees";
    return o;
}

ScenarioRunner::Outcome ScenarioRunner::evaluateUpright(const std::vector<Word>& w) {
    Outcome o;
    std::string why;
    GameObject* obj = resolvePath(w[0].text, why);
    if (!obj) {
        o.ok = false;
        o.found = why;
        return o;
    }
    // Upright: its up within 30 degrees of the world's.
    const float tilt = tiltOf(*obj);
    const bool upright = tilt <= 30;
    o.ok = upright == (w[1].text == "true");
    o.found = std::string(upright ? "upright" : "not upright") + ", tilted " +
              toString(Value(tilt)) + " degrees";
    return o;
}

ScenarioRunner::Outcome ScenarioRunner::evaluatePresence(const std::string& kind,
                                                         const std::string& path) {
    Outcome o;
    std::string why;
    const GameObject* obj = resolvePath(path, why);
    o.ok = kind == "present" ? obj != nullptr : obj == nullptr;
    o.found = obj ? "present" : "missing: " + why;
    return o;
}

void ScenarioRunner::teleportBy(const Command& c) {
    std::string why;
    GameObject* obj = resolvePath(c.word(1), why);
    if (!obj) {
        fail(c, why);
        return;
    }
    auto number = [&c](size_t i) { return std::strtof(c.word(i).c_str(), nullptr); };
    const Vec3 by{number(3), number(4), number(5)};
    // With angles: yaw, pitch and roll in degrees, as the world rotation.
    const Quat rot =
        c.size() == 9 ? Quat::euler(number(7), number(6), number(8)) : obj->transform().rotation();
    obj->teleportTo(obj->transform().position() + by, rot);
}

void ScenarioRunner::execute(const Command& c) {
    Engine& engine = game_->engine();
    const std::string& k = c.word(0);
    if (k == "frames") {
        int n = std::atoi(c.word(1).c_str());
        runFrames(n < 0 ? 0 : n);
        return;
    }
    if (k == "seconds") {
        double s = std::strtod(c.word(1).c_str(), nullptr);
        lastRunFirstFrame_ = engine.time().frameCount + 1;
        double elapsed = 0;
        while (elapsed + frameTime_ * 0.5 < s) {
            frame();
            elapsed += frameTime_;
        }
        lastRunLastFrame_ = game_->engine().time().frameCount;
        return;
    }
    if (k == "until") {
        size_t end = c.size();
        double within = 60;
        if (c.size() >= 3 && c.word(c.size() - 2) == "within") {
            within = std::strtod(c.word(c.size() - 1).c_str(), nullptr);
            end = c.size() - 2;
        }
        lastRunFirstFrame_ = game_->engine().time().frameCount + 1;
        double elapsed = 0;
        Outcome o = evaluate(c, 1, end);
        while (!o.ok && elapsed + frameTime_ * 0.5 < within) {
            frame();
            elapsed += frameTime_;
            o = evaluate(c, 1, end);
        }
        lastRunLastFrame_ = game_->engine().time().frameCount;
        if (!o.ok) {
            o.found += ", still after " + toString(Value(static_cast<float>(elapsed))) + " s";
        }
        report(c, o, true);
        return;
    }
    if (k == "expect") {
        report(c, evaluate(c, 1, c.size()), true);
        return;
    }
    if (k == "set") {
        const std::string& what = c.word(1);
        if (what == "pref") {
            if (c.word(2) == "int") {
                auto v = toInt(parseValue(c.words[4]));
                if (!v) {
                    fail(c, "'" + c.word(4) + "' is not a 32-bit integer");
                    return;
                }
                engine.store().setInt(c.word(3), *v);
            } else {
                engine.store().setString(c.word(3), c.word(4));
            }
            return;
        }
        if (what == "static") {
            const auto* e = StaticFields::instance().find(c.word(2));
            if (!e || !e->set) {
                fail(c, "no static field " + c.word(2));
                return;
            }
            if (!e->set(parseValue(c.words[3]))) {
                fail(c, "'" + c.word(3) + "' does not fit " + c.word(2));
            }
            return;
        }
        const std::string& selector = c.word(2);
        size_t dot = selector.find('.');
        Component* comp = findComponent(selector.substr(0, dot));
        if (!comp) {
            fail(c, "no component of class " + selector.substr(0, dot) + " in the scene");
            return;
        }
        const FieldInfo* f = comp->classInfo().field(selector.substr(dot + 1));
        if (!f || !f->set) {
            fail(c, selector.substr(0, dot) + " has no writable field " + selector.substr(dot + 1));
            return;
        }
        if (!f->set(*comp, parseValue(c.words[3]))) {
            fail(c, "'" + c.word(3) + "' does not fit " + selector);
        }
        return;
    }
    if (k == "call") {
        const std::string& selector = c.word(1);
        size_t dot = selector.find('.');
        std::string cls = selector.substr(0, dot);
        std::string opName = selector.substr(dot + 1);
        Component* comp = findComponent(cls);
        if (!comp) {
            fail(c, "no component of class " + cls + " in the scene");
            return;
        }
        std::vector<Value> args;
        for (size_t i = 2; i < c.size(); ++i) {
            args.push_back(parseValue(c.words[i]));
        }
        const OpInfo* op = comp->classInfo().op(opName, static_cast<int>(args.size()));
        if (!op) {
            fail(c, cls + " has no operation " + opName + " taking " + std::to_string(args.size()) +
                        " argument(s)");
            return;
        }
        if (!op->call(*comp, args)) {
            fail(c, "the arguments do not fit " + selector);
        }
        return;
    }
    if (k == "click") {
        std::string why;
        GameObject* obj = resolvePath(c.word(1), why);
        if (!obj) {
            fail(c, why);
            return;
        }
        if (!engine.ui().click(*obj, &why)) {
            fail(c, why);
        }
        return;
    }
    if (k == "tap" || k == "touch") {
        Input& in = engine.input();
        size_t at = k == "tap" ? 1 : 2;
        float x = std::strtof(c.word(at).c_str(), nullptr);
        float y = std::strtof(c.word(at + 1).c_str(), nullptr);
        const std::string phase = k == "tap" ? "tap" : c.word(1);
        if (phase == "tap" || phase == "down") {
            in.queuePointerDown(x, y);
        }
        if (phase == "move") {
            in.queuePointerMove(x, y);
        }
        if (phase == "tap" || phase == "up") {
            in.queuePointerUp(x, y);
        }
        return;
    }
    if (k == "key" || k == "hold" || k == "release") {
        Input& in = engine.input();
        const std::string& name = c.word(1);
        if (!Input::keyName(name)) {
            fail(c, "unknown key '" + name + "'");
            return;
        }
        if (k != "release") {
            in.queueKeyDown(name);
        }
        if (k != "hold") {
            in.queueKeyUp(name);
        }
        return;
    }
    if (k == "teleport" && c.size() >= 3 && c.word(2) == "by") {
        teleportBy(c);
        return;
    }
    if (k == "teleport") {
        std::string why;
        GameObject* obj = resolvePath(c.word(1), why);
        if (!obj) {
            fail(c, why);
            return;
        }
        if (c.size() == 4 && c.word(2) == "to") {
            GameObject* target = resolvePath(c.word(3), why);
            if (!target) {
                fail(c, why);
                return;
            }
            obj->teleportTo(target->transform().position(), target->transform().rotation());
        } else {
            Vec3 p{std::strtof(c.word(2).c_str(), nullptr), std::strtof(c.word(3).c_str(), nullptr),
                   std::strtof(c.word(4).c_str(), nullptr)};
            Quat rot = c.size() == 6 ? Quat::euler(0, std::strtof(c.word(5).c_str(), nullptr), 0)
                                     : obj->transform().rotation();
            obj->teleportTo(p, rot);
        }
        return;
    }
    if (k == "lives") {
        LivesService::instance().setLives(std::atoi(c.word(1).c_str()));
        return;
    }
    if (k == "ads") {
        AdsSdk& ads = AdsSdk::instance();
        const std::string& what = c.word(1);
        if (what == "fill") {
            ads.setFill(c.word(2) == "on");
        } else if (what == "delay") {
            ads.setLoadDelay(std::strtod(c.word(2).c_str(), nullptr));
        } else if (what == "finish") {
            if (!ads.finishRewarded()) {
                fail(c, "no rewarded video is showing");
            }
        } else if (!ads.closeShowing()) {
            fail(c, "no ad is showing");
        }
        return;
    }
    if (k == "wallclock") {
        LivesService::instance().advanceClock(
            static_cast<int64_t>(std::llround(std::strtod(c.word(2).c_str(), nullptr))));
        return;
    }
    if (k == "dump") {
        const std::string& what = c.word(1);
        if (what == "prefs") {
            for (const auto& e : engine.store().entries()) {
                out_ << "  " << e.key << " "
                     << (e.isString ? "string \"" + e.stringValue + "\""
                                    : "int " + std::to_string(e.intValue))
                     << "\n";
            }
        } else if (what == "log") {
            for (const auto& l : earlierLog_) {
                out_ << "  " << l << "\n";
            }
            for (const auto& l : engine.log().lines()) {
                out_ << "  " << l << "\n";
            }
        } else {
            std::function<void(GameObject*, const std::string&)> print =
                [&](GameObject* o, const std::string& prefix) {
                    std::string path = prefix.empty() ? o->name() : prefix + "/" + o->name();
                    out_ << "  " << path << (o->activeInHierarchy() ? " [active]" : " [inactive]");
                    if (o->tag() != "Untagged") {
                        out_ << " tag=" << o->tag();
                    }
                    for (const auto& comp : o->components()) {
                        out_ << " " << comp->classInfo().name();
                    }
                    out_ << "\n";
                    for (GameObject* ch : o->children()) {
                        print(ch, path);
                    }
                };
            out_ << "scene \"" << engine.activeScene().name() << "\"\n";
            for (GameObject* r : engine.activeScene().roots()) {
                print(r, "");
            }
            out_ << "persistent\n";
            for (GameObject* r : engine.persistentScene().roots()) {
                print(r, "");
            }
        }
        return;
    }
    if (k == "screenshot") {
        std::string why;
        if (!shots_) {
            shots_ =
                std::make_unique<OffscreenRenderer>(options_.screenWidth, options_.screenHeight);
            if (!shots_->init(&why)) {
                fail(c, "no renderer for screenshots: " + why);
                shots_.reset();
                return;
            }
        }
        shotAds_ = std::make_unique<SimulatedAds>(engine);
        shots_->renderer().setAdOverlay(shotAds_.get());
        if (!shots_->capture(engine, c.word(1), &why)) {
            fail(c, why);
        }
        shots_->renderer().setAdOverlay(nullptr);
        return;
    }
    if (k == "restart") {
        if (!ownGame_) {
            fail(c, "the game is played elsewhere and cannot be restarted from here");
            return;
        }
        // The player quits and starts the game again: statics start afresh, the save
        // folder is kept.
        game_->shutdown();
        for (const auto& l : game_->engine().log().lines()) {
            earlierLog_.push_back(l);
        }
        ownGame_.reset();
        game_ = nullptr;
        StaticFields::instance().resetAll();
        // The outside services forget the old process but keep what the script set.
        AdsSdk& ads = AdsSdk::instance();
        bool fill = ads.fill();
        double delay = ads.loadDelay();
        ads.reset();
        ads.setFill(fill);
        ads.setLoadDelay(delay);
        PushService::instance().reset();
        ownGame_ = std::make_unique<Game>(options_);
        game_ = ownGame_.get();
        return;
    }
    fail(c, "'" + k + "' is not available in this build yet");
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
