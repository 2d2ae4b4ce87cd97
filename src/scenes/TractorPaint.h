#pragma once
// The paint of the twenty tractors: one body texture per tractor, in tractor order, shared by
// the garage and the farm level.

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace fg {
class Texture2D;
namespace scenes {

Color hsv(float h, float s, float v);
/// Tractor k's body texture (0 to 19).
std::shared_ptr<Texture2D> bodyTexture(int k);
/// All twenty, tractor 0 first.
std::vector<std::shared_ptr<Texture2D>> tractorTextures();

}  // namespace scenes
}  // namespace fg
