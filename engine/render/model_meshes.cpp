/*
 * Builds fixed low-poly meshes from painted primitive shapes, with the sizes written into the
 * code. Each mesh function fills its own MeshBuilder and gives it up to Build at the end, while
 * Wheel, Car and RickshawCab append to their caller's builder. Paint holds until the next Paint,
 * so a helper leaves its last colour behind and callers paint again before adding more. Many
 * overlays stand slightly proud of what they cover, because coplanar faces would flicker.
 */
#include "engine/render/model_meshes.h"

namespace engine {

namespace {

constexpr glm::vec3 kTyre{0.08f, 0.08f, 0.09f};
constexpr glm::vec3 kHub{0.65f, 0.65f, 0.68f};
constexpr glm::vec3 kGlass{0.55f, 0.72f, 0.85f};
constexpr glm::vec3 kDark{0.12f, 0.12f, 0.13f};
constexpr glm::vec3 kLamp{1.0f, 0.95f, 0.75f};
constexpr glm::vec3 kBark{0.42f, 0.28f, 0.16f};
constexpr glm::vec3 kLeaf{0.22f, 0.52f, 0.20f};

// A wheel of the given diameter and width at `centre`, turning about X.
void Wheel(MeshBuilder& b, const glm::vec3& centre, float diameter, float width) {
    // Cylinders stand along Y, so 90 degrees about Z lays the axle along X and the Y size becomes
    // the width. The hub is 5 percent wider than the tyre: on a width of 0.28 it shows 0.007
    // beyond each side.
    b.Paint(kTyre).Cylinder(AtRotated(centre, {0, 0, 90}, {diameter, width, diameter}), 12);
    b.Paint(kHub).Cylinder(
        AtRotated(centre, {0, 0, 90}, {diameter * 0.45f, width * 1.05f, diameter * 0.45f}), 8);
}

// A car: body, cabin with glass, four wheels, two headlights.
void Car(MeshBuilder& b, const glm::vec3& body, const glm::vec3& cabin) {
    b.Paint(body).Box(At({0, 0.6f, 0}, {1.8f, 0.6f, 4.2f}));
    b.Paint(cabin).Box(At({0, 1.15f, -0.3f}, {1.6f, 0.55f, 2.2f}));
    // Wider than the cabin by 0.02 a side but shorter, so glass shows along the sides and not at
    // the front or back.
    b.Paint(kGlass).Box(At({0, 1.15f, -0.3f}, {1.64f, 0.4f, 1.9f}));
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f}) Wheel(b, {x, 0.35f, z}, 0.7f, 0.28f);
    for (float x : {-0.6f, 0.6f}) b.Paint(kLamp).Box(At({x, 0.7f, 2.1f}, {0.35f, 0.15f, 0.05f}));
}

// The front half shared by the passenger and cargo rickshaws: nose, windscreen, canopy front,
// one front wheel and the headlight.
void RickshawCab(MeshBuilder& b, const glm::vec3& body) {
    b.Paint(body).Box(At({0, 0.6f, 0.95f}, {1.0f, 0.5f, 0.7f}));
    b.Paint(body).Box(At({0, 0.95f, 1.3f}, {0.7f, 0.4f, 0.12f}));
    b.Paint(kGlass).Box(At({0, 1.3f, 0.85f}, {1.1f, 0.55f, 0.05f}));
    b.Paint(kLamp).Sphere(At({0, 0.95f, 1.4f}, glm::vec3(0.18f)), 4, 6);
    // A wheel's centre must be half its diameter above y 0 to touch the ground, here 0.28 for
    // 0.56, so a new diameter needs a new height. The other vehicles keep the same rule.
    Wheel(b, {0, 0.28f, 1.05f}, 0.56f, 0.16f);
}

}  // namespace

MeshData AutoRickshawMesh() {
    MeshBuilder b;
    const glm::vec3 green{0.10f, 0.48f, 0.22f}, yellow{0.98f, 0.80f, 0.10f};
    RickshawCab(b, green);
    b.Paint(green).Box(At({0, 0.6f, -0.35f}, {1.35f, 0.55f, 1.9f}));
    b.Paint({0.45f, 0.22f, 0.12f}).Box(At({0, 0.95f, -0.55f}, {1.15f, 0.2f, 0.75f}));
    b.Paint(yellow).Box(At({0, 1.2f, -0.95f}, {1.15f, 0.55f, 0.12f}));
    // The posts end at y 1.65, just inside the roof, whose underside is at 1.63.
    for (float x : {-0.64f, 0.64f})
        for (float z : {-1.2f, 0.8f}) b.Paint(yellow).Box(At({x, 1.25f, z}, {0.06f, 0.8f, 0.06f}));
    b.Paint(kDark).Box(At({0, 1.68f, -0.2f}, {1.42f, 0.1f, 2.2f}));
    for (float x : {-0.62f, 0.62f}) Wheel(b, {x, 0.28f, -0.8f}, 0.56f, 0.18f);
    return std::move(b).Build();
}

MeshData CargoRickshawMesh() {
    MeshBuilder b;
    const glm::vec3 blue{0.15f, 0.35f, 0.70f}, wood{0.60f, 0.45f, 0.28f};
    RickshawCab(b, blue);
    b.Paint(kDark).Box(At({0, 1.68f, 0.75f}, {1.2f, 0.1f, 0.9f}));
    for (float x : {-0.55f, 0.55f}) b.Paint(blue).Box(At({x, 1.2f, 0.4f}, {0.06f, 0.9f, 0.06f}));
    b.Paint(wood).Box(At({0, 0.6f, -0.9f}, {1.5f, 0.12f, 2.0f}));
    for (float x : {-0.72f, 0.72f}) b.Paint(wood).Box(At({x, 0.85f, -0.9f}, {0.06f, 0.4f, 2.0f}));
    b.Paint(wood).Box(At({0, 0.85f, -1.88f}, {1.5f, 0.4f, 0.06f}));
    for (float x : {-0.7f, 0.7f}) Wheel(b, {x, 0.3f, -1.2f}, 0.6f, 0.18f);
    return std::move(b).Build();
}

MeshData BusMesh() {
    MeshBuilder b;
    const glm::vec3 paint{0.85f, 0.30f, 0.12f}, stripe{0.98f, 0.85f, 0.40f};
    b.Paint(paint).Box(At({0, 1.6f, 0}, {2.5f, 2.4f, 10.0f}));
    b.Paint(stripe).Box(At({0, 1.0f, 0}, {2.54f, 0.25f, 10.04f}));
    b.Paint(kGlass).Box(At({0, 2.2f, -0.3f}, {2.56f, 0.8f, 8.6f}));
    b.Paint(kGlass).Box(At({0, 2.0f, 5.0f}, {2.2f, 1.1f, 0.06f}));
    b.Paint(kDark).Box(At({0, 2.85f, 0}, {2.3f, 0.12f, 9.6f}));
    // The rear axles are 1.1 apart, which leaves a gap of 0.1 between wheels of diameter 1.0.
    for (float x : {-1.15f, 1.15f})
        for (float z : {-3.3f, -2.2f, 3.4f}) Wheel(b, {x, 0.5f, z}, 1.0f, 0.35f);
    for (float x : {-0.9f, 0.9f}) b.Paint(kLamp).Box(At({x, 0.8f, 5.0f}, {0.4f, 0.2f, 0.06f}));
    return std::move(b).Build();
}

MeshData PoliceCarMesh() {
    MeshBuilder b;
    Car(b, {0.95f, 0.95f, 0.97f}, {0.95f, 0.95f, 0.97f});
    // Proud of the body by 0.02, yet the headlights still show through: they reach z 2.125 and the
    // band ends at 2.12.
    b.Paint({0.10f, 0.20f, 0.60f}).Box(At({0, 0.65f, 0}, {1.84f, 0.2f, 4.24f}));
    b.Paint({0.90f, 0.10f, 0.10f}).Box(At({-0.3f, 1.5f, -0.3f}, {0.5f, 0.15f, 0.3f}));
    b.Paint({0.10f, 0.30f, 0.95f}).Box(At({0.3f, 1.5f, -0.3f}, {0.5f, 0.15f, 0.3f}));
    return std::move(b).Build();
}

MeshData TrafficCarMesh() {
    MeshBuilder b;
    Car(b, {0.80f, 0.12f, 0.12f}, {0.80f, 0.12f, 0.12f});
    return std::move(b).Build();
}

MeshData TractorMesh() {
    MeshBuilder b;
    const glm::vec3 red{0.78f, 0.12f, 0.10f};
    b.Paint(red).Box(At({0, 1.0f, 0.7f}, {1.0f, 0.8f, 2.0f}));
    b.Paint(red).Box(At({0, 0.9f, -0.8f}, {1.4f, 0.6f, 1.2f}));
    b.Paint(kDark).Box(At({0, 1.5f, -0.8f}, {0.6f, 0.4f, 0.6f}));
    for (float x : {-0.65f, 0.65f})
        for (float z : {-1.3f, -0.3f}) b.Paint(kDark).Box(At({x, 2.0f, z}, {0.06f, 1.2f, 0.06f}));
    b.Paint(red).Box(At({0, 2.62f, -0.8f}, {1.4f, 0.08f, 1.2f}));
    b.Paint(kDark).Cylinder(At({0.3f, 1.8f, 1.3f}, {0.1f, 0.9f, 0.1f}), 6);
    for (float x : {-0.85f, 0.85f}) {
        Wheel(b, {x, 0.8f, -0.8f}, 1.6f, 0.45f);
        Wheel(b, {x, 0.45f, 1.3f}, 0.9f, 0.3f);
    }
    return std::move(b).Build();
}

MeshData HarvesterMesh() {
    MeshBuilder b;
    const glm::vec3 body{0.30f, 0.60f, 0.18f}, trim{0.95f, 0.80f, 0.15f};
    b.Paint(body).Box(At({0, 1.7f, -0.5f}, {2.6f, 2.2f, 5.0f}));
    b.Paint(body).Box(At({0, 3.3f, -1.5f}, {2.2f, 1.0f, 2.4f}));
    b.Paint(kGlass).Box(At({0, 3.3f, 1.2f}, {1.6f, 1.2f, 1.4f}));
    b.Paint(trim).Box(At({0, 0.8f, 3.0f}, {4.4f, 0.6f, 1.2f}));
    b.Paint(trim).Cylinder(AtRotated({0, 1.2f, 3.3f}, {0, 0, 90}, {0.6f, 4.2f, 0.6f}), 10);
    // Tilted by -60 degrees about Z, the tube rises outwards on the +X side.
    b.Paint(body).Cylinder(AtRotated({1.6f, 3.2f, -1.8f}, {0, 0, -60}, {0.35f, 2.5f, 0.35f}), 8);
    for (float x : {-1.35f, 1.35f}) {
        Wheel(b, {x, 0.8f, 1.2f}, 1.6f, 0.5f);
        Wheel(b, {x, 0.5f, -2.4f}, 1.0f, 0.4f);
    }
    return std::move(b).Build();
}

MeshData WheelMesh() {
    MeshBuilder b;
    // Centred on the origin, not standing on y 0, so that a rotation about X spins it in place.
    Wheel(b, {0, 0, 0}, 1.0f, 0.3f);
    return std::move(b).Build();
}

MeshData SteeringWheelMesh() {
    MeshBuilder b;
    // Turned 90 degrees about X, the ring's axis points along Z and the wheel stands in the XY
    // plane.
    b.Paint(kDark).Ring(AtRotated({0, 0, 0}, {90, 0, 0}, glm::vec3(1.0f)), 0.4f, 0.5f, 0.06f, 20);
    // Half of 0.85 is 0.425, between the rim's radii of 0.4 and 0.5, so the spoke's ends are
    // buried in the rim.
    b.Paint(kDark).Box(At({0, 0, 0}, {0.85f, 0.06f, 0.04f}));
    b.Paint(kDark).Box(At({0, -0.22f, 0}, {0.06f, 0.45f, 0.04f}));
    b.Paint(kHub).Cylinder(AtRotated({0, 0, 0}, {90, 0, 0}, {0.18f, 0.08f, 0.18f}), 10);
    return std::move(b).Build();
}

MeshData TreeMesh() {
    MeshBuilder b;
    b.Paint(kBark).Cylinder(At({0, 1.0f, 0}, {0.35f, 2.0f, 0.35f}), 6);
    b.Paint(kLeaf).Sphere(At({0, 2.8f, 0}, {2.4f, 2.2f, 2.4f}), 4, 7);
    b.Paint(kLeaf * 1.15f).Sphere(At({0.5f, 3.5f, 0.3f}, {1.4f, 1.3f, 1.4f}), 4, 6);
    return std::move(b).Build();
}

MeshData PineMesh() {
    MeshBuilder b;
    b.Paint(kBark).Cylinder(At({0, 0.75f, 0}, {0.3f, 1.5f, 0.3f}), 6);
    const glm::vec3 needles{0.12f, 0.38f, 0.20f};
    // The cones overlap: the first spans y 1.1 to 3.3, the second starts at 2.45, and the third at
    // 3.7, under the second's tip at 4.35.
    b.Paint(needles).Cone(At({0, 2.2f, 0}, {2.6f, 2.2f, 2.6f}), 8);
    b.Paint(needles * 1.1f).Cone(At({0, 3.4f, 0}, {2.0f, 1.9f, 2.0f}), 8);
    b.Paint(needles * 1.2f).Cone(At({0, 4.5f, 0}, {1.3f, 1.6f, 1.3f}), 8);
    return std::move(b).Build();
}

MeshData HouseMesh() {
    MeshBuilder b;
    const glm::vec3 wall{0.92f, 0.86f, 0.72f}, roof{0.62f, 0.22f, 0.15f};
    b.Paint(wall).Box(At({0, 1.5f, 0}, {6.0f, 3.0f, 5.0f}));
    // A gable roof over X: two slopes and the two triangular ends.
    const float y0 = 3.0f, y1 = 4.8f, x = 3.3f, z = 2.8f;
    // Corners run counter-clockwise seen from outside, OpenGL's default front face, which is why
    // the second slope starts from the opposite side. The roof overhangs the walls by 0.3.
    b.Paint(roof).Quad({-x, y0, z}, {x, y0, z}, {x, y1, 0}, {-x, y1, 0});
    b.Paint(roof).Quad({x, y0, -z}, {-x, y0, -z}, {-x, y1, 0}, {x, y1, 0});
    // Lies in the plane of the end wall, z - 0.3 being the wall's 2.5. The tip stays 0.1 below the
    // ridge, so it doesn't poke through the slopes.
    b.Paint(wall).Triangle({3.0f, y0, z - 0.3f}, {3.0f, y0, -z + 0.3f}, {3.0f, y1 - 0.1f, 0});
    b.Paint(wall).Triangle({-3.0f, y0, -z + 0.3f}, {-3.0f, y0, z - 0.3f}, {-3.0f, y1 - 0.1f, 0});
    b.Paint({0.40f, 0.25f, 0.15f}).Box(At({0, 1.0f, 2.52f}, {1.0f, 2.0f, 0.06f}));
    for (float wx : {-1.9f, 1.9f}) b.Paint(kGlass).Box(At({wx, 1.8f, 2.52f}, {1.1f, 0.9f, 0.06f}));
    return std::move(b).Build();
}

MeshData RockMesh() {
    MeshBuilder b;
    b.Paint({0.50f, 0.49f, 0.47f})
        .Sphere(AtRotated({0, 0.35f, 0}, {0, 20, 8}, {1.4f, 0.9f, 1.1f}), 3, 6);
    b.Paint({0.44f, 0.43f, 0.42f})
        .Sphere(AtRotated({0.5f, 0.25f, 0.3f}, {0, 50, 0}, {0.8f, 0.6f, 0.7f}), 3, 5);
    return std::move(b).Build();
}

MeshData DrumMesh() {
    MeshBuilder b;
    const glm::vec3 paint{0.15f, 0.35f, 0.65f};
    b.Paint(paint).Cylinder(At({0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}), 12);
    // The hoops need the drum's 12 facets: the flats of a 12-sided hoop of radius 0.31 are only
    // about 0.299 from the axis, so unless the corners line up, the drum's own, at 0.3, would show
    // through.
    for (float y : {0.3f, 0.6f})
        b.Paint(paint * 0.7f).Cylinder(At({0, y, 0}, {0.62f, 0.04f, 0.62f}), 12);
    return std::move(b).Build();
}

MeshData CrateMesh() {
    MeshBuilder b;
    const glm::vec3 wood{0.70f, 0.52f, 0.30f}, frame{0.50f, 0.35f, 0.20f};
    b.Paint(wood).Box(At({0, 0.5f, 0}, glm::vec3(0.96f)));
    for (float x : {-0.47f, 0.47f})
        for (float z : {-0.47f, 0.47f}) b.Paint(frame).Box(At({x, 0.5f, z}, {0.08f, 1.0f, 0.08f}));
    for (float y : {0.04f, 0.96f})
        for (float z : {-0.47f, 0.47f}) b.Paint(frame).Box(At({0, y, z}, {1.0f, 0.08f, 0.08f}));
    return std::move(b).Build();
}

MeshData GateMesh() {
    MeshBuilder b;
    const glm::vec3 post{0.55f, 0.55f, 0.58f};
    for (float x : {-4.2f, 4.2f}) b.Paint(post).Box(At({x, 1.5f, 0}, {0.4f, 3.0f, 0.4f}));
    // Eight blocks of length 1, centred from -3.5 to 3.5, fill x -4 to 4, exactly the gap between
    // the posts. Even ones are red, so the two ends differ.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 paint = i % 2 ? glm::vec3(0.95f) : glm::vec3(0.85f, 0.10f, 0.10f);
        b.Paint(paint).Box(At({-3.5f + float(i), 2.7f, 0}, {1.0f, 0.4f, 0.2f}));
    }
    return std::move(b).Build();
}

MeshData MarkerMesh() {
    MeshBuilder b;
    // Nothing is painted here or in ArrowMesh, so both keep the builder's starting colour. The
    // matrix scales the radii by 4, to 1.68 and 2.0, and leaves the height at 0.1.
    b.Ring(At({0, 0.05f, 0}, {4.0f, 1.0f, 4.0f}), 0.42f, 0.5f, 0.1f, 32);
    b.Cylinder(At({0, 2.5f, 0}, {0.25f, 1.2f, 0.25f}), 8);
    // Turned over by 180 degrees, the cone has its tip at y 1.2 and its base at 2.0, 0.1 inside
    // the shaft.
    b.Cone(AtRotated({0, 1.6f, 0}, {180, 0, 0}, {0.8f, 0.8f, 0.8f}), 8);
    return std::move(b).Build();
}

MeshData ArrowMesh() {
    MeshBuilder b;
    b.Box(At({0, 0, -0.25f}, {0.3f, 0.1f, 0.5f}));
    // A cone of three facets squashed to 0.1 makes a flat head. Turning it 90 degrees about X
    // points the tip to +Z, with the base meeting the shaft at z 0.
    b.Cone(AtRotated({0, 0, 0.25f}, {90, 0, 0}, {0.7f, 0.5f, 0.1f}), 3);
    return std::move(b).Build();
}

}  // namespace engine
