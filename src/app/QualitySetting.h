#pragma once
// The drawing follows the quality setting: "low" and "high" as the player chose them in the
// settings panel or in settings.ini, "auto" by the device (low on a software renderer).

namespace fg {

class Renderer;
class Settings;
enum class RenderQuality;

/// Puts `renderer` at quality `q`.
void applyQuality(Renderer& renderer, RenderQuality q);

/// Sets `renderer`'s quality from `settings`; an "auto" setting is resolved, in memory
/// only, to what the device suits, so the settings panel shows the quality in use.
void followQualitySetting(Renderer& renderer, Settings& settings);

}  // namespace fg
