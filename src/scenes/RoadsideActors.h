#pragma once
// The people and vehicles that live beside the roads: walkers on patrol, vehicles on their
// rounds, the path vehicle that halts when bumped, the child who runs off, the joggers,
// and the touch zones by which the player's vehicle bumps them.

#include "platform/core/Math.h"

namespace fg {
class GameObject;
class Scene;
namespace scenes {

/// The actors round the yard of a farm layout, under its environment.
void buildFarmActors(Scene& s, GameObject* environment, int layout);
/// The actors of the race, in the meadow by the start and along the road.
void buildRaceActors(Scene& s, GameObject* parent);
/// Touch zones on a driven vehicle of `size`: one tagged "Player" and one "player", which
/// the actors feel as the player's bump without the vehicle's own shape changing.
void addActorBumpers(Scene& s, GameObject* vehicle, Vec3 size);

}  // namespace scenes
}  // namespace fg
