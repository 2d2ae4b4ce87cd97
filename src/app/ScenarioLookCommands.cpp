// Commands that look: the object tree, the store, the log, the world hash and a picture of
// the frame.

#include <functional>
#include <ostream>
#include <string>

#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/store/Store.h"

namespace fg {

namespace {

// Walks depth first, each parent before its children, through the active scene and then the
// persistent one. The printed paths have the form that resolvePath reads, so they can be copied
// into a command.
Failure runDumpTree(ScenarioRunner& r, const CommandArgs&) {
    Engine& engine = r.engine();
    std::ostream& out = r.out();
    // A std::function and not a plain lambda variable, because the body calls itself by name for
    // the children.
    std::function<void(GameObject*, const std::string&)> print = [&](GameObject* o,
                                                                     const std::string& prefix) {
        // A root starts its own path and a child extends its parent's, for example Canvas, then
        // Canvas/Menu, then Canvas/Menu/Play.
        std::string path = prefix.empty() ? o->name() : prefix + "/" + o->name();
        out << "  " << path << (o->activeInHierarchy() ? " [active]" : " [inactive]");
        if (o->tag() != "Untagged") {
            out << " tag=" << o->tag();
        }
        // These are the class names that findComponent matches, so they also serve in `field`,
        // `call` and @CLASS paths.
        for (const auto& comp : o->components()) {
            out << " " << comp->classInfo().name();
        }
        out << "\n";
        for (GameObject* ch : o->children()) {
            print(ch, path);
        }
    };
    out << "scene \"" << engine.activeScene().name() << "\"\n";
    for (GameObject* root : engine.activeScene().roots()) {
        print(root, "");
    }
    out << "persistent\n";
    for (GameObject* root : engine.persistentScene().roots()) {
        print(root, "");
    }
    return std::nullopt;
}

Failure runDumpPrefs(ScenarioRunner& r, const CommandArgs&) {
    for (const auto& e : r.engine().store().entries()) {
        // Strings are quoted so that a stored "5" can be told from the int 5.
        r.out() << "  " << e.key << " "
                << (e.isString ? "string \"" + e.stringValue + "\""
                               : "int " + std::to_string(e.intValue))
                << "\n";
    }
    return std::nullopt;
}

Failure runDumpLog(ScenarioRunner& r, const CommandArgs&) {
    // Includes the lines kept from games before a restart, oldest first.
    for (const auto& l : r.logLines()) {
        r.out() << "  " << l << "\n";
    }
    return std::nullopt;
}

Failure runDumpHash(ScenarioRunner& r, const CommandArgs&) {
    // The same hash that the `hash` condition compares.
    r.out() << "  hash " << hashHex(worldHash(r.engine())) << " at frame "
            << r.engine().time().frameCount << "\n";
    return std::nullopt;
}

Failure runScreenshot(ScenarioRunner& r, const CommandArgs& a) {
    return r.screenshot(a.text(0));
}

}  // namespace

// These entries carry `run` instead of `check`: they are actions that the runner executes. The
// dumps return no failure and count neither as passed nor as failed; `screenshot` can fail.
void addLookCommands(std::vector<CommandEntry>& t) {
    t.push_back({.name = "dump tree", .forms = {}, .run = runDumpTree});
    t.push_back({.name = "dump prefs", .forms = {}, .run = runDumpPrefs});
    t.push_back({.name = "dump log", .forms = {}, .run = runDumpLog});
    t.push_back({.name = "dump hash", .forms = {}, .run = runDumpHash});
    t.push_back({.name = "screenshot", .forms = {"FILE"}, .run = runScreenshot});
}

}  // namespace fg
