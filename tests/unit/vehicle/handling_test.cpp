// The shipped vehicles' handling, measured on real physics: each vehicle prefab from the shipped
// assets is driven on a flat proving ground by the input axes a player holds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/all_components.h"
#include "app/game_session.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/surface.h"
#include "engine/physics/vehicle_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::VehicleController;

// The registry is built on the first call and then shared by every proving ground. Each session is
// handed its address, so it has to outlive all of them, which the static does.
const engine::Registry& Components() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        app::RegisterAllComponents(r);
        return r;
    }();
    return registry;
}

// The shipped prefabs beside a proving-ground scene: a flat plane of road, or of grass.
class ProvingGround {
public:
    // Copies the shipped prefabs and models into a fresh temporary directory, writes a scene
    // around them and starts a session on it. When the constructor returns, the vehicle has
    // already been stepped for a second and stands at rest.
    ProvingGround(const std::string& prefab, float grip, float rollingResistance) {
        std::random_device seed;
        // The random suffix keeps test processes running side by side out of each other's
        // directory.
        root_ = fs::temp_directory_path() / ("rickshaw-proving-" + std::to_string(seed()));
        fs::create_directories(root_ / "scenes");
        fs::copy(fs::path(RICKSHAW_ASSETS) / "prefabs", root_ / "prefabs");
        fs::copy(fs::path(RICKSHAW_ASSETS) / "models", root_ / "models");
        // This first open creates the file and the later ones append. Each stream is a temporary
        // that closes at the end of its statement, so its text is on disk before the next one
        // opens. The comma after every tile is valid JSON only because the vehicle's entry
        // follows.
        std::ofstream(root_ / "scenes" / "Proving.json")
            << R"({ "scene": "Proving", "objects": [)";
        // Bullet's boxes lose precision when very large, so the ground is laid in tiles.
        for (int tile = -1; tile <= 1; ++tile)
            std::ofstream(root_ / "scenes" / "Proving.json", std::ios::app)
                << R"({ "name": "Ground", "position": [0, -0.5, )" << tile * 400
                << R"(], "scale": [400, 1, 400], "components": [ { "type": "BoxCollider" },
                     { "type": "Surface", "fields": { "grip": )"
                << grip << R"(, "rollingResistance": )" << rollingResistance << R"( } } ] },)";
        // The tiles are centred at z = -400, 0 and 400 and are 400 long, so the ground runs from
        // -600 to 600. Starting at -550 leaves most of that length for the top speed run.
        std::ofstream(root_ / "scenes" / "Proving.json", std::ios::app)
            << R"({ "name": "Vehicle", "prefab": ")" << prefab
            << R"(", "active": true, "position": [0, 0.7, -550] } ] })";
        app::SessionOptions options;
        options.components = &Components();
        options.assets = root_;
        options.memoryStore = true;
        session_ = std::make_unique<app::GameSession>(options);
        const auto error = session_->Start("Proving");
        EXPECT_FALSE(error.has_value()) << (error ? error->ToString() : "");
        vehicle_ = session_->World().Find("Vehicle");
        Seconds(1);  // settled on its wheels
    }
    ~ProvingGround() {
        // The session uses the directory as its assets, so it is ended before the files go. Left
        // to the member destructors, it would end only after remove_all.
        session_.reset();
        fs::remove_all(root_);
    }

    GameObject& Vehicle() const { return *vehicle_; }
    VehicleController& Controller() const { return *vehicle_->GetComponent<VehicleController>(); }
    float Kmh() const { return Controller().ForwardSpeedKmh(); }
    // The tests set an axis once and then step many frames, so they rely on the value staying
    // until the next Hold.
    void Hold(const char* axis, float value) { session_->Input().SetAxis(axis, value); }
    void Frame() { session_->Step(); }
    void Seconds(float s) {
        // Time is counted in frames of a sixtieth of a second, rounded to the nearest whole frame.
        for (int i = 0; i < int(std::lround(s * 60)); ++i) Frame();
    }
    // Seconds until `done` holds, or -1 after `limit` seconds.
    float SecondsUntil(const std::function<bool()>& done, float limit) {
        // The condition is tested before each step, so one that already holds gives 0 without
        // moving the world. A limit of 30 allows 1800 tests.
        for (int frame = 0; frame < int(limit * 60); ++frame) {
            if (done()) return float(frame) / 60.0f;
            Frame();
        }
        return -1.0f;
    }
    // Holds the speed near `kmh` with the throttle alone.
    void Cruise(float kmh) { Hold("Vertical", Kmh() < kmh ? 1.0f : 0.0f); }
    // Leaves the ground plain road from the next frame on.
    void TakeAwayTheSurfaces() {
        session_->World().ForEachObject([&](GameObject& object) {
            if (auto* surface = object.GetComponent<engine::Surface>()) session_->World().Destroy(*surface);
        });
    }
    // Gives the plain ground a Surface again.
    void LaySurfaces(float grip, float rollingResistance) {
        session_->World().ForEachObject([&](GameObject& object) {
            // Only the tiles carry this name in the scene, so the vehicle gets no Surface.
            if (object.Name() != "Ground") return;
            // The two values are written by field name through the class description. The casts
            // are unchecked, so both fields must stay floats.
            auto* surface = object.AddComponent<engine::Surface>();
            *static_cast<float*>(surface->Class().FindField("grip")->In(surface)) = grip;
            *static_cast<float*>(surface->Class().FindField("rollingResistance")->In(surface)) = rollingResistance;
        });
    }

private:
    fs::path root_;
    std::unique_ptr<app::GameSession> session_;
    // Points into the session's world and is valid only while session_ lives.
    GameObject* vehicle_ = nullptr;
};

// Times are in seconds, the speed in km/h and the circle in metres. Either time is -1 when its run
// hit the limit.
struct Handling {
    float zeroTo40 = 0, topSpeed = 0, coastFrom40 = 0, turningCircle = 0;
};

// The diameter of the path driven at full lock and walking pace, over one full turn.
float TurningCircle(ProvingGround& g, float cruiseKmh) {
    g.Hold("Horizontal", 1);
    // Four seconds to gather speed and settle into the circle, so the way in does not widen the
    // measured extent.
    for (int i = 0; i < 60 * 4; ++i) {
        g.Cruise(cruiseKmh);
        g.Frame();
    }
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Twenty seconds must cover a full turn. At 10 km/h that is about 55 m of path, enough for a
    // circle of some 17 m, just above the 16 m the fleet test allows.
    for (int i = 0; i < 60 * 20; ++i) {
        g.Cruise(cruiseKmh);
        g.Frame();
        const glm::vec3 p = g.Vehicle().Position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // On a closed circle both extents equal the diameter, and averaging them evens out a slightly
    // uneven path: 14 m and 15 m give 14.5 m.
    return 0.5f * ((maxX - minX) + (maxZ - minZ));
}

Handling Measure(const std::string& prefab) {
    Handling h;
    {
        // Each figure gets its own ground in its own scope, so every run starts from rest at the
        // same spot and is torn down before the next.
        ProvingGround g(prefab, 1, 0);
        g.Hold("Vertical", 1);
        h.zeroTo40 = g.SecondsUntil([&] { return g.Kmh() >= 40; }, 30);
        // Speed has levelled off after another twenty seconds of full throttle, and that is taken
        // as the top speed.
        g.Seconds(20);
        h.topSpeed = g.Kmh();
    }
    {
        ProvingGround g(prefab, 1, 0);
        g.Hold("Vertical", 1);
        g.SecondsUntil([&] { return g.Kmh() >= 40; }, 30);
        g.Hold("Vertical", 0);
        h.coastFrom40 = g.SecondsUntil([&] { return g.Kmh() < 0.5f; }, 30);
    }
    {
        ProvingGround g(prefab, 1, 0);
        h.turningCircle = TurningCircle(g, 10);
    }
    std::printf("%-17s 0-40 km/h %5.2f s, top %5.1f km/h, coast from 40 %5.2f s, turning circle %5.1f m\n",
                prefab.c_str(), h.zeroTo40, h.topSpeed, h.coastFrom40, h.turningCircle);
    return h;
}

TEST(Handling, EachVehicleFeelsLikeItself) {
    struct Expected {
        const char* prefab;
        float topSpeedKmh;
    };
    // The whole fleet, slowest load-haulers to the fast four-wheelers.
    const Expected fleet[] = {{"Rickshaw", 60},    {"CargoRickshaw", 50}, {"CargoTempo", 45}, {"TukTukVan", 48},
                              {"ElectricRickshaw", 45}, {"Minibus", 70}, {"MailTrike", 55},  {"Pickup", 80},
                              {"FarmTempo", 42},   {"PanelVan", 72},      {"SafariJeep", 90}};
    for (const Expected& e : fleet) {
        SCOPED_TRACE(e.prefab);
        const Handling h = Measure(e.prefab);
        // A run that never got there reports -1, which fails here.
        EXPECT_GT(h.zeroTo40, 0.0f) << "reaches 40 km/h";
        // This bound is needed beside the next one, since a vehicle still rolling after 30 seconds
        // reports -1 and would pass as under 5.5.
        EXPECT_GT(h.coastFrom40, 0.0f) << "rolls to a stop by itself";
        EXPECT_LT(h.coastFrom40, 5.5f) << "within about five seconds";
        EXPECT_LT(h.turningCircle, 16.0f);
        EXPECT_NEAR(h.topSpeed, e.topSpeedKmh, 3.0f);
    }
}

TEST(Handling, GrassGivesLessGripAndMoreDragThanRoad) {
    float circle[2], coast[2];
    for (int grass = 0; grass < 2; ++grass) {
        // Index 0 is road and index 1 is grass, here and in the coasting runs.
        ProvingGround g("CargoRickshaw", grass ? 0.4f : 1.0f, grass ? 0.04f : 0.0f);
        circle[grass] = TurningCircle(g, 48);
    }
    // Grass taken away under the rolling vehicle, and grass laid under it on plain ground.
    float coastWithTheGrassGone = 0, coastOnNewGrass = 0;
    // Run 0 coasts on road and run 1 on grass. Run 2 gathers speed on grass and loses it as the
    // coast begins. Run 3 is stripped to plain ground before it moves and gets grass as the coast
    // begins.
    for (int grass = 0; grass < 4; ++grass) {
        ProvingGround g("CargoRickshaw", grass ? 0.4f : 1.0f, grass ? 0.04f : 0.0f);
        if (grass == 3) g.TakeAwayTheSurfaces();
        g.Hold("Vertical", 1);
        g.SecondsUntil([&] { return g.Kmh() >= 40; }, 30);
        g.Hold("Vertical", 0);
        // The ground changes only once the throttle is released, so the timed coast is the part
        // that shows the difference.
        if (grass == 2) g.TakeAwayTheSurfaces();
        if (grass == 3) g.LaySurfaces(0.4f, 0.04f);
        float& coasted = grass == 2 ? coastWithTheGrassGone : grass == 3 ? coastOnNewGrass : coast[grass];
        coasted = g.SecondsUntil([&] { return g.Kmh() < 0.5f; }, 30);
    }
    std::printf("full lock at 48 km/h: circle %.1f m on road, %.1f m on grass; coast from 40 km/h %.2f s on road, %.2f s on grass, %.2f s with the grass gone, %.2f s on new grass\n",
                circle[0], circle[1], coast[0], coast[1], coastWithTheGrassGone, coastOnNewGrass);
    EXPECT_GT(circle[1], circle[0] * 1.2f) << "it runs wide on grass";
    EXPECT_LT(coast[1], coast[0]) << "grass holds a rolling vehicle back";
    // The midpoint decides which ground the coast resembles: with 5 s on road and 3 s on grass,
    // anything above 4 s counts as road.
    EXPECT_GT(coastWithTheGrassGone, 0.5f * (coast[0] + coast[1])) << "with its Surface gone, grass rolls as road";
    EXPECT_LT(coastOnNewGrass, 0.5f * (coast[0] + coast[1])) << "grass laid on plain ground holds back at once";
}

TEST(Handling, TheRickshawTipsInAHardTurnAtSpeedAndStandsBackUp) {
    ProvingGround g("Rickshaw", 1, 0);
    g.Hold("Vertical", 1);
    g.SecondsUntil([&] { return g.Kmh() >= 55; }, 30);
    g.Hold("Vertical", 0);
    g.Hold("Horizontal", 1);
    const float tipped = g.SecondsUntil([&] { return g.Controller().TippedSeconds() > 0; }, 5);
    EXPECT_GE(tipped, 0.0f) << "over it goes";
    g.Hold("Horizontal", 0);
    // The clock starts when the tip is noticed. An up vector above 0.9 means within about 26
    // degrees of upright, so a cleared counter alone is not enough.
    const float righted =
        g.SecondsUntil([&] { return g.Controller().TippedSeconds() == 0 && g.Vehicle().Up().y > 0.9f; }, 8);
    EXPECT_GT(righted, 2.5f);
    EXPECT_LT(righted, 5.0f);
}

TEST(Handling, TheRickshawLeansButStaysUpInAFullLockTurnAtTownSpeed) {
    ProvingGround g("Rickshaw", 1, 0);
    g.Hold("Horizontal", 1);
    // The lowest upward component over the whole run records the deepest lean. It is the cosine of
    // the tilt: 0.99 is about 8 degrees and 0.5 is 60.
    float lowestUp = 1;
    for (int i = 0; i < 60 * 8; ++i) {
        g.Cruise(30);
        g.Frame();
        lowestUp = std::min(lowestUp, g.Vehicle().Up().y);
    }
    EXPECT_LT(lowestUp, 0.99f) << "it leans";
    EXPECT_GT(lowestUp, 0.5f) << "and stays on its wheels";
    EXPECT_EQ(g.Controller().TippedSeconds(), 0.0f);
}

}  // namespace
