/*
 * Runs the menu's dialogues by showing and hiding objects, with two flags that tell the escape key
 * which dialogue to act on. start() closes loading, quit and help and clears the flags; after that
 * the button operations and the key polled in update() work on the same objects. A marker left in
 * the preferences opens the selections dialogue straight away.
 */
#include "menu/mainmenuScript.h"

#include "menu/MenuCommon.h"
#include "menu/MoreGames.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "state/GameSettings.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(mainmenuScript, b) {
    b.field("loading", &mainmenuScript::loading);
    b.field("quitdialogue", &mainmenuScript::quitdialogue);
    b.field("helpdialogue", &mainmenuScript::helpdialogue);
    b.field("selectionsDialogue", &mainmenuScript::selectionsDialogue);
    b.field("helpbool", &mainmenuScript::helpbool);
    b.field("quitbool", &mainmenuScript::quitbool);
    b.op("play", &mainmenuScript::play);
    b.op("more", &mainmenuScript::more);
    b.op("quit", &mainmenuScript::quit);
    b.op("help", &mainmenuScript::help);
    b.op("back", &mainmenuScript::back);
    b.op("onYes", &mainmenuScript::onYes);
    b.op("onNO", &mainmenuScript::onNO);
}

void mainmenuScript::start() {
    menu::setShown(loading, false);
    menu::setShown(quitdialogue, false);
    menu::setShown(helpdialogue, false);
    helpbool = false;
    quitbool = false;
    // The finish light of a task scene sends the player back to the task grid.
    if (prefs().getInt(keys::succcessful) == 10) {
        // Clearing the marker makes it work once; otherwise each later start of this menu would
        // open the grid again.
        prefs().setInt(keys::succcessful, 0);
        menu::setShown(selectionsDialogue, true);
    }
}

void mainmenuScript::update() {
    if (!engine().input().getKeyDown("escape")) {
        return;
    }
    // Help takes precedence: while helpbool is set, escape leaves the quit dialogue alone.
    if (helpbool) {
        menu::setShown(helpdialogue, false);
        helpbool = false;
    } else {
        // The flag flips first and the dialogue follows it, so from false one press opens the
        // dialogue and the next closes it.
        quitbool = !quitbool;
        menu::setShown(quitdialogue, quitbool);
    }
}

void mainmenuScript::play() {
    menu::setShown(selectionsDialogue, true);
}

void mainmenuScript::more() {
    // The panel of the maker's other games when the menu has one; else their store page.
    if (MoreGames* panel = engine().findObjectOfType<MoreGames>(true)) {
        // The return keeps the page from opening as well as the panel.
        panel->Open();
        return;
    }
    engine().application().openUrl(engine().settings().get(settings::moreGamesUrl));
}

void mainmenuScript::quit() {
    menu::setShown(quitdialogue, true);
    // With the flag set and helpbool clear, the next escape press flips it to false and hides the
    // dialogue that this button opened.
    quitbool = true;
}

void mainmenuScript::help() {
    menu::setShown(helpdialogue, true);
    // Sends the next escape press to the help branch of update(), which hides the dialogue and
    // clears the flag.
    helpbool = true;
}

void mainmenuScript::back() {
    menu::setShown(helpdialogue, false);
}

void mainmenuScript::onYes() {
    // Logged before the request to quit, so the cause of the exit is on record first.
    engine().log().info("Application quit from the quit dialogue");
    engine().quit();
}

void mainmenuScript::onNO() {
    menu::setShown(quitdialogue, false);
}

}  // namespace fg
