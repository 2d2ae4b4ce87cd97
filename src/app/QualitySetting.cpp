#include "app/QualitySetting.h"

#include "platform/store/Settings.h"
#include "render/Renderer.h"
#include "state/GameSettings.h"

namespace fg {

void applyQuality(Renderer& renderer, RenderQuality q) {
    renderer.setQuality(q);
    // Low quality draws the world at fewer pixels, stretched to the screen: a software
    // renderer's frame is spent shading pixels.
    renderer.setWorldScale(q == RenderQuality::Low ? kLowWorldScale : 1.0f);
}

void followQualitySetting(Renderer& renderer, Settings& settings) {
    std::string q = settings.get(settings::graphicsQuality);
    if (q != "low" && q != "high") {
        q = renderer.softwareDevice() ? "low" : "high";
        settings.set(settings::graphicsQuality, q);
    }
    const RenderQuality want = q == "high" ? RenderQuality::High : RenderQuality::Low;
    if (renderer.quality() != want ||
        renderer.worldScale() != (want == RenderQuality::Low ? kLowWorldScale : 1.0f)) {
        applyQuality(renderer, want);
    }
}

}  // namespace fg
