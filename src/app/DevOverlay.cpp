/*
 * Draws a Dear ImGui window over the game with frame times, recording controls, the object tree,
 * the store and the pending timed calls. A successful init sets ready_, without which event
 * handling, drawing and shutdown do nothing; the first two also need visible_. Input goes in
 * through processEvent, and draw builds and renders one whole ImGui frame, calling the section
 * methods in turn. Frame times collect in a ring even while the window is hidden.
 */
#include "app/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "app/Recorder.h"
#include "app/WindowPlay.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Value.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace fg {

DevOverlay::~DevOverlay() {
    shutdown();
}

// Sets up the ImGui context, then the SDL backend, then the OpenGL one. A failing step undoes the
// earlier ones in reverse, so false leaves nothing to shut down. The OpenGL context must be
// current; err may be null.
bool DevOverlay::init(SDL_Window* window, void* glContext, std::string* err) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext();
        if (err) {
            *err = "the developer overlay cannot use the window";
        }
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        if (err) {
            *err = "the developer overlay cannot use OpenGL";
        }
        return false;
    }
    ready_ = true;
    return true;
}

// Clearing ready_ lets the destructor call this again after an explicit shutdown. The OpenGL
// backend deletes its objects here, so the window's OpenGL context must still exist.
void DevOverlay::shutdown() {
    if (!ready_) {
        return;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
}

// True means ImGui wants this kind of input. ImGui updates its capture flags in NewFrame, so the
// answer reflects the last frame drawn, not this event.
bool DevOverlay::processEvent(const SDL_Event& event) {
    if (!ready_ || !visible_) {
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

// Overwrites the oldest sample and wraps at the end: in a ring of 4 slots, index 3 is followed by
// (3 + 1) % 4 = 0.
void DevOverlay::addFrameTime(float seconds) {
    frameTimes_[nextFrame_] = seconds * 1000.0f;
    nextFrame_ = (nextFrame_ + 1) % frameTimes_.size();
}

void DevOverlay::drawTree(Engine& engine) {
    // A lambda cannot name itself, so it receives itself as a parameter in order to recurse.
    auto node = [&](auto& self, GameObject* o) -> void {
        bool active = o->activeInHierarchy();
        // Every object node uses the same id "obj"; the pointer keeps siblings with equal names
        // apart.
        ImGui::PushID(o);
        if (!active) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
        }
        // The joined tag text is a temporary that lives until the end of this statement, so its
        // c_str() must not be kept for later.
        bool open =
            ImGui::TreeNode("obj", "%s%s%s", o->name().c_str(), o->activeSelf() ? "" : "  (off)",
                            o->tag() == "Untagged" ? "" : ("  #" + o->tag()).c_str());
        if (!active) {
            ImGui::PopStyleColor();
        }
        if (open) {
            for (const auto& c : o->components()) {
                const ClassInfo& info = c->classInfo();
                if (ImGui::TreeNode(c.get(), "[%s]%s", info.name().c_str(),
                                    c->enabled() ? "" : " (disabled)")) {
                    for (const FieldInfo& f : info.fields()) {
                        // A field with a value getter prints its value, an object reference prints
                        // its target's name, and a field with neither is left out.
                        if (f.get) {
                            ImGui::Text("%s = %s", f.name.c_str(), toString(f.get(*c)).c_str());
                        } else if (f.object) {
                            GameObject* target = f.object(*c, -1);
                            ImGui::Text("%s -> %s", f.name.c_str(),
                                        target ? target->name().c_str() : "(none)");
                        }
                    }
                    ImGui::TreePop();
                }
            }
            for (GameObject* ch : o->children()) {
                self(self, ch);
            }
            ImGui::TreePop();
        }
        ImGui::PopID();
    };
    if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("scene \"%s\"", engine.activeScene().name().c_str());
        for (GameObject* r : engine.activeScene().roots()) {
            node(node, r);
        }
        ImGui::Separator();
        ImGui::TextUnformatted("persistent");
        for (GameObject* r : engine.persistentScene().roots()) {
            node(node, r);
        }
    }
}

void DevOverlay::drawStore(Engine& engine) {
    if (!ImGui::CollapsingHeader("Store")) {
        return;
    }
    // EndTable may be called only when BeginTable returned true.
    if (ImGui::BeginTable("store", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
        for (const Store::Entry& e : engine.store().entries()) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(e.key.c_str());
            ImGui::TableNextColumn();
            if (e.isString) {
                ImGui::Text("\"%s\"", e.stringValue.c_str());
            } else {
                ImGui::Text("%d", e.intValue);
            }
        }
        ImGui::EndTable();
    }
}

void DevOverlay::drawSchedule(Engine& engine) {
    if (!ImGui::CollapsingHeader("Timed calls and routines")) {
        return;
    }
    const double now = engine.time().time;
    ImGui::Text("routines waiting: %zu", engine.scheduler().pendingRoutineCount());
    for (const Scheduler::TimedInfo& t : engine.scheduler().pendingTimedCalls()) {
        // The due time is absolute: a call due at 12.5 shows 2.50 s when the clock reads 10.
        ImGui::BulletText("%s in %.2f s", t.label.c_str(), t.due - now);
    }
}

void DevOverlay::drawRecording() {
    if (!play_) {
        return;
    }
    const Recorder* rec = play_->recorder();
    if (rec && rec->recording()) {
        ImGui::TextColored(ImVec4(1, 0.35f, 0.3f, 1), "RECORDING");
        ImGui::SameLine();
        ImGui::Text("%llu frames, %.1f s", static_cast<unsigned long long>(rec->frames()),
                    rec->seconds());
        ImGui::TextWrapped("to %s", rec->path().c_str());
        if (ImGui::Button("Stop recording")) {
            play_->requestStop();
        }
        return;
    }
    ImGui::TextUnformatted("Not recording.");
    // The recorder's own error comes before the one kept by play_; the last path shows only when
    // neither has one.
    if (rec && !rec->error().empty()) {
        ImGui::TextWrapped("The last recording stopped: %s", rec->error().c_str());
    } else if (!play_->recordingError().empty()) {
        ImGui::TextWrapped("%s", play_->recordingError().c_str());
    } else if (rec) {
        ImGui::TextWrapped("Last recording: %s", rec->path().c_str());
    }
    if (ImGui::Button("Start recording")) {
        play_->requestRecording();
    }
    ImGui::TextWrapped(
        "The game starts again from its first frame on the same saves, and every key, "
        "touch and frame time goes into %s, to replay with farmgame --replay FILE.",
        WindowPlay::recordingFolder(play_->game().options().saveDir).c_str());
}

void DevOverlay::draw(Engine& engine) {
    if (!ready_ || !visible_) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 600), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer (F1)")) {
        float worst = *std::max_element(frameTimes_.begin(), frameTimes_.end());
        // nextFrame_ is the slot to write next, so the newest sample lies one before it. Adding
        // the size first avoids going below zero: with 4 slots and nextFrame_ 0, (0 + 4 - 1) % 4 =
        // 3.
        float last = frameTimes_[(nextFrame_ + frameTimes_.size() - 1) % frameTimes_.size()];
        ImGui::Text("frame %.2f ms, worst %.2f ms, time scale %.4g", last, worst,
                    engine.time().timeScale);
        // The offset makes the plot start at the oldest sample. The scale reaches at least 20 ms,
        // so a worst of 8 is drawn against 20 and a worst of 35 against 35.
        ImGui::PlotLines("##frames", frameTimes_.data(), static_cast<int>(frameTimes_.size()),
                         static_cast<int>(nextFrame_), nullptr, 0, std::max(worst, 20.0f),
                         ImVec2(-1, 50));
        drawRecording();
        drawTree(engine);
        drawStore(engine);
        drawSchedule(engine);
    }
    // Unlike EndTable and TreePop, End must follow Begin even when Begin returned false, as for a
    // collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace fg
