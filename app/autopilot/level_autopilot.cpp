/*
 * Plays one level in a game session of its own: it prepares the store, starts the session, presses
 * its way through the menus, then drives or walks until an end panel shows. The game advances
 * through Step, mostly from WaitFor, which steps until a condition holds or simulated time runs
 * out. Helpers share one run record: a failing one writes its reason there with Stuck, and its
 * caller just returns. Between BeginPlay and EndPlay, Step sends frames through a timer if the
 * caller asked for their costs.
 */
#include "app/autopilot/level_autopilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <iterator>
#include <optional>

#include "app/autopilot/reachable_button.h"
#include "app/game_session.h"
#include "engine/core/world.h"
#include "engine/physics/car_ai_driver.h"
#include "engine/input/input.h"
#include "engine/physics/driving_route.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui_pointer.h"
#include "game/core/settings_keys.h"
#include "game/gameplay/truck_game_play.h"
#include "game/menus/game_manager.h"
#include "game/menus/player_position_manager.h"

namespace app {

namespace {

// The reachability test and the pointer events both use this size, so a centre found by one is
// valid for the other.
constexpr glm::ivec2 kScreen{1280, 720};
// How long a button may take to become reachable (start-up covers, panels sliding in).
constexpr double kPressWaitSeconds = 20.0;
constexpr double kSceneWaitSeconds = 20.0;
constexpr const char* kRouteName = "AutopilotRoute";

class Autopilot {
public:
    Autopilot(const AutopilotOptions& options, const MenuPath& menu, int level, int vehicle)
        : session_(SessionOptions{options.components, options.assets, std::nullopt, true, options.seed}),
          menu_(menu),
          driveFrames_(options.driveFrames),
          aiVehicles_(options.aiVehicles) {
        // Set before play, so that a run that gets stuck early is still described under its own
        // level and vehicle.
        run_.level = level;
        run_.vehicle = vehicle;
        run_.levelLock = menu.flow == MenuPath::Flow::LevelLock;
    }

    // The frame count and wall time are filled in however PlayLevel returned, so stuck runs carry
    // them too.
    LevelRun Play() {
        const auto started = std::chrono::steady_clock::now();
        PlayLevel();
        run_.frames = session_.World().Time().FrameCount();
        run_.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return run_;
    }

private:
    engine::World& World() { return session_.World(); }

    void PlayLevel() {
        // Stuck returns nothing, so returning its call records the reason and leaves in one
        // statement.
        if (!session_.SetupError().empty()) return Stuck(session_.SetupError());
        const bool levelLock = menu_.flow == MenuPath::Flow::LevelLock;
        // The progress is written before the session starts, so the first scene already finds it
        // in the store.
        engine::SettingsStore& store = session_.Store();
        // For level 3 the first branch marks entries 0, 1 and 2, stopping early if the key table
        // is shorter. The other branch only ever raises the level lock, so a store already further
        // on keeps its value.
        if (levelLock) {
            // A player who has finished every run before this one and pressed Next.
            for (int n = 0; n < run_.level && n < static_cast<int>(std::size(game::keys::kAlternativeLevels)); ++n)
                store.Set(game::keys::kAlternativeLevels[n], 1);
        } else {
            // A player who has reached this level and bought this vehicle.
            if (store.Get(game::keys::kLockFrom) < run_.level) store.Set(game::keys::kLockFrom, run_.level);
            store.Set(game::keys::UnlockCarIndex(run_.vehicle), 1);
        }
        if (auto error = session_.Start(std::nullopt)) return Stuck(error->ToString());

        // PressWhenReachable has already recorded the reason when it returns false.
        for (const std::string& path : menu_.PressesFor(run_.level, run_.vehicle))
            if (!PressWhenReachable(path)) return;
        if (!WaitFor([&] { return session_.Scenes().ActiveSceneName() == menu_.levelScene; },
                     kSceneWaitSeconds))
            return Stuck("the menus never reached the scene " + menu_.levelScene + " (at " +
                         session_.Scenes().ActiveSceneName() + ")");
        if (levelLock) return PlayLevelLockRun();
        // Read after the menus and before the level, so that the differences below count the
        // level's coins and nothing the menus changed.
        const int32_t coinsBefore = store.Get(game::keys::kCoins);
        const int32_t shopCoinsBefore = store.Get(game::keys::kBusTotalCoins);
        auto* controller = World().FindComponent<game::TruckGamePlay>();
        if (!controller) return Stuck(menu_.levelScene + " has no active gameplay controller");
        Step();  // the controller sets the level up in its first frame
        // Catches a menu path whose presses led to another level, which would otherwise be
        // reported as a run of this one.
        if (controller->LevelNo != run_.level)
            return Stuck("the level panel started level " + std::to_string(controller->LevelNo));
        // A level with steps of its own in the menu path is played by them and needs no route
        // object; the others must have one.
        const auto steps = menu_.inLevel.find(run_.level);
        if (steps != menu_.inLevel.end()) {
            if (!PlaySteps(steps->second, [&] { return EndPanel(*controller); })) return;
        } else {
            engine::DrivingRoute* route = FindRoute(*controller);
            if (!route) return Stuck("level " + std::to_string(run_.level) + " has no " + kRouteName);
            if (!Drive(*route, controller->SelectedRickShaw.Get(), [&] { return EndPanel(*controller); })) return;
        }
        // Reached after any end panel, failures included. A stuck run returns earlier and keeps
        // its zeros.
        run_.stars = store.Get(game::keys::Star(run_.level));
        run_.coinsEarned = store.Get(game::keys::kCoins) - coinsBefore;
        run_.shopCoinsEarned = store.Get(game::keys::kBusTotalCoins) - shopCoinsBefore;
    }

    // The level-lock menus' scene keeps only the chosen level's items, route included.
    void PlayLevelLockRun() {
        auto* positions = World().FindComponent<game::PlayerPositionManager>();
        auto* flow = World().FindComponent<game::GameManager>();
        if (!positions || !flow) return Stuck(menu_.levelScene + " has no PlayerPositionManager and GameManager");
        Step();  // the position manager keeps the level and places the player in its first frame
        const size_t level = static_cast<size_t>(run_.level);
        // An index past the list, an empty slot, items without the route child and a child without
        // the component all end in the one message below.
        engine::GameObject* items = level < positions->levelItems.size() ? positions->levelItems[level].Get() : nullptr;
        engine::GameObject* routeObject = items ? items->FindChild(kRouteName) : nullptr;
        auto* route = routeObject ? routeObject->GetComponent<engine::DrivingRoute>() : nullptr;
        if (!route) return Stuck("level " + std::to_string(run_.level) + " has no " + kRouteName);
        // The result is not needed: Drive has already written the outcome, and no rewards are read
        // on this path.
        Drive(*route, positions->playerHolder.Get(), [&] { return LevelLockPanel(*flow); });
    }

    // Hands the vehicle to the route's car-AI driver until `endPanel` names a shown end panel.
    template <class EndPanelShown>
    bool Drive(engine::DrivingRoute& route, engine::GameObject* vehicle, EndPanelShown endPanel) {
        if (!vehicle) {
            Stuck("the level kept no vehicle");
            return false;
        }
        // The driver goes on before the AI vehicles are copied from this one, so that the copies
        // come with a driver as well.
        if (!vehicle->GetComponent<engine::CarAIDriver>()) vehicle->AddComponent<engine::CarAIDriver>();
        for (int i = 0; i < aiVehicles_; ++i) AddAiVehicle(route, *vehicle, i);
        run_.aiVehicles = aiVehicles_;
        // The route gets its vehicle first and is enabled and activated after that, so it has
        // something to steer by the time it runs.
        route.SetVehicle(vehicle);
        route.SetEnabled(true);
        route.Owner().SetActive(true);

        BeginPlay();
        std::optional<std::string> panel;
        // The condition also stores the panel's name, so after the wait an empty value means that
        // time ran out.
        WaitFor([&] { return (panel = endPanel()).has_value(); }, menu_.levelSeconds);
        // Called before the result is looked at, so a run without an end panel still gets its play
        // times and frame costs.
        EndPlay();
        if (!panel) {
            char where[96];
            const glm::vec3 at = vehicle->Position();
            std::snprintf(where, sizeof where, " (route point %zu of %zu, vehicle at %.1f %.1f %.1f)",
                          route.NextPoint(), route.PointCount(), at.x, at.y, at.z);
            Stuck("no end panel after " + std::to_string(static_cast<int>(menu_.levelSeconds)) +
                  " s of play" + where);
            return false;
        }
        Ended(*panel);
        return true;
    }

    // The level's play, from the hand-over to the end panel: its simulated and wall-clock time,
    // and each frame's cost when the caller asked for them.
    void BeginPlay() {
        playStart_ = World().Time().UnscaledTimeSinceStart();
        wallStart_ = std::chrono::steady_clock::now();
        // Created only now, so the menus' frames are not among the costs.
        if (driveFrames_) timer_.emplace(World());
    }

    void EndPlay() {
        run_.playSeconds = World().Time().UnscaledTimeSinceStart() - playStart_;
        run_.driveWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
        if (!timer_) return;
        *driveFrames_ = timer_->Frames();
        // Destroying the timer gives the world its own hook back and returns Step to untimed
        // frames, so the costs are copied out first.
        timer_.reset();
    }

    // Any name but "completed" counts as a failure and becomes the detail, as in "failed (busted
    // panel)".
    void Ended(const std::string& panel) {
        run_.outcome = panel == "completed" ? LevelRun::Outcome::Completed : LevelRun::Outcome::Failed;
        if (run_.outcome == LevelRun::Outcome::Failed) run_.detail = panel;
    }

    // A level of several parts: walks, presses and drives in turn, then its end panel.
    template <class EndPanelShown>
    bool PlaySteps(const std::vector<LevelStep>& steps, EndPanelShown endPanel) {
        BeginPlay();
        // A panel that shows during one step skips all the remaining ones, since the level is
        // over.
        for (size_t i = 0; i < steps.size() && !endPanel(); ++i) {
            const LevelStep& step = steps[i];
            const bool done = step.kind == LevelStep::Kind::Press ? PressWhenReachable(step.path)
                              : step.kind == LevelStep::Kind::Walk ? WalkAlong(step, endPanel)
                                                                   : DriveStep(step, endPanel);
            if (!done) {
                EndPlay();
                // Puts the step's number, counted from 1, before the reason the helper recorded,
                // as in "step 2: could not press ...".
                run_.detail = "step " + std::to_string(i + 1) + ": " + run_.detail;
                return false;
            }
        }
        std::optional<std::string> panel;
        // The steps have limits of their own, so they may use up more than the level's time. With
        // a limit of 300 s and 250 s spent, 50 s are left for the panel. A negative rest becomes
        // 0, and WaitFor still checks once for a panel already shown.
        const double left = menu_.levelSeconds - (World().Time().UnscaledTimeSinceStart() - playStart_);
        WaitFor([&] { return (panel = endPanel()).has_value(); }, std::max(left, 0.0));
        EndPlay();
        if (!panel) {
            Stuck("no end panel after the last step");
            return false;
        }
        Ended(*panel);
        return true;
    }

    engine::GameObject* ObjectAt(const std::string& path) { return ObjectAtPath(World(), path); }

    // Steers the walker with the input axes, as a player's stick would: turning toward the next
    // point, and walking once it lies ahead.
    template <class EndPanelShown>
    bool WalkAlong(const LevelStep& step, EndPanelShown endPanel) {
        constexpr float kReached = 0.8f;
        constexpr float kFullTurnRadians = 0.35f;
        constexpr float kWalkWithinRadians = 0.5f;
        constexpr double kSecondsPerPoint = 60.0;
        engine::GameObject* walker = ObjectAt(step.path);
        engine::GameObject* along = ObjectAt(step.other);
        if (!walker || !along) {
            Stuck("no walker at " + step.path + " or no points at " + step.other);
            return false;
        }
        engine::Input& input = session_.Input();
        // The points are the children in their order, each with its own time limit. Without
        // children the step is done at once.
        for (size_t i = 0; i < along->ChildCount(); ++i) {
            const glm::vec3 target = along->Child(i)->Position();
            const bool reached = WaitFor(
                [&] {
                    glm::vec3 to = target - walker->Position();
                    // Height is ignored here and in the forward direction, so a point above or
                    // below the walker can still be reached and only the heading steers.
                    to.y = 0;
                    // An end panel counts as reached, so the remaining points pass without a frame
                    // and PlaySteps then sees the panel.
                    if (glm::length(to) < kReached || endPanel()) return true;
                    glm::vec3 forward = walker->Forward();
                    forward.y = 0;
                    // The signed angle from the heading to the point. Facing (0, 0, 1) with the
                    // point toward (1, 0, 0), the cross product's y is 1 and the dot product 0,
                    // giving about 1.57. Neither vector needs unit length, as both terms scale
                    // alike.
                    const float angle = std::atan2(glm::cross(forward, to).y, glm::dot(forward, to));
                    // The turn eases off near the heading: 0.175 radians gives half the axis, 0.35
                    // or more the full one.
                    input.SetAxis("Horizontal", std::clamp(angle / kFullTurnRadians, -1.0f, 1.0f));
                    // At 0.4 radians the walker turns fully and walks; at 0.6 it turns on the
                    // spot, so it does not circle around a near point.
                    input.SetAxis("Vertical", std::abs(angle) < kWalkWithinRadians ? 1.0f : 0.0f);
                    return false;
                },
                kSecondsPerPoint);
            if (!reached) {
                input.ReleaseAxis("Horizontal");
                input.ReleaseAxis("Vertical");
                Stuck(Where("the walker never reached point " + std::to_string(i) + " of " + step.other, *walker));
                return false;
            }
        }
        // The axes are released here and on the failing way out, so that no steering is left over
        // for the next step.
        input.ReleaseAxis("Horizontal");
        input.ReleaseAxis("Vertical");
        return true;
    }

    // Drives the vehicle along the route until it stands at the route's end.
    template <class EndPanelShown>
    bool DriveStep(const LevelStep& step, EndPanelShown endPanel) {
        constexpr float kStandingKmh = 1.0f;
        engine::GameObject* routeObject = ObjectAt(step.path);
        auto* route = routeObject ? routeObject->GetComponent<engine::DrivingRoute>() : nullptr;
        engine::GameObject* vehicle = ObjectAt(step.other);
        // The controller is required because its speed decides when the vehicle stands.
        auto* controls = vehicle ? vehicle->GetComponent<engine::VehicleController>() : nullptr;
        if (!route || !controls) {
            Stuck("no DrivingRoute at " + step.path + " or no vehicle at " + step.other);
            return false;
        }
        auto* driver = vehicle->GetComponent<engine::CarAIDriver>();
        if (!driver) driver = vehicle->AddComponent<engine::CarAIDriver>();
        // A driver left from an earlier drive step was disabled at that step's end, so it has to
        // be enabled again.
        driver->SetEnabled(true);
        route->SetVehicle(vehicle);
        route->SetEnabled(true);
        routeObject->SetActive(true);
        // Both halves are needed: at the start the vehicle stands but the route is not finished,
        // and at its end the vehicle may still be rolling. The limit is the level's full time for
        // this step alone.
        const bool stopped = WaitFor(
            [&] { return endPanel() || (route->HasFinished() && controls->SpeedKmh() < kStandingKmh); },
            menu_.levelSeconds);
        // Route and driver are switched off on success and on timeout alike, so neither keeps
        // steering during the steps that follow.
        route->SetEnabled(false);
        driver->SetEnabled(false);
        if (!stopped) {
            Stuck(Where("the vehicle never stopped at the end of " + step.path + " (route point " +
                            std::to_string(route->NextPoint()) + " of " + std::to_string(route->PointCount()) + ")",
                        *vehicle));
            return false;
        }
        return true;
    }

    static std::string Where(const std::string& what, const engine::GameObject& object) {
        char at[64];
        const glm::vec3 p = object.Position();
        std::snprintf(at, sizeof at, ", at %.1f %.1f %.1f", p.x, p.y, p.z);
        return what + at;
    }

    // The vehicle's copy number `index`, three abreast in rows behind it, on a copy of the route.
    // Without tags the copies take no checkpoint, pickup or traffic rule for the player's.
    void AddAiVehicle(const engine::DrivingRoute& route, engine::GameObject& vehicle, int index) {
        constexpr float kRowSpacing = 7.0f;
        constexpr float kLaneSpacing = 3.5f;
        // Copies 0 to 2 stand 7 units behind the vehicle at -3.5, 0 and 3.5 to its right. Copy 4
        // is in the second row, 14 behind, in the middle lane. The small lift starts them slightly
        // above the vehicle's own height.
        const glm::vec3 at = vehicle.Position() - vehicle.Forward() * (kRowSpacing * float(1 + index / 3)) +
                             vehicle.Right() * (kLaneSpacing * float(index % 3 - 1)) + glm::vec3(0, 0.3f, 0);
        engine::GameObject& copy = World().Instantiate(vehicle, at, vehicle.Rotation());
        ClearTags(copy);
        // Each copy follows a route object of its own, because a route holds one vehicle and its
        // own progress.
        engine::GameObject& way = World().Instantiate(route.Owner(), route.Owner().Parent());
        auto* driving = way.GetComponent<engine::DrivingRoute>();
        driving->SetVehicle(&copy);
        driving->SetEnabled(true);
        way.SetActive(true);
    }

    // Goes through the whole subtree, as a tag on any child would count as well.
    static void ClearTags(engine::GameObject& object) {
        object.SetTag("");
        for (engine::GameObject* child : object.Children()) ClearTags(*child);
    }

    // The complete menu is tested first, so it wins if both are shown.
    static std::optional<std::string> LevelLockPanel(const game::GameManager& flow) {
        const auto shown = [](const engine::ObjectRef& ref) { return ref && ref->ActiveInHierarchy(); };
        if (shown(flow.levelCompleteMenu)) return std::string("completed");
        if (shown(flow.levelFailedMenu)) return std::string("level failed panel");
        return std::nullopt;
    }

    // The level's route: only the current level's group is left in the scene.
    engine::DrivingRoute* FindRoute(const game::TruckGamePlay& controller) {
        for (const engine::ObjectRef& group : controller.TLevels) {
            engine::GameObject* object = group.Get();
            // A group being destroyed can still be referenced for a while, and its route must not
            // be taken.
            if (!object || object->IsBeingDestroyed()) continue;
            if (engine::GameObject* route = object->FindChild(kRouteName))
                if (auto* driving = route->GetComponent<engine::DrivingRoute>()) return driving;
        }
        return nullptr;
    }

    static std::optional<std::string> EndPanel(const game::TruckGamePlay& controller) {
        // The order decides when several panels are active: a completed level is reported before
        // any failure.
        const std::pair<const engine::ObjectRef*, const char*> panels[] = {
            {&controller.GameCompleteController, "completed"},
            {&controller.GameOverController, "game over panel"},
            {&controller.TimesUpController, "time's up panel"},
            {&controller.OutOfFuelController, "out of fuel panel"},
            {&controller.BustedController, "busted panel"},
        };
        for (const auto& [ref, name] : panels) {
            const engine::GameObject* panel = ref->Get();
            if (panel && panel->ActiveInHierarchy()) return std::string(name);
        }
        return std::nullopt;
    }

    // Presses the button at `path` as a pointer would, once a pointer at its centre reaches it.
    bool PressWhenReachable(const std::string& path) {
        // Handed to ReachableButton on each try, and used in the message if the wait runs out.
        std::string why = "no object at " + path;
        const bool pressed = WaitFor(
            [&] {
                glm::vec2 centre;
                if (!ReachableButton(World(), path, kScreen, why, &centre)) return false;
                // Press and release fall in the same frame at the same point, which makes a click
                // and not a drag.
                pointer_.Pressed(World(), centre, kScreen);
                pointer_.Released(World(), centre, kScreen);
                return true;
            },
            kPressWaitSeconds);
        if (!pressed) Stuck("could not press " + path + ": " + why);
        // Gives the game a frame to act on the click before the caller looks for the next button.
        Step();
        return pressed;
    }

    template <class Done>
    bool WaitFor(Done done, double seconds) {
        // Unscaled time, so the limit still runs out if the game slows or stops its scaled time.
        const double until = World().Time().UnscaledTimeSinceStart() + seconds;
        // The condition is tested before the clock and before any step, so one that already holds
        // costs no frame, even with a limit of 0.
        while (!done()) {
            if (World().Time().UnscaledTimeSinceStart() >= until) return false;
            Step();
        }
        return true;
    }

    void Step() {
        if (timer_)
            timer_->Time([this] { session_.Step(); });
        else
            session_.Step();
    }

    void Stuck(const std::string& why) {
        run_.outcome = LevelRun::Outcome::Stuck;
        run_.detail = why;
    }

    GameSession session_;
    // A reference, so the caller's menu path must live as long as this object.
    const MenuPath& menu_;
    std::vector<FrameCost>* driveFrames_;
    int aiVehicles_;
    // Declared after the session and so destroyed before it: the timer's destructor still writes
    // to the session's world.
    std::optional<FrameTimer> timer_;
    double playStart_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    engine::UiPointer pointer_;
    LevelRun run_;
};

}  // namespace

LevelRun PlayLevelWithAutopilot(const AutopilotOptions& options, const MenuPath& menu, int level,
                                int vehicle) {
    return Autopilot(options, menu, level, vehicle).Play();
}

std::string Describe(const LevelRun& run) {
    char figures[200];
    // The level-lock menus' runs award no stars or coins.
    const int rewards = run.levelLock ? 0
                                      : std::snprintf(figures, sizeof figures, "%d star%s, %+d coins, %+d shop coins, ",
                                                      run.stars, run.stars == 1 ? "" : "s", run.coinsEarned,
                                                      run.shopCoinsEarned);
    // 120 s of play in 4 s of wall time is 30x. A run stuck before play has no wall time and shows
    // no speed.
    const double speed = run.driveWallSeconds > 0 ? run.playSeconds / run.driveWallSeconds : 0;
    std::snprintf(figures + rewards, sizeof figures - static_cast<size_t>(rewards),
                  "%.1f s of play at %.0fx real time, %llu frames, %.2f s wall", run.playSeconds, speed,
                  static_cast<unsigned long long>(run.frames), run.wallSeconds);
    const std::string head = run.levelLock ? "level-lock level " + std::to_string(run.level) + ": "
                                           : "level " + std::to_string(run.level) + ", vehicle " +
                                                 std::to_string(run.vehicle) + ": ";
    switch (run.outcome) {
        case LevelRun::Outcome::Completed: return head + "completed, " + figures;
        case LevelRun::Outcome::Failed: return head + "failed (" + run.detail + "), " + figures;
        case LevelRun::Outcome::Stuck: break;
    }
    // Stuck runs end here with the reason alone, without the figures.
    return head + "not played: " + run.detail;
}

}  // namespace app
