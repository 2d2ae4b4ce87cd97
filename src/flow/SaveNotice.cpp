/*
 * Turns the store's condition into a message, shows it in a panel that outlives scene changes and
 * logs it. awake settles which notice survives, start builds the text with textFor and opens the
 * panel only if there is any, and dismiss hides the panel. The object itself stays after
 * dismissal, which is how later copies find it and remove themselves.
 */
#include "flow/SaveNotice.h"

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(SaveNotice, b) {
    b.field("panel", &SaveNotice::panel);
    b.field("message", &SaveNotice::message);
    b.op("dismiss", &SaveNotice::dismiss);
}

std::string SaveNotice::textFor(bool saving, const std::string& folder, const std::string& problem,
                                const std::string& movedAsideTo) {
    std::string out;
    if (!movedAsideTo.empty()) {
        out += "Your saved progress could not be read. It was moved aside to " +
               std::filesystem::path(movedAsideTo).filename().string() +
               " and a new save was started.";
    }
    // A store that is not saving but gives no problem or no folder adds no warning. When both
    // messages apply, this branch names the folder and the one below is skipped, so it appears
    // once.
    if (!saving && !problem.empty() && !folder.empty()) {
        if (!out.empty()) {
            out += "\n";
        }
        out += "Progress cannot be saved: " + problem +
               ". What you play now lasts until you quit.\nSave folder: " + folder;
    } else if (!out.empty()) {
        out += "\nSave folder: " + folder;
    }
    return out;
}

void SaveNotice::awake() {
    // The start-up scene is built again on a later load of build index 0; the first notice
    // stays the only one.
    for (SaveNotice* other : engine().findObjectsOfType<SaveNotice>(true)) {
        // The search also returns this component, so only a different one means a notice already
        // exists.
        if (other != this) {
            engine().destroy(gameObject());
            return;
        }
    }
    engine().dontDestroyOnLoad(gameObject());
}

void SaveNotice::start() {
    const Store::Condition& c = engine().store().condition();
    const std::string text = textFor(c.saving, c.folder, c.problem, c.movedAsideTo);
    if (Text* t = message.get()) {
        t->text = text;
    }
    if (GameObject* p = panel.get()) {
        p->setActive(!text.empty());
    }
    if (!text.empty()) {
        std::string line = text;
        // Line breaks become spaces to keep the log entry on one line.
        for (char& ch : line) {
            if (ch == '\n') {
                ch = ' ';
            }
        }
        log().warn("save notice: " + line);
    }
}

void SaveNotice::dismiss() {
    if (GameObject* p = panel.get()) {
        p->setActive(false);
    }
}

}  // namespace fg
