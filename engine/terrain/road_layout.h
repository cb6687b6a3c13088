#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/type_desc.h"

namespace engine {

// One road of a network as a scene writes it: the points its centre line passes through (in
// the network's space, y the height of the road surface), its width, and which stretches are
// bridges, as ranges of point indices ([2, 4] spans from the third point to the fifth).
struct RoadPath {
    static constexpr const char* kRecordName = "RoadPath";
    static void Describe(RecordInfo<RoadPath>& r) {
        r.Field("points", &RoadPath::points)
            .Field("width", &RoadPath::width)
            .Field("kerbs", &RoadPath::kerbs)
            .Field("markings", &RoadPath::markings)
            .Field("bridges", &RoadPath::bridges);
    }
    std::vector<glm::vec3> points;
    float width = 8.0f;
    bool kerbs = true;
    bool markings = true;
    std::vector<glm::vec2> bridges;
};

// A point of a road's centre line, every couple of metres along a smooth curve through its
// points.
struct RoadSample {
    glm::vec3 centre{0.0f};
    glm::vec3 right{1, 0, 0};  // across the road, level
    float distance = 0.0f;     // along the road from its first point
    bool bridge = false;
    bool junction = false;  // inside a junction, where kerbs and markings give way
};

struct Junction {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// The centre lines of every road and the junctions where they meet or cross, worked out once
// from the scene's points; the network's meshes and the terrain's flattening both follow it.
struct RoadLayout {
    std::vector<RoadPath> roads;
    std::vector<std::vector<RoadSample>> samples;  // per road
    std::vector<Junction> junctions;
};

// Samples each road about every `step` metres (a Catmull-Rom curve through its points) and
// finds the junctions: where two centre lines cross, or where a road ends on another.
RoadLayout LayOutRoads(const std::vector<RoadPath>& roads, float step = 2.0f);

}  // namespace engine
