#include "engine/render/material_library.h"

namespace engine {

const std::vector<Material>& Materials() {
    static const std::vector<Material> materials = {
        {"default", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"white", {0.95f, 0.95f, 0.95f, 1.0f}},
        {"black", {0.08f, 0.08f, 0.08f, 1.0f}},
        {"grey", {0.5f, 0.5f, 0.52f, 1.0f}},
        {"red", {0.85f, 0.12f, 0.10f, 1.0f}},
        {"green", {0.15f, 0.65f, 0.20f, 1.0f}},
        {"blue", {0.15f, 0.30f, 0.85f, 1.0f}},
        {"yellow", {0.98f, 0.85f, 0.10f, 1.0f}},
        {"orange", {0.98f, 0.55f, 0.10f, 1.0f}},
        {"brown", {0.45f, 0.30f, 0.18f, 1.0f}},
        {"grass", {0.36f, 0.58f, 0.24f, 1.0f}},
        {"asphalt", {0.22f, 0.22f, 0.24f, 1.0f}},
        {"sand", {0.85f, 0.76f, 0.55f, 1.0f}},
        {"snow", {0.93f, 0.95f, 0.98f, 1.0f}},
        {"water", {0.20f, 0.45f, 0.70f, 0.8f}, true},
        {"glass", {0.60f, 0.80f, 0.95f, 0.4f}, true},
        {"checkpoint", {0.25f, 0.95f, 0.35f, 0.45f}, true, true},
        {"photo_spot", {0.25f, 0.65f, 1.00f, 0.45f}, true, true},
        {"finish", {1.00f, 0.80f, 0.10f, 0.45f}, true, true},
        {"collectable", {1.00f, 0.85f, 0.10f, 1.0f}, false, true},
        {"danger", {1.00f, 0.15f, 0.10f, 0.45f}, true, true},
        {"lamp", {1.00f, 0.96f, 0.80f, 1.0f}, false, true},
        {"headlight_beam", {1.00f, 0.97f, 0.80f, 0.38f}, true, true},
    };
    return materials;
}

const Material& FindMaterial(std::string_view name) {
    for (const Material& material : Materials())
        if (material.name == name) return material;
    return Materials().front();
}

const std::vector<Sky>& Skies() {
    static const std::vector<Sky> skies = {
        {"Forest",
         {0.28f, 0.52f, 0.88f},
         {0.78f, 0.88f, 0.95f},
         {0.33f, 0.42f, 0.30f},
         {-0.35f, -1.0f, 0.45f},
         {1.0f, 0.97f, 0.90f},
         {0.38f, 0.42f, 0.40f},
         50.0f,
         240.0f},
        {"SunSet",
         {0.22f, 0.16f, 0.42f},
         {0.98f, 0.55f, 0.28f},
         {0.30f, 0.20f, 0.22f},
         {-0.8f, -0.45f, 0.5f},
         {1.0f, 0.70f, 0.45f},
         {0.40f, 0.32f, 0.38f},
         40.0f,
         200.0f},
        {"Mountain",
         {0.45f, 0.62f, 0.85f},
         {0.88f, 0.92f, 0.96f},
         {0.55f, 0.55f, 0.58f},
         {0.3f, -1.0f, 0.5f},
         {0.95f, 0.97f, 1.0f},
         {0.45f, 0.47f, 0.52f},
         70.0f,
         320.0f},
    };
    return skies;
}

const Sky& DefaultSky() {
    static const Sky sky{"", {0.40f, 0.55f, 0.75f}, {0.75f, 0.80f, 0.85f}, {0.35f, 0.35f, 0.35f}};
    return sky;
}

const Sky& FindSky(std::string_view name) {
    for (const Sky& sky : Skies())
        if (sky.name == name) return sky;
    return DefaultSky();
}

}  // namespace engine
