#pragma once

#include "engine/render/mesh_data.h"

namespace engine {

// The basic shapes, sized as scenes from other engines expect them: a box of side 1, a sphere
// of diameter 1, a cylinder of diameter 1 and height 2, a cone of diameter 1 and height 1, a
// marker ring of diameter 1, a ground plane of 10 by 10 facing up. Each is white, so the
// material alone colours it.
MeshData BoxMesh();
MeshData SphereMesh();
// A sphere of diameter 1 in fewer facets (120 rather than 168), for bursts of dust.
MeshData PuffMesh();
MeshData CylinderMesh();
MeshData ConeMesh();
MeshData RingMesh();
MeshData PlaneMesh();
// Rolling ground 200 by 200 around the origin, flat within 25 units of it so that roads and
// play areas sit on level ground; coloured by height from grass to rock.
MeshData TerrainMesh();
// A straight stretch of two-lane road, 8 wide and 10 long along Z, its surface just above y 0.
MeshData RoadMesh();

}  // namespace engine
