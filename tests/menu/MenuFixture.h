/*
 * Runs a small game process on the real engine and gives the tests handles to drive it. SetUp
 * loads a start-up scene that makes the ads and the sound player, then a test opens a menu scene
 * whose content comes from a stored builder function. The scene name is registered once and its
 * body calls whatever builder is stored at load time, so a test can reopen it with other content.
 * Time moves on only through frames(), so a change in the store or a scene load shows up after the
 * frames a test runs. The helpers find objects by name or type in the live scene, so a menu must
 * be open first.
 */
#pragma once
// A small main menu for the menu tests: the process objects (ad facade with its start-up,
// sound player), then a "MainMenu" scene with six panels, a level grid of ten buttons with
// their locks, and GuiManagers and / or CameraClass wired to them.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "audio/Bgsoundscript.h"
#include "menu/CameraClass.h"
#include "menu/GuiManagers.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

namespace fg::testing {

inline constexpr int kGridLevels = 10;

// Both default to true, so openMenu() without arguments puts the two controllers on the same
// panels.
struct MenuParts {
    bool gui = true;
    bool garage = true;
};

/// The menu scene of the tests; `parts` says which controllers it carries.
inline void buildTestMenu(Scene& s, MenuParts parts) {
    std::vector<Ref<GameObject>> panels;
    for (int i = 0; i < 6; ++i) {
        GameObject* p = s.createObject("Panel" + std::to_string(i));
        // Only panel 0 starts active: the string from panelState() is "100000" until something
        // changes it.
        p->setActive(i == 0);
        panels.push_back(p);
    }
    GameObject* levels = s.createObject("Levels");
    GameObject* locks = s.createObject("Locks");
    for (int i = 0; i < kGridLevels; ++i) {
        // Buttons start shut, so one that a test finds clickable was opened by a controller. Names
        // count from 1, the loop from 0.
        s.createObject("Level" + std::to_string(i + 1), levels)
            ->addComponent<Button>()
            ->interactable = false;
        s.createObject("Lock" + std::to_string(i + 1), locks);
    }
    if (parts.gui) {
        auto* gui = s.createObject("Gui")->addComponent<GuiManagers>();
        // With both parts on, GuiManagers and CameraClass hold the same panel, level and lock
        // objects, so what one hides is hidden for the other too.
        gui->Guipanels = panels;
        gui->levelsPanel = levels;
        gui->levelLockedPanel = locks;
        gui->Sound_On = s.createObject("SoundOn");
        gui->Sound_Off = s.createObject("SoundOff");
        gui->Sound_Off->setActive(false);
        gui->checklife = s.createObject("NoLives");
        gui->checklife->setActive(false);
    }
    if (parts.garage) {
        GameObject* centre = s.createObject("Centre");
        centre->transform().setPosition({0, 1, 0});
        GameObject* cam = s.createObject("Camera");
        cam->transform().setPosition({0, 1, -5});
        auto* garage = cam->addComponent<CameraClass>();
        garage->target = {centre};
        garage->CameraclassGO = panels;
        garage->levelsPanel = levels;
        garage->levelLockedPanel = locks;
        garage->BuyPanel = s.createObject("BuyPanel");
        garage->BuyPanel->setActive(false);
        for (int k = 0; k < CameraClass::kTractors; ++k) {
            // Tractor 0 has no buy button, so buyBTN is one shorter than selectBTN: "Buy1" sits at
            // index 0 while "Select1" sits at index 1.
            if (k > 0) {
                garage->buyBTN.push_back(s.createObject("Buy" + std::to_string(k)));
            }
            garage->selectBTN.push_back(s.createObject("Select" + std::to_string(k)));
        }
    }
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both settings must come before startProcess(), which loads the ads and counts on them
        // being ready after two frames.
        game.ads().setLoadDelay(0);
        engine.setAsyncLoadFrames(1);
        startProcess();
    }

    /// The start-up scene's process objects: the ad facade with its start-up (which writes
    /// "completNext" = 20 once) and the sound player.
    void startProcess() {
        // Registration order fixes the build indices: Boot 0, MainMenu 1, GP1 2. Tests that load
        // or compare by index depend on it.
        engine.addScene("Boot", [](Scene& s) {
            GameObject* ads = s.createObject("Ads");
            ads->addComponent<AdsManager>();
            auto* init = ads->addComponent<adInitialize>();
            init->BannerId = "banner";
            init->InterstitialId = "interstitial";
            init->admobRewardedVideo = "rewarded";
            GameObject* sound = s.createObject("Sound");
            sound->addComponent<AudioSource>();
            auto* player = sound->addComponent<Bgsoundscript>();
            AudioSystem& audio = s.engine().audio();
            // clicks() recognises a click by this clip's address, so the player has to point at
            // the clip held by the audio system.
            player->impact =
                &audio.addClip(AudioClip::tone("click", 1000, 0.05f, ToneShape::Square));
            player->hornsound =
                &audio.addClip(AudioClip::tone("horn", 330, 0.5f, ToneShape::Square));
        });
        engine.addScene("MainMenu", [this](Scene& s) { menuBuilder_(s); });
        engine.addScene("GP1", [](Scene& s) { s.createObject("Level"); });
        engine.loadScene("Boot");
        frames(2);  // the ads have loaded
    }
    /// (Re)opens `menu` as "MainMenu".
    void open(std::function<void(Scene&)> menu) {
        // The builder has to be stored before the load, because the registered scene calls it
        // while loading.
        menuBuilder_ = std::move(menu);
        engine.loadScene("MainMenu");
        frames(1);
    }
    void openMenu(MenuParts parts = {}) {
        // `parts` is captured by value since the builder is kept after this call returns.
        open([parts](Scene& s) { buildTestMenu(s, parts); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(1.0f / 60);
        }
    }
    /// Calls a registered operation by its game name, as a button would.
    template <class... A>
    void call(Component* c, const char* op, A... args) {
        // A failed ASSERT leaves call() but not the test that called it, which goes on with its
        // next line.
        ASSERT_NE(c, nullptr);
        std::vector<Value> values{Value(args)...};
        // The operation is looked up by name and argument count, so call(m, "nextv") asks for the
        // form without arguments.
        const OpInfo* info = c->classInfo().op(op, static_cast<int>(values.size()));
        ASSERT_NE(info, nullptr) << c->classInfo().name() << " has no operation " << op;
        ASSERT_TRUE(info->call(*c, values)) << op;
    }
    /// Presses a key for one frame.
    void press(const char* key) {
        engine.input().queueKeyDown(key);
        engine.input().queueKeyUp(key);
        frames(2);
    }
    bool shown(const std::string& path) {
        // The search includes inactive objects. The result is false for a hidden object, for one
        // under a hidden parent and for a path that matches nothing.
        GameObject* o = engine.find(path, true);
        return o && o->activeInHierarchy();
    }
    /// The panels shown, as a string of six 0/1 digits (panel 0 first).
    std::string panelState() {
        std::string out;
        for (int i = 0; i < 6; ++i) {
            out += shown("Panel" + std::to_string(i)) ? '1' : '0';
        }
        return out;
    }
    void showPanels(std::initializer_list<int> on) {
        for (int i = 0; i < 6; ++i) {
            // Everything is switched off first, so the result depends only on the list. The six
            // panels must already exist.
            engine.find("Panel" + std::to_string(i), true)->setActive(false);
        }
        for (int i : on) {
            engine.find("Panel" + std::to_string(i), true)->setActive(true);
        }
    }
    int clicks() {
        const Bgsoundscript* p = Bgsoundscript::Instance(engine);
        int n = 0;
        for (const auto& r : engine.audio().played()) {
            // Without a sound player the count stays 0. The whole list of played sounds is
            // counted, so a test compares with a count taken earlier.
            n += p && r.clip == p->impact ? 1 : 0;
        }
        return n;
    }
    GuiManagers* gui() { return engine.findObjectOfType<GuiManagers>(true); }
    CameraClass* garage() { return engine.findObjectOfType<CameraClass>(true); }
    Store& prefs() { return engine.store(); }

    LivesService& lives() { return game.lives(); }
    AdsSdk& ads() { return game.ads(); }

    // Declared before `game`, so it is destroyed after it and outlives the engine whose scene
    // calls it.
    std::function<void(Scene&)> menuBuilder_;
    TestGame game;
    // Must stay below `game`: members are initialised in the order of declaration, and this
    // reference binds to a part of it.
    Engine& engine = game.engine;
};

}  // namespace fg::testing
