// Commands that act as the player: taps on UI elements and screen pixels, keys and the game
// pad, and calls of the operations that buttons reach.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace fg {

namespace {

Failure runClick(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return why;
    }
    if (!r.engine().ui().click(*obj, &why)) {
        return why;
    }
    return std::nullopt;
}

Failure runTap(ScenarioRunner& r, const CommandArgs& a) {
    Input& in = r.engine().input();
    in.queuePointerDown(a.real(0), a.real(1));
    in.queuePointerUp(a.real(0), a.real(1));
    return std::nullopt;
}

/// `touch down|move|up X Y [FINGER]`: finger 0 (the mouse, the first finger) unless given.
Failure runTouch(ScenarioRunner& r, const CommandArgs& a, PointerAction action) {
    const int id = a.size() > 2 ? a.integer(2) : 0;
    Input& in = r.engine().input();
    switch (action) {
        case PointerAction::Down:
            in.queuePointerDown(a.real(0), a.real(1), id);
            break;
        case PointerAction::Move:
            in.queuePointerMove(a.real(0), a.real(1), id);
            break;
        case PointerAction::Up:
            in.queuePointerUp(a.real(0), a.real(1), id);
            break;
    }
    return std::nullopt;
}

Failure runTouchDown(ScenarioRunner& r, const CommandArgs& a) {
    return runTouch(r, a, PointerAction::Down);
}

Failure runTouchMove(ScenarioRunner& r, const CommandArgs& a) {
    return runTouch(r, a, PointerAction::Move);
}

Failure runTouchUp(ScenarioRunner& r, const CommandArgs& a) {
    return runTouch(r, a, PointerAction::Up);
}

/// A key or a pad button going down (`down`) and up (`up`) as the command asks, through
/// the input's queue as a real pad's.
Failure pressKey(ScenarioRunner& r, const CommandArgs& a, bool down, bool up) {
    const std::string& name = a.text(0);
    auto canonical = Input::keyName(name);
    if (!canonical) {
        return "unknown key '" + name + "'";
    }
    if (Input::isTriggerKey(*canonical)) {
        return *canonical + " is pressed by its axis: axis " + *canonical + " V";
    }
    Input& in = r.engine().input();
    if (down) {
        in.queueKeyDown(name);
    }
    if (up) {
        in.queueKeyUp(name);
    }
    return std::nullopt;
}

Failure runKey(ScenarioRunner& r, const CommandArgs& a) {
    return pressKey(r, a, true, true);
}

Failure runHold(ScenarioRunner& r, const CommandArgs& a) {
    return pressKey(r, a, true, false);
}

Failure runRelease(ScenarioRunner& r, const CommandArgs& a) {
    return pressKey(r, a, false, true);
}

/// `axis NAME V`: a pad axis within its range.
std::optional<std::string> parseAxis(Command& c, size_t first, size_t end) {
    if (end - first != 2) {
        return std::string("expected: axis NAME V");
    }
    auto name = Input::axisName(c.word(first));
    if (!name) {
        return "unknown axis '" + c.word(first) +
               "' (pad:leftx, pad:lefty, pad:rightx, pad:righty, pad:lefttrigger, "
               "pad:righttrigger)";
    }
    const std::string& v = c.word(first + 1);
    char* stop = nullptr;
    const double value = std::strtod(v.c_str(), &stop);
    if (v.empty() || stop != v.c_str() + v.size()) {
        return "'" + v + "' is not a number";
    }
    const double low = Input::isTriggerKey(*name) ? 0 : -1;
    if (!(value >= low && value <= 1)) {
        return *name + " reads from " + (low < 0 ? "-1" : "0") + " to 1, not " + v;
    }
    return std::nullopt;
}

/// A new reading of a pad axis, through the input's queue as a real pad's.
Failure runAxis(ScenarioRunner& r, const CommandArgs& a) {
    if (!r.engine().input().queueAxis(a.text(0), a.real(1))) {
        return "unknown axis '" + a.text(0) + "'";
    }
    return std::nullopt;
}

Failure runCall(ScenarioRunner& r, const CommandArgs& a) {
    const std::string& selector = a.text(0);
    size_t dot = selector.find('.');
    std::string cls = selector.substr(0, dot);
    std::string opName = selector.substr(dot + 1);
    Component* comp = r.findComponent(cls);
    if (!comp) {
        return "no component of class " + cls + " in the scene";
    }
    std::vector<Value> args;
    for (size_t i = 1; i < a.size(); ++i) {
        args.push_back(parseValue(a.word(i)));
    }
    const OpInfo* op = comp->classInfo().op(opName, static_cast<int>(args.size()));
    if (!op) {
        return cls + " has no operation " + opName + " taking " + std::to_string(args.size()) +
               " argument(s)";
    }
    if (!op->call(*comp, args)) {
        return "the arguments do not fit " + selector;
    }
    return std::nullopt;
}

}  // namespace

void addPlayerCommands(std::vector<CommandEntry>& t) {
    t.push_back({.name = "click", .forms = {"PATH"}, .run = runClick});
    t.push_back({.name = "tap", .forms = {"X Y"}, .run = runTap});
    t.push_back({.name = "touch down", .forms = {"X Y [FINGER]"}, .run = runTouchDown});
    t.push_back({.name = "touch move", .forms = {"X Y [FINGER]"}, .run = runTouchMove});
    t.push_back({.name = "touch up", .forms = {"X Y [FINGER]"}, .run = runTouchUp});
    t.push_back({.name = "key", .forms = {"NAME"}, .run = runKey});
    t.push_back({.name = "hold", .forms = {"NAME"}, .run = runHold});
    t.push_back({.name = "release", .forms = {"NAME"}, .run = runRelease});
    t.push_back({.name = "axis", .forms = {"NAME V"}, .run = runAxis, .parse = parseAxis});
    // A call acts on the world without input: a recording of a scripted run writes it down.
    t.push_back({.name = "call",
                 .forms = {"CLASS.OPERATION [ARG...]"},
                 .run = runCall,
                 .recordAsWritten = true});
}

}  // namespace fg
