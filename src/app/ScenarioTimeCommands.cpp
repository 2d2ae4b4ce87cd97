// Commands that run time: frames, seconds, until (with expect, which checks without
// running), the frame time of the frames that follow, and restart, which starts the game
// again as a new process.

#include <cmath>
#include <string>

#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/ScriptNumbers.h"
#include "platform/core/Value.h"

namespace fg {

namespace {

Failure runFrames(ScenarioRunner& r, const CommandArgs& a) {
    int n = a.integer(0);
    r.runFrames(n < 0 ? 0 : n);
    return std::nullopt;
}

/// `dt S`: the real time of each frame from now on, as a window's frames vary.
Failure runDt(ScenarioRunner& r, const CommandArgs& a) {
    const double s = a.number(0);
    if (!(s > 0)) {
        return "a frame lasts some time, more than 0 seconds, not " + a.text(0);
    }
    r.setFrameTime(static_cast<float>(s));
    return std::nullopt;
}

Failure runSeconds(ScenarioRunner& r, const CommandArgs& a) {
    r.runFramesFor(a.number(0));
    return std::nullopt;
}

/// `expect CONDITION`: the condition is a clause of its own.
std::optional<std::string> parseExpect(Command& c, size_t first, size_t end) {
    return parseClause(c, first, end, true, c.condition);
}

/// `until CONDITION [within S]`.
std::optional<std::string> parseUntil(Command& c, size_t first, size_t end) {
    if (end - first >= 2 && !c.words[end - 2].quoted && c.word(end - 2) == "within") {
        const std::string& s = c.word(end - 1);
        if (!parseScriptDecimal(s, 0, kScriptMaxSeconds)) {
            if (!parseScriptDecimal(s, -INFINITY, INFINITY) && !isForeignNumber(s)) {
                return "'" + s + "' is not a number";
            }
            return numberProblem(s, "a number of seconds", 0, kScriptMaxSeconds);
        }
        end -= 2;
    }
    return parseClause(c, first, end, true, c.condition);
}

Failure runExpect(ScenarioRunner& r, const CommandArgs& a) {
    r.report(a.command(), r.checkCondition(a.command()));
    return std::nullopt;
}

Failure runUntil(ScenarioRunner& r, const CommandArgs& a) {
    const Command& c = a.command();
    double within = 60;
    if (c.condition.end < c.size()) {
        within = parseScriptDecimal(c.word(c.size() - 1), 0, kScriptMaxSeconds).value_or(0);
    }
    Outcome o;
    double elapsed = r.runFramesFor(within, [&] {
        o = r.checkCondition(c);
        return o.ok;
    });
    if (!o.ok) {
        o.found += ", still after " + toString(Value(static_cast<float>(elapsed))) + " s";
    }
    r.report(c, o);
    return std::nullopt;
}

Failure runRestart(ScenarioRunner& r, const CommandArgs&) {
    return r.restartGame();
}

}  // namespace

void addTimeCommands(std::vector<CommandEntry>& t) {
    t.push_back({.name = "frames", .forms = {"N"}, .run = runFrames});
    t.push_back({.name = "seconds", .forms = {"S"}, .run = runSeconds});
    t.push_back(
        {.name = "until", .forms = {"CONDITION [within S]"}, .run = runUntil, .parse = parseUntil});
    t.push_back({.name = "expect", .forms = {"CONDITION"}, .run = runExpect, .parse = parseExpect});
    t.push_back({.name = "dt", .forms = {"S"}, .run = runDt});
    t.push_back({.name = "restart", .forms = {}, .run = runRestart, .recordAsWritten = true});
}

}  // namespace fg
