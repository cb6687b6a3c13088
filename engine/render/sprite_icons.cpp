// The button pictograms, drawn as white coverage like every other sprite so that an Image tint
// colours them. Each sits inside the unit square with a margin, to fit a round button.
#include <algorithm>

#include "engine/render/sprite_shapes.h"

namespace engine::sprites {

namespace {

float ArrowLeft(glm::vec2 p) {
    return std::max(Polygon(p, {{0.06f, 0.5f}, {0.5f, 0.1f}, {0.5f, 0.9f}}),
                    RoundedBox(p, {0.24f, 0.14f}, 0.03f, {0.68f, 0.5f}));
}

float Speaker(glm::vec2 p) {
    return std::max(RoundedBox(p, {0.12f, 0.13f}, 0.03f, {0.2f, 0.5f}),
                    Polygon(p, {{0.26f, 0.37f}, {0.5f, 0.14f}, {0.5f, 0.86f}, {0.26f, 0.63f}}));
}

float Pause(glm::vec2 p) {
    return std::max(RoundedBox(p, {0.1f, 0.32f}, 0.04f, {0.32f, 0.5f}),
                    RoundedBox(p, {0.1f, 0.32f}, 0.04f, {0.68f, 0.5f}));
}

float Camera(glm::vec2 p) {
    const float body = RoundedBox(p, {0.42f, 0.27f}, 0.08f, {0.5f, 0.57f});
    const float bump = Polygon(p, {{0.3f, 0.32f}, {0.38f, 0.18f}, {0.62f, 0.18f}, {0.7f, 0.32f}});
    const glm::vec2 lens{0.5f, 0.58f};
    return std::max(std::max(body, bump) * (1.0f - Circle(p, 0.18f, lens)), Circle(p, 0.11f, lens));
}

float Headlight(glm::vec2 p) {
    const float dome = p.x < 0.4f ? Circle(p, 0.24f, {0.4f, 0.5f}) : 0.0f;
    const float glass = RoundedBox(p, {0.04f, 0.24f}, 0.02f, {0.42f, 0.5f});
    float beams = 0.0f;
    for (float y : {0.26f, 0.5f, 0.74f})
        beams = std::max(beams, Stroke(p, {0.56f, 0.5f + (y - 0.5f) * 0.7f}, {0.92f, y}, 0.045f));
    return std::max({dome, glass, beams});
}

float SoundOn(glm::vec2 p) {
    const glm::vec2 mouth{0.5f, 0.5f};
    const float near = p.x > 0.58f ? Ring(p, 0.2f, 0.13f, mouth) : 0.0f;
    const float far = p.x > 0.6f ? Ring(p, 0.36f, 0.29f, mouth) : 0.0f;
    return std::max({Speaker(p), near, far});
}

float Pine(glm::vec2 p) {
    return std::max({Polygon(p, {{0.5f, 0.04f}, {0.22f, 0.42f}, {0.78f, 0.42f}}),
                     Polygon(p, {{0.5f, 0.24f}, {0.14f, 0.72f}, {0.86f, 0.72f}}),
                     RoundedBox(p, {0.06f, 0.14f}, 0.0f, {0.5f, 0.84f})});
}

float Mountains(glm::vec2 p) {
    return std::max(Polygon(p, {{0.36f, 0.12f}, {0.0f, 0.92f}, {0.76f, 0.92f}}),
                    Polygon(p, {{0.72f, 0.34f}, {0.4f, 0.92f}, {1.0f, 0.92f}}));
}

float SoundOff(glm::vec2 p) {
    return std::max({Speaker(p), Stroke(p, {0.62f, 0.36f}, {0.9f, 0.64f}, 0.045f),
                     Stroke(p, {0.62f, 0.64f}, {0.9f, 0.36f}, 0.045f)});
}

float SteeringWheel(glm::vec2 p) {
    const glm::vec2 hub{0.5f, 0.5f};
    return std::max({Ring(p, 0.46f, 0.36f), Circle(p, 0.11f, hub), Stroke(p, hub, {0.12f, 0.56f}, 0.05f),
                     Stroke(p, hub, {0.88f, 0.56f}, 0.05f), Stroke(p, hub, {0.5f, 0.9f}, 0.05f)});
}

// A pedal pad with grooves across it, hung from its arm: tall and narrow for the throttle,
// broad for the brake.
float Pedal(glm::vec2 p, glm::vec2 half, float top) {
    const glm::vec2 centre{0.5f, top + half.y};
    float grooves = 0.0f;
    for (float y = -0.5f; y <= 0.51f; y += 0.5f)
        grooves = std::max(grooves, RoundedBox(p, {half.x * 0.7f, 0.025f}, 0.02f,
                                               centre + glm::vec2(0.0f, y * half.y * 1.2f)));
    return std::max(RoundedBox(p, half, 0.07f, centre) * (1.0f - grooves),
                    Stroke(p, {0.5f, 0.06f}, {0.5f, top}, 0.05f));
}

}  // namespace

const NamedShapes& IconShapes() {
    static const NamedShapes icons = {
        {"arrow_left", &ArrowLeft},
        {"arrow_right", [](glm::vec2 p) { return ArrowLeft({1.0f - p.x, p.y}); }},
        {"pause", &Pause},
        {"camera", &Camera},
        {"headlight", &Headlight},
        {"sound_on", &SoundOn},
        {"sound_off", &SoundOff},
        {"steering", &SteeringWheel},
        // "sound_on" drawn over "speaker" matches it, so a button can show the waves alone.
        {"speaker", &Speaker},
        {"pine", &Pine},
        {"mountain", &Mountains},
        {"pedal_gas", [](glm::vec2 p) { return Pedal(p, {0.17f, 0.33f}, 0.22f); }},
        {"pedal_brake", [](glm::vec2 p) { return Pedal(p, {0.33f, 0.22f}, 0.36f); }},
    };
    return icons;
}

}  // namespace engine::sprites
