/*
 * Carries the stored quality choice over to the renderer.
 */
#include "app/QualitySetting.h"

#include "platform/store/Settings.h"
#include "render/Renderer.h"
#include "state/GameSettings.h"

namespace fg {

void applyQuality(Renderer& renderer, RenderQuality q) {
    renderer.setQuality(q);
}

void followQualitySetting(Renderer& renderer, Settings& settings) {
    std::string q = settings.get(settings::graphicsQuality);
    // Anything but these two words is resolved by the device, and the result is stored, so the
    // next call finds a plain choice.
    if (q != "low" && q != "high") {
        q = renderer.softwareDevice() ? "low" : "high";
        settings.set(settings::graphicsQuality, q);
    }
    const RenderQuality want = q == "high" ? RenderQuality::High : RenderQuality::Low;
    // setQuality is called only on a change.
    if (renderer.quality() != want) {
        applyQuality(renderer, want);
    }
}

}  // namespace fg
