// Commands that set up and fake the world: the store, static and component fields, where
// objects stand, the lives service's clock and count, and the ads service.

#include <cmath>
#include <string>

#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "services/ProcessServices.h"

namespace fg {

namespace {

Failure runSetPrefInt(ScenarioRunner& r, const CommandArgs& a) {
    auto v = toInt(parseValue(a.word(1)));
    if (!v) {
        return "'" + a.text(1) + "' is not a 32-bit integer";
    }
    r.engine().store().setInt(a.text(0), *v);
    return std::nullopt;
}

Failure runSetPrefString(ScenarioRunner& r, const CommandArgs& a) {
    r.engine().store().setString(a.text(0), a.text(1));
    return std::nullopt;
}

Failure runSetStatic(ScenarioRunner&, const CommandArgs& a) {
    const auto* e = StaticFields::instance().find(a.text(0));
    if (!e || !e->set) {
        return "no static field " + a.text(0);
    }
    if (!e->set(parseValue(a.word(1)))) {
        return "'" + a.text(1) + "' does not fit " + a.text(0);
    }
    return std::nullopt;
}

Failure runSetField(ScenarioRunner& r, const CommandArgs& a) {
    const std::string& selector = a.text(0);
    size_t dot = selector.find('.');
    std::string cls = selector.substr(0, dot);
    std::string field = selector.substr(dot + 1);
    Component* comp = r.findComponent(cls);
    if (!comp) {
        return "no component of class " + cls + " in the scene";
    }
    const FieldInfo* f = comp->classInfo().field(field);
    if (!f || !f->set) {
        return cls + " has no writable field " + field;
    }
    if (!f->set(*comp, parseValue(a.word(1)))) {
        return "'" + a.text(1) + "' does not fit " + selector;
    }
    return std::nullopt;
}

/// `teleport PATH X Y Z [YAW]` (form 0), `teleport PATH to PATH2` (form 1) or
/// `teleport PATH by DX DY DZ [YAW PITCH ROLL]` (form 2).
Failure runTeleport(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return why;
    }
    if (a.form() == 2) {
        const Vec3 by{a.real(2), a.real(3), a.real(4)};
        // With angles: yaw, pitch and roll in degrees, as the world rotation.
        const Quat rot = a.size() == 8 ? Quat::euler(a.real(6), a.real(5), a.real(7))
                                       : obj->transform().rotation();
        obj->teleportTo(obj->transform().position() + by, rot);
        return std::nullopt;
    }
    if (a.form() == 1) {
        GameObject* target = r.resolvePath(a.text(2), why);
        if (!target) {
            return why;
        }
        obj->teleportTo(target->transform().position(), target->transform().rotation());
        return std::nullopt;
    }
    Vec3 p{a.real(1), a.real(2), a.real(3)};
    Quat rot = a.size() == 5 ? Quat::euler(0, a.real(4), 0) : obj->transform().rotation();
    obj->teleportTo(p, rot);
    return std::nullopt;
}

/// `set active PATH true|false`: as a panel's own button would, the object's own flag;
/// on-enable and on-disable run at once, and an object under a hidden parent stays hidden.
Failure runSetActive(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return why;
    }
    obj->setActive(a.text(1) == "true");
    return std::nullopt;
}

Failure runWallclockAdvance(ScenarioRunner& r, const CommandArgs& a) {
    r.advanceClock(a.number(0));
    return std::nullopt;
}

/// `wallclock at SECONDS`: the lives' clock reads that Unix time (a fraction counts
/// towards the next second), then goes on with the frames as before.
Failure runWallclockAt(ScenarioRunner& r, const CommandArgs& a) {
    const double s = a.number(0);
    if (!(s >= 0 && s < static_cast<double>(LivesService::kLatestTime) + 1)) {
        return "the wall clock reads from 0 to " + std::to_string(LivesService::kLatestTime) +
               " seconds since 1970, not " + a.text(0);
    }
    r.setClock(s);
    return std::nullopt;
}

/// `screen WIDTH HEIGHT`: the screen changes size, as a window resized or made full screen.
Failure runScreen(ScenarioRunner& r, const CommandArgs& a) {
    r.setScreen(a.integer(0), a.integer(1));
    return std::nullopt;
}

Failure runLives(ScenarioRunner& r, const CommandArgs& a) {
    r.services().lives().setLives(a.integer(0));
    return std::nullopt;
}

Failure runAdsFill(ScenarioRunner& r, const CommandArgs& a) {
    r.services().ads().setFill(a.text(0) == "on");
    return std::nullopt;
}

Failure runAdsDelay(ScenarioRunner& r, const CommandArgs& a) {
    r.services().ads().setLoadDelay(a.number(0));
    return std::nullopt;
}

Failure runAdsFinish(ScenarioRunner& r, const CommandArgs&) {
    if (!r.services().ads().finishRewarded()) {
        return "no rewarded video is showing";
    }
    return std::nullopt;
}

Failure runAdsClose(ScenarioRunner& r, const CommandArgs&) {
    if (!r.services().ads().closeShowing()) {
        return "no ad is showing";
    }
    return std::nullopt;
}

}  // namespace

void addWorldCommands(std::vector<CommandEntry>& t) {
    // Changes of the world a recording of a scripted run writes down as they stand; the
    // ads the player closes and the screen it records as it sees them.
    t.push_back({.name = "set pref int",
                 .forms = {"KEY N"},
                 .run = runSetPrefInt,
                 .recordAsWritten = true});
    t.push_back({.name = "set pref string",
                 .forms = {"KEY VALUE"},
                 .run = runSetPrefString,
                 .recordAsWritten = true});
    t.push_back({.name = "set static",
                 .forms = {"CLASS.FIELD VALUE"},
                 .run = runSetStatic,
                 .recordAsWritten = true});
    t.push_back({.name = "set field",
                 .forms = {"CLASS.FIELD VALUE"},
                 .run = runSetField,
                 .recordAsWritten = true});
    t.push_back({.name = "set active",
                 .forms = {"PATH true|false"},
                 .run = runSetActive,
                 .recordAsWritten = true});
    t.push_back(
        {.name = "teleport",
         .forms = {"PATH X Y Z [YAW]", "PATH to PATH2", "PATH by DX DY DZ [YAW PITCH ROLL]"},
         .run = runTeleport,
         .recordAsWritten = true});
    t.push_back({.name = "wallclock advance",
                 .forms = {"S"},
                 .run = runWallclockAdvance,
                 .recordAsWritten = true});
    t.push_back({.name = "wallclock at",
                 .forms = {"SECONDS"},
                 .run = runWallclockAt,
                 .recordAsWritten = true});
    t.push_back({.name = "screen", .forms = {"WIDTH HEIGHT"}, .run = runScreen});
    t.push_back({.name = "lives", .forms = {"N"}, .run = runLives, .recordAsWritten = true});
    t.push_back(
        {.name = "ads fill", .forms = {"on|off"}, .run = runAdsFill, .recordAsWritten = true});
    t.push_back({.name = "ads delay", .forms = {"S"}, .run = runAdsDelay, .recordAsWritten = true});
    t.push_back({.name = "ads finish", .forms = {}, .run = runAdsFinish});
    t.push_back({.name = "ads close", .forms = {}, .run = runAdsClose});
}

}  // namespace fg
