#pragma once
// The world hash: one 64-bit digest of what a player could tell apart in a running game,
// so two runs can be compared frame for frame. It covers the active scene's object tree
// (names, active flags, world positions to 1 mm and rotations to 0.01 degree), the velocity
// of every rigid body rounded the same way, and every key of the progress store with its
// value. Nothing in it depends on addresses, object ids or the wall clock, so the same game
// gives the same hash in any process.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fg {

class Engine;

/// The hash of the world of `engine` as it stands between frames.
uint64_t worldHash(Engine& engine);

/// Sixteen lowercase hex digits.
std::string hashHex(uint64_t hash);
/// Reads one to sixteen hex digits (either case); empty for anything else.
std::optional<uint64_t> parseHashHex(std::string_view text);

}  // namespace fg
