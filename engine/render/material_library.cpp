/*
 * Holds the fixed tables of materials and skies and looks entries up by name. Each table is a
 * function-local static, built on the first call and kept until the program ends, so the
 * references handed out stay valid and may be held. The lookups walk the table from the front and
 * compare names exactly, so of two entries with one name only the first would be found. An unknown
 * name gets a fallback instead of an error.
 */
#include "engine/render/material_library.h"

namespace engine {

const std::vector<Material>& Materials() {
    // Fields go by position: name, colour, transparent, unlit, surface; those left out keep the
    // defaults of Material, solid, lit and painted. "lamp" has to spell out false before true to
    // be solid yet unlit. An alpha below 1 here goes together with transparent set to true.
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
        {"grass", {0.36f, 0.58f, 0.24f, 1.0f}, false, false, SurfaceKind::Grass},
        {"asphalt", {0.22f, 0.22f, 0.24f, 1.0f}, false, false, SurfaceKind::Asphalt},
        {"sand", {0.85f, 0.76f, 0.55f, 1.0f}, false, false, SurfaceKind::Sand},
        {"snow", {0.93f, 0.95f, 0.98f, 1.0f}, false, false, SurfaceKind::Snow},
        {"dirt", {0.50f, 0.38f, 0.26f, 1.0f}, false, false, SurfaceKind::Dirt},
        {"brick", {0.66f, 0.30f, 0.22f, 1.0f}, false, false, SurfaceKind::Brick},
        {"plaster", {0.90f, 0.86f, 0.76f, 1.0f}, false, false, SurfaceKind::Plaster},
        {"roof_tiles", {0.70f, 0.28f, 0.20f, 1.0f}, false, false, SurfaceKind::RoofTiles},
        {"wood", {0.58f, 0.42f, 0.26f, 1.0f}, false, false, SurfaceKind::Wood},
        {"water", {0.20f, 0.45f, 0.70f, 0.8f}, true},
        {"glass", {0.60f, 0.80f, 0.95f, 0.4f}, true},
        {"checkpoint", {0.25f, 0.95f, 0.35f, 0.45f}, true, true},
        {"photo_spot", {0.25f, 0.65f, 1.00f, 0.45f}, true, true},
        {"finish", {1.00f, 0.80f, 0.10f, 0.45f}, true, true},
        {"collectable", {1.00f, 0.85f, 0.10f, 1.0f}, false, true},
        {"danger", {1.00f, 0.15f, 0.10f, 0.45f}, true, true},
        {"lamp", {1.00f, 0.96f, 0.80f, 1.0f}, false, true},
        {"headlight_beam", {1.00f, 0.93f, 0.60f, 0.5f}, true, true},
    };
    return materials;
}

const Material& FindMaterial(std::string_view name) {
    for (const Material& material : Materials())
        if (material.name == name) return material;
    // The fallback is whatever stands first in the table, so "default" must stay at the front.
    return Materials().front();
}

// Fields a sky leaves out keep the defaults of Sky, as the cloud drift of the first two does. The
// sun directions are not of unit length (Forest's is about 1.15), so a reader that needs a unit
// vector must normalise. Their slope sets the sun's height: about 60 degrees for Forest, 16 for
// SunSet.
const std::vector<Sky>& Skies() {
    // A clear green day, a low warm sun over snow, and thin cold mountain air: the three must
    // tell themselves apart at a glance, from the sky alone.
    static const std::vector<Sky> skies = {
        {.name = "Forest",
         .zenith = {0.22f, 0.47f, 0.90f},
         .horizon = {0.74f, 0.86f, 0.96f},
         .ground = {0.30f, 0.40f, 0.26f},
         .sunDirection = {-0.35f, -1.0f, 0.45f},
         .sunColor = {0.86f, 0.82f, 0.72f},
         .ambient = {0.36f, 0.42f, 0.52f},
         .fogStart = 60.0f,
         .fogEnd = 260.0f,
         .groundLight = {0.20f, 0.22f, 0.14f},
         .sunSize = 0.035f,
         .sunHaze = 0.3f,
         .cloudColor = {1.0f, 1.0f, 1.0f},
         .cloudCover = 0.45f},
        {.name = "SunSet",
         .zenith = {0.20f, 0.16f, 0.42f},
         .horizon = {1.0f, 0.60f, 0.32f},
         .ground = {0.30f, 0.20f, 0.22f},
         .sunDirection = {-0.8f, -0.28f, 0.55f},
         .sunColor = {1.1f, 0.70f, 0.42f},
         .ambient = {0.42f, 0.36f, 0.48f},
         .fogStart = 40.0f,
         .fogEnd = 220.0f,
         .groundLight = {0.26f, 0.17f, 0.15f},
         .sunSize = 0.055f,
         .sunHaze = 0.7f,
         .cloudColor = {0.98f, 0.58f, 0.46f},
         .cloudCover = 0.35f},
        {.name = "Mountain",
         .zenith = {0.14f, 0.33f, 0.70f},
         .horizon = {0.86f, 0.91f, 0.96f},
         .ground = {0.52f, 0.53f, 0.56f},
         .sunDirection = {0.3f, -1.0f, 0.5f},
         .sunColor = {0.86f, 0.87f, 0.90f},
         .ambient = {0.40f, 0.45f, 0.55f},
         .fogStart = 80.0f,
         .fogEnd = 360.0f,
         .groundLight = {0.26f, 0.26f, 0.28f},
         .sunSize = 0.03f,
         .sunHaze = 0.2f,
         .cloudColor = {0.96f, 0.97f, 1.0f},
         .cloudCover = 0.25f,
         .cloudDrift = {0.008f, 0.002f}},
    };
    return skies;
}

// Only the name and the three gradient colours are given, by position; the sun, fog and clouds are
// the defaults of Sky. It is kept apart from Skies(), so walking that list does not meet it.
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
