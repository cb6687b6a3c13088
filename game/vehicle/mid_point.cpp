/*
 * Each frame it places its object on the line from the player to the objective, Distance away and
 * raised, and picks which of the two renderers shows.
 */
#include "game/vehicle/mid_point.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"

namespace game {

namespace {
constexpr float kRaise = 15.0f;
}  // namespace

void MidPoint::Describe(engine::ClassInfo<MidPoint>& c) {
    c.Field("Player", &MidPoint::Player)
        .Field("MapPoint", &MidPoint::MapPoint)
        .Field("Distance", &MidPoint::Distance)
        .Field("Image", &MidPoint::Image)
        .Field("MapPointImage", &MidPoint::MapPointImage);
}

void MidPoint::OnFirstFrame() {
    Image = engine::MakeRef(Owner().GetComponent<engine::MeshRenderer>());
    if (MapPoint) MapPointImage = engine::MakeRef(MapPoint->GetComponent<engine::MeshRenderer>());
}

void MidPoint::OnFrame() {
    if (!Player)
        if (engine::GameObject* player = GetWorld().FindWithTag("Player")) Player = player->Ref();
    if (!MapPoint || !Player) return;
    const glm::vec3 from = Player->Position();
    const glm::vec3 toward = MapPoint->Position() - from;
    const float away = glm::length(toward);
    // When player and objective coincide there is no direction to normalise, and the zero vector
    // puts the proxy straight above the player.
    const glm::vec3 direction = away > 0.0f ? toward / away : glm::vec3(0.0f);
    Owner().SetPosition(from + Distance * direction + glm::vec3(0.0f, kRaise, 0.0f));
    // With Distance at 250, an objective 400 away shows the proxy, one 100 away shows its own
    // marker, and at exactly 250 the proxy still shows.
    const bool near = away < Distance;
    if (Image) Image->SetEnabled(!near);
    if (MapPointImage) MapPointImage->SetEnabled(near);
}

}  // namespace game
