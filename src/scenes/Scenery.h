#pragma once
// The farm's scenery as models: trees of a few kinds, post-and-rail fences and a gate,
// a barn with a gambrel roof, a silo, round and square hay bales, crates and oil drums.
// Each is one mesh (made once per game and shared) on its object; what a vehicle must not
// pass through gets a collider of its own shape.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace fg {

class GameObject;
class Scene;

namespace scenes {

enum class TreeKind { Oak, Pine, Poplar, Birch, Apple };

/// A tree standing at `at` (its foot, in `parent`'s space), `size` 1 for a tree of about
/// 6 m; `variant` picks one of a few crowns of its kind. Its trunk is a child "Trunk" that
/// collides when `solid`; with `tag` both carry it (the runners of the race look for "tree").
GameObject* buildTree(Scene& s, GameObject* parent, const std::string& name, Vec3 at, TreeKind kind,
                      float size = 1, int variant = 0, bool solid = true,
                      const char* tag = nullptr);
/// The kind of a tree for number n of a row of them, so rows mix two or three kinds.
TreeKind treeKindFor(int n);

/// A post-and-rail fence from `a` to `b` (both on the ground, in `parent`'s space), posts
/// about every `spacing` metres, with one collider along it when `solid`.
GameObject* buildFence(Scene& s, GameObject* parent, const std::string& name, Vec3 a, Vec3 b,
                       bool solid, float spacing = 3.0f);
/// A five-bar gate between two posts, `width` wide, standing open by `openDegrees`.
GameObject* buildGate(Scene& s, GameObject* parent, const std::string& name, Vec3 at, float yawDeg,
                      float width = 3.6f, float openDegrees = 0);

/// A barn of `size` (x across its gable ends, y up to the eaves, z deep) standing on `at`,
/// its big doors in the gable end facing +x, its walls colliding.
GameObject* buildBarn(Scene& s, GameObject* parent, const std::string& name, Vec3 at, Vec3 size,
                      Color walls);
/// A silo `height` tall of `radius`, with hoops, a domed cap and a ladder.
GameObject* buildSilo(Scene& s, GameObject* parent, const std::string& name, Vec3 at, float radius,
                      float height);

/// A round bale lying on its side, centred at `centre`, its axis along local x; `wrapped`
/// in white film rather than bare straw.
GameObject* buildRoundBale(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                           float radius, float length, bool wrapped, bool solid);
/// A square bale of straw with its two twines.
GameObject* buildSquareBale(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                            Vec3 size, bool solid);
/// A wooden crate of planks round a frame.
GameObject* buildCrate(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                       float side, bool solid);
/// An oil drum standing upright, its ribs and lid, in `paint`.
GameObject* buildDrum(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                      float radius, float height, Color paint, bool solid);

}  // namespace scenes
}  // namespace fg
