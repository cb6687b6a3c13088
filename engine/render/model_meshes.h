#pragma once

#include "engine/render/mesh_data.h"

namespace engine {

// Composed low-poly models. Each stands on y 0, faces +Z and is painted in its own colours; a
// material tints the whole model (white keeps them as they are).
MeshData AutoRickshawMesh();
MeshData CargoRickshawMesh();
MeshData BusMesh();
MeshData PoliceCarMesh();
MeshData TrafficCarMesh();
MeshData TractorMesh();
MeshData HarvesterMesh();
// A wheel of diameter 1 turning about X, for vehicles whose wheels spin as their own objects.
MeshData WheelMesh();
MeshData SteeringWheelMesh();

MeshData TreeMesh();
MeshData PineMesh();
MeshData HouseMesh();
MeshData RockMesh();
MeshData DrumMesh();
MeshData CrateMesh();
MeshData GateMesh();
// A checkpoint: a ring on the ground under an arrow pointing down at it.
MeshData MarkerMesh();
MeshData ArrowMesh();

}  // namespace engine
