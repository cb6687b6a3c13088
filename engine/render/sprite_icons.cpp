// The button pictograms, drawn as white coverage like every other sprite so that an Image tint
// colours them. Each sits inside the unit square with a margin, to fit a round button.
#include <algorithm>
#include <cmath>
#include <numbers>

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

float Clock(glm::vec2 p) {
    const glm::vec2 hub{0.5f, 0.52f};
    return std::max({Ring(p, 0.42f, 0.33f, hub), Circle(p, 0.06f, hub), Stroke(p, hub, {0.5f, 0.28f}, 0.045f),
                     Stroke(p, hub, {0.68f, 0.6f}, 0.045f), RoundedBox(p, {0.09f, 0.05f}, 0.02f, {0.5f, 0.06f})});
}

// A fuel pump: the body with its window cut out, the hose down its side and the nozzle.
float FuelPump(glm::vec2 p) {
    const float body = RoundedBox(p, {0.2f, 0.36f}, 0.06f, {0.38f, 0.52f});
    const float window = RoundedBox(p, {0.12f, 0.09f}, 0.03f, {0.38f, 0.36f});
    return std::max({body * (1.0f - window), RoundedBox(p, {0.26f, 0.04f}, 0.02f, {0.38f, 0.9f}),
                     Stroke(p, {0.58f, 0.3f}, {0.76f, 0.36f}, 0.035f), Stroke(p, {0.76f, 0.36f}, {0.76f, 0.7f}, 0.035f),
                     Stroke(p, {0.76f, 0.7f}, {0.64f, 0.76f}, 0.035f)});
}

// A police light: the dome on its base, three rays above.
float Siren(glm::vec2 p) {
    const float dome = p.y < 0.62f ? Circle(p, 0.24f, {0.5f, 0.62f}) : 0.0f;
    return std::max({dome, RoundedBox(p, {0.34f, 0.08f}, 0.03f, {0.5f, 0.72f}),
                     Stroke(p, {0.5f, 0.08f}, {0.5f, 0.2f}, 0.04f), Stroke(p, {0.14f, 0.22f}, {0.24f, 0.3f}, 0.04f),
                     Stroke(p, {0.86f, 0.22f}, {0.76f, 0.3f}, 0.04f)});
}

// Two wheels under a body, each with a gap round it so it reads in front of the body.
float Wheels(glm::vec2 p, float body, glm::vec2 rear, glm::vec2 front, float radius) {
    const float cut = std::max(Circle(p, radius + 0.04f, rear), Circle(p, radius + 0.04f, front));
    return std::max(body * (1.0f - cut), std::max(Circle(p, radius, rear), Circle(p, radius, front)));
}

float Car(glm::vec2 p) {
    const float cabin = Polygon(p, {{0.26f, 0.5f}, {0.36f, 0.3f}, {0.64f, 0.3f}, {0.76f, 0.5f}});
    const float glass = Polygon(p, {{0.34f, 0.48f}, {0.4f, 0.35f}, {0.6f, 0.35f}, {0.68f, 0.48f}});
    const float body = std::max(cabin * (1.0f - glass), RoundedBox(p, {0.44f, 0.1f}, 0.06f, {0.5f, 0.58f}));
    return Wheels(p, body, {0.27f, 0.7f}, {0.73f, 0.7f}, 0.1f);
}

float Bus(glm::vec2 p) {
    float windows = 0.0f;
    for (float x : {0.2f, 0.38f, 0.56f, 0.74f})
        windows = std::max(windows, RoundedBox(p, {0.065f, 0.07f}, 0.02f, {x, 0.4f}));
    const float body = RoundedBox(p, {0.46f, 0.22f}, 0.06f, {0.5f, 0.48f}) * (1.0f - windows);
    return Wheels(p, body, {0.26f, 0.72f}, {0.74f, 0.72f}, 0.09f);
}

// An auto-rickshaw from the side: canopy on two pillars, the cowl in front, a small front
// wheel and a big rear one.
float Rickshaw(glm::vec2 p) {
    const float canopy = p.y < 0.3f ? RoundedBox(p, {0.36f, 0.12f}, 0.12f, {0.56f, 0.3f}) : 0.0f;
    const float pillar = Stroke(p, {0.88f, 0.26f}, {0.88f, 0.5f}, 0.035f);
    const float cowl = Polygon(p, {{0.08f, 0.76f}, {0.14f, 0.52f}, {0.28f, 0.3f}, {0.4f, 0.3f}, {0.4f, 0.76f}});
    const float windshield = Polygon(p, {{0.2f, 0.5f}, {0.3f, 0.35f}, {0.36f, 0.35f}, {0.36f, 0.5f}});
    const float seat = RoundedBox(p, {0.28f, 0.15f}, 0.06f, {0.64f, 0.6f});
    return Wheels(p, std::max({canopy, pillar, cowl * (1.0f - windshield), seat}), {0.2f, 0.8f}, {0.7f, 0.78f}, 0.11f);
}

// A blast: a ring of sharp points round a round middle.
float Burst(glm::vec2 p) {
    float coverage = Circle(p, 0.24f);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * std::numbers::pi_v<float> / 6.0f;
        const glm::vec2 out{std::cos(a), std::sin(a)}, side{-out.y, out.x};
        const glm::vec2 centre{0.5f, 0.5f};
        coverage = std::max(coverage, Polygon(p, {centre + out * (i % 2 ? 0.33f : 0.47f), centre + side * 0.12f,
                                                  centre - side * 0.12f}));
    }
    return coverage;
}

// A wooden crate: a frame with two planks across it.
float Crate(glm::vec2 p) {
    const float frame = std::min(RoundedBox(p, {0.38f, 0.38f}, 0.04f), 1.0f - RoundedBox(p, {0.28f, 0.28f}, 0.0f));
    return std::max({frame, Stroke(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.05f), Stroke(p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.05f)});
}

// A finish flag: chequers on a cloth hung from its pole.
float Flag(glm::vec2 p) {
    const glm::vec2 cloth{p.x - 0.24f, p.y - 0.12f};
    float chequers = 0.0f;
    if (cloth.x > 0.0f && cloth.x < 0.6f && cloth.y > 0.0f && cloth.y < 0.42f)
        chequers = (int(cloth.x / 0.15f) + int(cloth.y / 0.14f)) % 2 == 0 ? 1.0f : 0.25f;
    return std::max({chequers * RoundedBox(p, {0.3f, 0.21f}, 0.02f, {0.54f, 0.33f}), Stroke(p, {0.2f, 0.08f}, {0.2f, 0.94f}, 0.04f)});
}

// A fan's hub and three blades.
float Fan(glm::vec2 p) {
    float blades = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float a = float(i) * 2.0f * std::numbers::pi_v<float> / 3.0f - std::numbers::pi_v<float> / 2.0f;
        const glm::vec2 out{std::cos(a), std::sin(a)};
        blades = std::max(blades, Stroke(p, glm::vec2(0.5f) + out * 0.16f, glm::vec2(0.5f) + out * 0.34f, 0.1f));
    }
    return std::max({blades, Circle(p, 0.08f), Ring(p, 0.48f, 0.43f)});
}

float ArrowDown(glm::vec2 p) {
    return std::max(Polygon(p, {{0.5f, 0.94f}, {0.1f, 0.5f}, {0.9f, 0.5f}}),
                    RoundedBox(p, {0.14f, 0.24f}, 0.03f, {0.5f, 0.32f}));
}

// A pile of coins: a short stack and a coin stood on its edge beside it.
float Coins(glm::vec2 p) {
    float stack = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 centre{0.36f, 0.84f - float(i) * 0.13f};
        const float rim = RoundedBox(p, {0.26f, 0.065f}, 0.06f, centre);
        const float groove = RoundedBox(p, {0.2f, 0.012f}, 0.01f, centre + glm::vec2(0.0f, 0.01f));
        stack = std::max(stack, rim * (1.0f - groove));
    }
    const glm::vec2 face{0.7f, 0.56f};
    const float coin = std::max(Ring(p, 0.22f, 0.16f, face), Circle(p, 0.12f, face));
    return std::max(stack * (1.0f - Circle(p, 0.25f, face)), coin);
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
        {"clock", &Clock},
        {"fuel", &FuelPump},
        {"siren", &Siren},
        {"car", &Car},
        {"rickshaw", &Rickshaw},
        {"bus", &Bus},
        {"burst", &Burst},
        {"crate", &Crate},
        {"flag", &Flag},
        {"fan", &Fan},
        {"arrow_down", &ArrowDown},
        {"coins", &Coins},
    };
    return icons;
}

}  // namespace engine::sprites
