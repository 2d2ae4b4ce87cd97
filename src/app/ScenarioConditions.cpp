// The conditions that `expect` checks and `until` waits for: the scene, the store, fields,
// objects and what they show (texels too), the log, time, sound, lives and ads.

#include <cstdlib>
#include <string>

#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFocus.h"
#include "services/ProcessServices.h"

namespace fg {

namespace {

// Pairs the verdict with a text of what was found. The runner's report prints that text after a
// failed check, so it should describe the state of the game rather than repeat the condition.
Outcome result(bool ok, std::string found) {
    return {ok, std::move(found)};
}

/// A found value compared with words `op` and `at` of the condition.
Outcome compared(const Value& found, const CommandArgs& a, size_t op) {
    // The operator is word `op` and the expected value the word right after it. parseValue gives
    // the expected value its type, so an unquoted 3 is compared as a number and a quoted one as
    // text.
    return result(compareValues(found, a.text(op), parseValue(a.word(op + 1))), toString(found));
}

// `want` turns one lookup into two conditions: the check passes when "the names are equal" matches
// what was asked, so `notscene` passes exactly when `scene` fails.
Outcome sceneIs(ScenarioRunner& r, const CommandArgs& a, bool want) {
    const std::string& name = r.engine().activeScene().name();
    return result((name == a.text(0)) == want, "scene \"" + name + "\"");
}

Outcome checkScene(ScenarioRunner& r, const CommandArgs& a) {
    return sceneIs(r, a, true);
}

Outcome checkNotScene(ScenarioRunner& r, const CommandArgs& a) {
    return sceneIs(r, a, false);
}

Outcome checkSceneIndex(ScenarioRunner& r, const CommandArgs& a) {
    const Scene& scene = r.engine().activeScene();
    Outcome o = compared(Value(scene.buildIndex()), a, 0);
    // The name is added because an index alone says little in a failure line; the comparison is
    // already done, so this changes the text only.
    o.found = "build index " + o.found + " (\"" + scene.name() + "\")";
    return o;
}

Outcome pref(ScenarioRunner& r, const CommandArgs& a, bool isInt) {
    Store& st = r.engine().store();
    const std::string& key = a.text(0);
    // An absent key is compared too, with whatever the getter returns for it. The "(absent)" below
    // marks the text but does not change the verdict; `haskey` and `nokey` test presence itself.
    Value found = isInt ? Value(st.getInt(key)) : Value(st.getString(key));
    // A string is compared as written, even when it looks like a number.
    Value expected = isInt ? parseValue(a.word(2)) : Value(a.text(2));
    std::string shown = toString(found);
    if (!st.hasKey(key)) {
        shown += " (absent)";
    }
    return result(compareValues(found, a.text(1), expected), shown);
}

Outcome checkPrefInt(ScenarioRunner& r, const CommandArgs& a) {
    return pref(r, a, true);
}

Outcome checkPrefString(ScenarioRunner& r, const CommandArgs& a) {
    return pref(r, a, false);
}

Outcome hasKey(ScenarioRunner& r, const CommandArgs& a, bool want) {
    // The key's type plays no part here: an int and a string entry both count as present.
    bool has = r.engine().store().hasKey(a.text(0));
    return result(has == want, has ? "present" : "absent");
}

Outcome checkHasKey(ScenarioRunner& r, const CommandArgs& a) {
    return hasKey(r, a, true);
}

Outcome checkNoKey(ScenarioRunner& r, const CommandArgs& a) {
    return hasKey(r, a, false);
}

Outcome checkStatic(ScenarioRunner&, const CommandArgs& a) {
    const auto* e = StaticFields::instance().find(a.text(0));
    // An unknown field, or one without a getter, fails under any operator, so `!=` cannot pass
    // because of a misspelt name.
    if (!e || !e->get) {
        return result(false, "no static field " + a.text(0));
    }
    return compared(e->get(), a, 1);
}

Outcome checkField(ScenarioRunner& r, const CommandArgs& a) {
    const std::string& selector = a.text(0);
    // The class ends at the first dot. With no dot, npos + 1 wraps round to 0 and both halves are
    // the whole selector, so the class name is then also looked up as a field.
    size_t dot = selector.find('.');
    // findComponent prefers a component on an active object, so with several of one class the
    // field read may belong to another instance after objects are switched on or off.
    Component* comp = r.findComponent(selector.substr(0, dot));
    if (!comp) {
        return result(false, "no component " + selector.substr(0, dot));
    }
    // Fields are found through the class info registered for the component; a field without a
    // getter is reported the same way as an unknown one.
    const FieldInfo* f = comp->classInfo().field(selector.substr(dot + 1));
    if (!f || !f->get) {
        return result(false, "no readable field " + selector);
    }
    return compared(f->get(*comp), a, 1);
}

Outcome checkActive(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    // A missing object counts as inactive; `expect present` tells the two apart.
    bool active = obj && obj->activeInHierarchy();
    // The exact word `true` asks for an active object; any other word is taken here as false.
    bool want = a.text(1) == "true";
    return result(active == want, obj ? (active ? "active" : "inactive") : "missing: " + why);
}

Outcome presence(ScenarioRunner& r, const CommandArgs& a, bool want) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        // Any reason for which resolvePath finds nothing counts as missing, an unknown class or a
        // null reference as well as an absent child. The reason stays in the text, so a passing
        // `missing` and a failing `present` share this line.
        return result(!want, "missing: " + why);
    }
    // The object exists, so the verdict is `want` itself. An inactive object is present all the
    // same.
    return result(want,
                  std::string("present, ") + (obj->activeInHierarchy() ? "active" : "inactive"));
}

Outcome checkPresent(ScenarioRunner& r, const CommandArgs& a) {
    return presence(r, a, true);
}

Outcome checkMissing(ScenarioRunner& r, const CommandArgs& a) {
    return presence(r, a, false);
}

/// The rigid body that moves `o`: its own, or that of its nearest ancestor with one (a body
/// switched off, such as a wreck part still on its vehicle, does not count).
Rigidbody* movingBody(GameObject* o) {
    // The walk starts at the object itself, so its own enabled body wins over that of a parent; a
    // disabled one is passed over and the search goes on upwards.
    for (; o; o = o->parent()) {
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) {
            return rb;
        }
    }
    return nullptr;
}

// 0 when the object stands straight, 90 when it lies on its side and 180 when it is upside down.
// Turning about the vertical axis changes nothing.
float tiltOf(const GameObject& o) {
    return angleBetween(o.transform().up(), Vec3::up());
}

Outcome checkSpeed(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    Rigidbody* rb = obj ? movingBody(obj) : nullptr;
    if (!rb) {
        // Two failures share this line: a path that leads nowhere leaves its reason in `why`,
        // while an object without a moving body leaves `why` empty and needs a text of its own.
        return result(false, obj ? "'" + obj->name() + "' has no rigid body" : why);
    }
    // The length of the velocity, so direction and sign are lost: (3, 0, 4) is 5 m/s, and driving
    // backwards reads as positive. A child without a body of its own reads the speed of the body
    // that carries it.
    Outcome o = compared(Value(rb->velocity().length()), a, 1);
    o.found += " m/s";
    return o;
}

Outcome checkTilt(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return result(false, why);
    }
    Outcome o = compared(Value(tiltOf(*obj)), a, 1);
    // The unit is added after the comparison, to the text alone; the number in the condition is
    // written without it.
    o.found += " degrees";
    return o;
}

Outcome checkUpright(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return result(false, why);
    }
    // Upright: its up within 30 degrees of the world's.
    const float tilt = tiltOf(*obj);
    // The limit is included: exactly 30 is upright, 30.1 is not. `upright PATH false` passes for
    // the latter, but still fails for a path that finds nothing.
    const bool upright = tilt <= 30;
    return result(upright == (a.text(1) == "true"),
                  std::string(upright ? "upright" : "not upright") + ", tilted " +
                      toString(Value(tilt)) + " degrees");
}

/// A texel of level 0 of the main texture on an object's renderer, as its brightness
/// (r + g + b) / 3 in 0..1; (0, 0) is the bottom-left texel.
Outcome checkTexel(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return result(false, why);
    }
    const MeshRenderer* mr = obj->getComponent<MeshRenderer>();
    // Each step gives null when the one before it did, so no renderer, no material and no texture
    // all end in the one message below.
    const Material* mat = mr ? mr->sharedMaterial().get() : nullptr;
    const Texture2D* tex = mat ? mat->mainTexture.get() : nullptr;
    if (!tex) {
        return result(false, "'" + obj->name() + "' has no renderer with a main texture");
    }
    char* end = nullptr;
    const long x = std::strtol(a.text(1).c_str(), &end, 10);
    // Kept now because the second strtol overwrites `end`. A word such as "3x" stops at the x and
    // is refused.
    const bool xWhole = *end == '\0';
    const long y = std::strtol(a.text(2).c_str(), &end, 10);
    // The range is tested on the long values, before the casts to int below, so a huge number
    // cannot wrap into the texture. On a 4 x 4 texture x and y run from 0 to 3.
    if (!xWhole || *end != '\0' || x < 0 || y < 0 || x >= tex->width() || y >= tex->height()) {
        return result(false, "texel (" + a.text(1) + ", " + a.text(2) + ") is not on the " +
                                 std::to_string(tex->width()) + " x " +
                                 std::to_string(tex->height()) + " texture");
    }
    const Color32 px = tex->getPixel32(static_cast<int>(x), static_cast<int>(y));
    // The sum of three bytes is at most 765, which gives 1. A texel (255, 128, 0) gives 383 / 765,
    // about 0.5007. Alpha is not counted.
    const float brightness =
        (static_cast<float>(px.r) + static_cast<float>(px.g) + static_cast<float>(px.b)) /
        (3.0f * 255.0f);
    // PATH, X and Y are words 0 to 2, so the operator is word 3. Float equality has a tolerance of
    // 0.00001 here, far finer than one byte step of one channel (1 / 765), so `==` needs the value
    // to several digits.
    Outcome o = compared(Value(brightness), a, 3);
    o.found = "brightness " + o.found;
    return o;
}

Outcome checkText(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return result(false, why);
    }
    const Text* t = r.engine().ui().findText(*obj);
    if (!t) {
        return result(false, "'" + obj->name() + "' shows no text");
    }
    // The whole text must match, case and spaces included; there is no search for a part of it,
    // unlike `log`.
    return result(t->text == a.text(1), "\"" + t->text + "\"");
}

Outcome checkInteractable(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* obj = r.resolvePath(a.text(0), why);
    if (!obj) {
        return result(false, why);
    }
    // The answer comes from the UI, which `click` also goes through, and not from a field of the
    // object.
    bool is = r.engine().ui().isInteractable(*obj);
    return result(is == (a.text(1) == "true"), is ? "interactable" : "not interactable");
}

Outcome checkDistance(ScenarioRunner& r, const CommandArgs& a) {
    std::string why;
    GameObject* from = r.resolvePath(a.text(0), why);
    if (!from) {
        return result(false, why);
    }
    GameObject* to = r.resolvePath(a.text(1), why);
    if (!to) {
        return result(false, why);
    }
    // Measured between the positions of the two transforms, not between surfaces: two large
    // objects that touch are still some distance apart.
    float d = distance(from->transform().position(), to->transform().position());
    return compared(Value(d), a, 2);
}

Outcome inLog(ScenarioRunner& r, const CommandArgs& a, bool want) {
    // The search also covers the logs kept from before a restart of the game. Once a text has been
    // logged, `nolog` for it keeps failing for the rest of the run.
    bool has = r.logContains(a.text(0));
    return result(has == want, has ? "in the log" : "not in the log");
}

Outcome checkLog(ScenarioRunner& r, const CommandArgs& a) {
    return inLog(r, a, true);
}

Outcome checkNoLog(ScenarioRunner& r, const CommandArgs& a) {
    return inLog(r, a, false);
}

Outcome checkTimeScale(ScenarioRunner& r, const CommandArgs& a) {
    return compared(Value(r.engine().time().timeScale), a, 0);
}

Outcome checkLives(ScenarioRunner& r, const CommandArgs& a) {
    return compared(Value(r.services().lives().lives()), a, 0);
}

Outcome checkVolume(ScenarioRunner& r, const CommandArgs& a) {
    // This is the engine's overall volume; whether the sound is paused is a condition of its own.
    return compared(Value(r.engine().audio().volume()), a, 0);
}

Outcome checkPaused(ScenarioRunner& r, const CommandArgs& a) {
    bool paused = r.engine().audio().paused();
    return result(paused == (a.text(0) == "true"), paused ? "paused" : "not paused");
}

Outcome played(ScenarioRunner& r, const CommandArgs& a, bool want) {
    Component* player = r.findComponent("Bgsoundscript");
    if (!player) {
        return result(false, "no sound player (Bgsoundscript) in the game");
    }
    // CLIP is the name of a field on the player component, not the name of a sound file; the field
    // leads to the clip that the audio history is searched for.
    const FieldInfo* f = player->classInfo().field(a.text(0));
    if (!f || f->kind != FieldKind::Asset) {
        return result(false, "the sound player has no clip " + a.text(0));
    }
    // The cast relies on the player's asset fields holding audio clips; a field of another asset
    // type must not be named here.
    const auto* clip = static_cast<const AudioClip*>(f->asset(*player));
    bool started = false;
    for (const auto& p : r.engine().audio().played()) {
        // Both ends count. runFrames and runFramesFor set the window, so a sound from an earlier
        // run of frames does not count, and one that started in this run counts even if it has
        // ended since.
        if (p.clip == clip && p.frame >= r.lastRunFirstFrame() && p.frame <= r.lastRunLastFrame()) {
            started = true;
        }
    }
    return result(started == want,
                  started ? "started in the last run of frames" : "not started then");
}

Outcome checkPlayed(ScenarioRunner& r, const CommandArgs& a) {
    return played(r, a, true);
}

Outcome checkNotPlayed(ScenarioRunner& r, const CommandArgs& a) {
    return played(r, a, false);
}

Outcome checkAd(ScenarioRunner& r, const CommandArgs& a) {
    auto visible = r.services().ads().adVisible(a.text(0));
    // An empty answer means that the slot is unknown, which fails for `false` too; a misspelt name
    // cannot pass as an ad that is not showing.
    if (!visible) {
        return result(false, "no ad slot named " + a.text(0));
    }
    return result(*visible == (a.text(1) == "true"), *visible ? "showing" : "not showing");
}

/// `hash ==|!= HEX`: the world hash, with where the run stands (the second of play a
/// recording wrote it after, and the frame).
Outcome checkHash(ScenarioRunner& r, const CommandArgs& a) {
    // Parsed before the world is hashed, so a malformed value fails with its own message under
    // `!=` as well.
    const std::optional<uint64_t> expected = parseHashHex(a.text(1));
    if (!expected) {
        return result(false, "'" + a.text(1) + "' is not a hash of 1 to 16 hex digits");
    }
    const uint64_t found = worldHash(r.engine());
    const bool same = found == *expected;
    // Any operator other than `==` is taken here as `!=`. The seconds in the text are cut, not
    // rounded: 12.98 shows as 12.
    return result(a.text(0) == "==" ? same : !same,
                  hashHex(found) + " after second " +
                      std::to_string(static_cast<int64_t>(r.realTime())) + " of play, frame " +
                      std::to_string(r.engine().time().frameCount));
}

}  // namespace

/// Where the menus' focus ring is drawn: on PATH, or (`none`) nowhere.
Outcome checkFocus(ScenarioRunner& r, const CommandArgs& a) {
    UiFocus::View v = r.engine().ui().focus().peek();
    std::string found = "nothing";
    if (v.object) {
        // The focus can rest on an object while its ring is not drawn. The text tells this apart
        // from no focus at all, since `none` passes in both cases.
        found = "'" + v.object->name() + "'" + (v.visible ? "" : " (not drawn)");
    }
    // The form's number is its place in the `forms` list of the table entry: 0 is `none`, 1 is
    // PATH. Swapping them there would swap the meaning here.
    if (a.form() == 0) {
        return result(!v.visible, found);
    }
    std::string why;
    GameObject* want = r.resolvePath(a.text(0), why);
    if (!want) {
        return result(false, why);
    }
    // Being focused is not enough: the ring must be drawn as well.
    return result(v.visible && v.object == want, found);
}

// The checks pick their words by position, counted after the condition's name, so a form and its
// check must change together. For `texel`, PATH X Y OP BRIGHTNESS are words 0 to 4, and checkTexel
// compares from word 3.
void addConditions(std::vector<CommandEntry>& t) {
    t.push_back({.name = "scene", .forms = {"NAME"}, .check = checkScene});
    t.push_back({.name = "notscene", .forms = {"NAME"}, .check = checkNotScene});
    t.push_back({.name = "sceneindex", .forms = {"OP N"}, .check = checkSceneIndex});
    t.push_back({.name = "pref int", .forms = {"KEY OP N"}, .check = checkPrefInt});
    t.push_back({.name = "pref string", .forms = {"KEY OP STRING"}, .check = checkPrefString});
    t.push_back({.name = "haskey", .forms = {"KEY"}, .check = checkHasKey});
    t.push_back({.name = "nokey", .forms = {"KEY"}, .check = checkNoKey});
    t.push_back({.name = "static", .forms = {"CLASS.FIELD OP VALUE"}, .check = checkStatic});
    t.push_back({.name = "field", .forms = {"CLASS.FIELD OP VALUE"}, .check = checkField});
    t.push_back({.name = "active", .forms = {"PATH true|false"}, .check = checkActive});
    t.push_back({.name = "present", .forms = {"PATH"}, .check = checkPresent});
    t.push_back({.name = "missing", .forms = {"PATH"}, .check = checkMissing});
    t.push_back({.name = "interactable", .forms = {"PATH true|false"}, .check = checkInteractable});
    t.push_back({.name = "texel", .forms = {"PATH X Y OP BRIGHTNESS"}, .check = checkTexel});
    t.push_back({.name = "text", .forms = {"PATH STRING"}, .check = checkText});
    t.push_back({.name = "distance", .forms = {"PATH PATH2 OP METRES"}, .check = checkDistance});
    t.push_back({.name = "speed", .forms = {"PATH OP METRES_PER_SECOND"}, .check = checkSpeed});
    t.push_back({.name = "tilt", .forms = {"PATH OP DEGREES"}, .check = checkTilt});
    t.push_back({.name = "upright", .forms = {"PATH true|false"}, .check = checkUpright});
    t.push_back({.name = "log", .forms = {"STRING"}, .check = checkLog});
    t.push_back({.name = "nolog", .forms = {"STRING"}, .check = checkNoLog});
    t.push_back({.name = "timescale", .forms = {"OP V"}, .check = checkTimeScale});
    t.push_back({.name = "lives", .forms = {"OP N"}, .check = checkLives});
    t.push_back({.name = "volume", .forms = {"OP V"}, .check = checkVolume});
    t.push_back({.name = "paused", .forms = {"true|false"}, .check = checkPaused});
    t.push_back({.name = "played", .forms = {"CLIP"}, .check = checkPlayed});
    t.push_back({.name = "notplayed", .forms = {"CLIP"}, .check = checkNotPlayed});
    t.push_back({.name = "ad", .forms = {"NAME true|false"}, .check = checkAd});
    t.push_back({.name = "focus", .forms = {"none", "PATH"}, .check = checkFocus});
    // The runner looks for the name "hash" as text to count hashes in a replay; a new name here
    // must be changed there too.
    t.push_back({.name = "hash", .forms = {"==|!= HEX"}, .check = checkHash});
}

}  // namespace fg
