/*
 * Shows the graphics quality on a label and switches it on request. No copy of the value is kept
 * here: the label is rewritten from the settings each frame, so a change made elsewhere shows up
 * too.
 */
#include "menu/GraphicsQuality.h"

#include "audio/Bgsoundscript.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/Settings.h"
#include "platform/ui/Ui.h"
#include "state/GameSettings.h"

namespace fg {

FG_REFLECT(GraphicsQuality, b) {
    b.field("label", &GraphicsQuality::label);
    b.op("Toggle", &GraphicsQuality::Toggle);
}

std::string GraphicsQuality::quality() const {
    return engine().settings().get(settings::graphicsQuality);
}

void GraphicsQuality::start() {
    show();
}

void GraphicsQuality::update() {
    show();
}

void GraphicsQuality::Toggle() {
    if (Bgsoundscript* sound = Bgsoundscript::Instance(world())) {
        sound->clicksoundplay();
    }
    Settings& s = engine().settings();
    s.set(settings::graphicsQuality, quality() == "low" ? "high" : "low");
    // Without a settings file the choice stays in memory; otherwise only this one key is named for
    // saving.
    if (!s.file().empty()) {
        s.save(s.file(), {settings::graphicsQuality}, log());
    }
    show();
}

void GraphicsQuality::show() {
    if (Text* t = label.get()) {
        const std::string q = quality();
        t->text = q == "high" ? "GRAPHICS HIGH" : q == "low" ? "GRAPHICS LOW" : "GRAPHICS AUTO";
    }
}

}  // namespace fg
