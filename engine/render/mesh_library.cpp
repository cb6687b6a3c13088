#include "engine/render/mesh_library.h"

#include <utility>

#include "engine/render/model_meshes.h"
#include "engine/render/primitive_meshes.h"

namespace engine {

namespace {

using Factory = MeshData (*)();

const std::vector<std::pair<std::string_view, Factory>>& Factories() {
    static const std::vector<std::pair<std::string_view, Factory>> factories = {
        {"box", &BoxMesh},
        {"sphere", &SphereMesh},
        {"cylinder", &CylinderMesh},
        {"cone", &ConeMesh},
        {"ring", &RingMesh},
        {"plane", &PlaneMesh},
        {"terrain", &TerrainMesh},
        {"road", &RoadMesh},
        {"rickshaw", &AutoRickshawMesh},
        {"cargo_rickshaw", &CargoRickshawMesh},
        {"bus", &BusMesh},
        {"police_car", &PoliceCarMesh},
        {"traffic_car", &TrafficCarMesh},
        {"tractor", &TractorMesh},
        {"harvester", &HarvesterMesh},
        {"wheel", &WheelMesh},
        {"steering_wheel", &SteeringWheelMesh},
        {"tree", &TreeMesh},
        {"pine", &PineMesh},
        {"house", &HouseMesh},
        {"rock", &RockMesh},
        {"drum", &DrumMesh},
        {"crate", &CrateMesh},
        {"gate", &GateMesh},
        {"marker", &MarkerMesh},
        {"arrow", &ArrowMesh},
    };
    return factories;
}

}  // namespace

const std::vector<std::string_view>& MeshNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& [name, factory] : Factories()) list.push_back(name);
        return list;
    }();
    return names;
}

std::optional<MeshData> BuildMesh(std::string_view name) {
    for (const auto& [known, factory] : Factories())
        if (known == name) return factory();
    return std::nullopt;
}

}  // namespace engine
