/*
 * Drives the player's vehicle through a run without input. update() presses start, takes over a
 * newly found vehicle through attach() and fires, while fixedUpdate() runs the drive itself. The
 * route is cut into legs at its stop points, and driveLeg() hands the AI driver one leg at a time
 * and clears the wait, progress and overturn state. Arriving at a leg's end starts a wait before
 * the next leg; getting stuck or lying over resets the car and restarts the current leg.
 */
#include "level/Autopilot.h"

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/CarController.h"
#include "level/HudMenuManager.h"
#include "level/LauncherView.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"

#include <algorithm>
#include <limits>

namespace tw {

namespace {

constexpr float kProgressStep = 1.0f; // metres along the route that count as progress
// The Y of a unit up axis is the cosine of the tilt, so 0.3 is reached at about 73 degrees.
constexpr float kUprightLimit = 0.3f; // the vehicle's up axis below this (Y) counts as lying over

bool levelWaitsForPickUp() {
    const Level* level = LevelsManager::current();
    return MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL && level != nullptr &&
           level->isPickUpLevel && !MConstants::isPassengerPicked;
}

} // namespace

void Autopilot::describe(TypeBuilder<Autopilot>& t) {
    t.field("maxWaitSeconds", &Autopilot::maxWaitSeconds)
        .field("stuckSeconds", &Autopilot::stuckSeconds)
        .field("overturnedSeconds", &Autopilot::overturnedSeconds)
        .field("fireEverySeconds", &Autopilot::fireEverySeconds);
}

const LevelRoute* Autopilot::route() const {
    return route_.get();
}

void Autopilot::update() {
    if (!pressed_) {
        // After the scene's own start-up, which holds the run until the start button.
        if (auto* ready = engine().findObjectOfType<ReadyToGO>()) {
            if (!MConstants::isGameStarted) {
                ready->StartGame();
            }
            pressed_ = true;
        }
    }
    const PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get();
    kits::CarController* car = vehicles != nullptr ? vehicles->playerVehicle() : nullptr;
    // Comparing with the car already held means a replaced vehicle is attached too. A failed
    // attach() leaves car_ unchanged, so it is tried again next frame.
    if (car != nullptr && car != car_.get()) {
        attach(*car);
    }
    sinceFired_ += time().deltaTime();
    const auto* launcher = dynamic_cast<const LauncherView*>(HudMenuManager::missileLauncher.get());
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (launcher != nullptr && hud != nullptr && launcher->hasTarget() && !MConstants::isGameOver &&
        sinceFired_ >= fireEverySeconds) {
        hud->shootMissile();
        sinceFired_ = 0.0f;
    }
}

bool Autopilot::attach(kits::CarController& car) {
    LevelRoute* chosen = nullptr;
    if (const Level* level = LevelsManager::current();
        level != nullptr && MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
        chosen = level->object().getComponent<LevelRoute>();
    } else {
        // Free mode starts at some level's start point: drive the route that begins nearest.
        float best = std::numeric_limits<float>::infinity();
        const Vec3 at = car.transform().position();
        for (LevelRoute* candidate : engine().findObjectsOfType<LevelRoute>(true)) {
            if (candidate->points.empty()) {
                continue;
            }
            const float d = glm::length(candidate->points.front() - Vec2(at.x, at.z));
            if (d < best) {
                best = d;
                chosen = candidate;
            }
        }
    }
    // legPoints() needs at least two points. This exit comes before any change to the car, which
    // stays as it was.
    if (chosen == nullptr || chosen->points.size() < 2) {
        log().warning("autopilot: no route to drive");
        return false;
    }
    // A new vehicle on the same route carries on with the leg reached; only another route starts
    // from leg 0.
    if (chosen != route_.get()) {
        leg_ = 0;
    }
    route_ = chosen;
    car_ = car;
    car.canControl = false;
    car.externalController = true;
    kits::AIDriver* driver = car.object().getComponent<kits::AIDriver>();
    if (driver == nullptr) {
        driver = &car.object().addComponent<kits::AIDriver>();
    }
    driver->tuning.maxSpeed = chosen->maxSpeed;
    driver_ = driver;
    driveLeg(leg_);
    return true;
}

// Stop points at the ends or outside the route cut nothing. With 10 points and stops {0, 4, 7, 9},
// only 4 and 7 count, which gives 3 legs.
int Autopilot::legCount() const {
    const LevelRoute* line = route_.get();
    if (line == nullptr) {
        return 0;
    }
    int stops = 0;
    for (int p : line->stopPoints) {
        stops += p > 0 && p < static_cast<int>(line->points.size()) - 1 ? 1 : 0;
    }
    return stops + 1;
}

// Needs route_ to be set. It filters the stops as legCount() does, so both agree on the legs: 10
// points with stops {7, 4} give cuts {0, 4, 7, 9}, and leg 1 is points 4 to 7. Neighbouring legs
// share the point between them.
std::vector<int> Autopilot::legPoints(int leg) const {
    const LevelRoute& line = *route_;
    const int last = static_cast<int>(line.points.size()) - 1;
    std::vector<int> cuts{0};
    std::vector<int> stops = line.stopPoints;
    std::sort(stops.begin(), stops.end());
    for (int p : stops) {
        if (p > 0 && p < last) {
            cuts.push_back(p);
        }
    }
    cuts.push_back(last);
    const auto at = static_cast<std::size_t>(std::clamp(leg, 0, static_cast<int>(cuts.size()) - 2));
    std::vector<int> points;
    for (int p = cuts[at]; p <= cuts[at + 1]; ++p) {
        points.push_back(p);
    }
    return points;
}

void Autopilot::driveLeg(int leg) {
    kits::AIDriver* driver = driver_.get();
    if (driver == nullptr || route_ == nullptr) {
        return;
    }
    leg_ = std::clamp(leg, 0, legCount() - 1);
    const LevelTerrain* terrain = LevelTerrain::instance.get();
    std::vector<kits::RoutePoint> points;
    for (int p : legPoints(leg_)) {
        const Vec2 xz = route_->points[static_cast<std::size_t>(p)];
        // Route points are flat: their second component is world Z, and the height comes from the
        // terrain, or is 0 without one.
        const float y = terrain != nullptr ? terrain->heightAt(xz.x, xz.y) : 0.0f;
        points.push_back(kits::RoutePoint{Vec3(xz.x, y, xz.y), 0.0f});
    }
    driver->setRoute(kits::Route(std::move(points), false));
    driver->stopped = false;
    waiting_ = false;
    bestAlong_ = 0.0f;
    sinceProgress_ = 0.0f;
    overturned_ = 0.0f;
}

void Autopilot::fixedUpdate() {
    kits::AIDriver* driver = driver_.get();
    kits::CarController* car = car_.get();
    if (driver == nullptr || car == nullptr) {
        return;
    }
    // A pick-up zone hands the controls back to the player after its hand-over; the autopilot
    // keeps driving.
    car->canControl = false;
    if (MConstants::isGameOver) {
        driver->stopped = true;
        return;
    }
    const float dt = time().deltaTime();
    // Without a pick-up to wait for, the stop ends on the first fixed step after arrival.
    if (waiting_) {
        waited_ += dt;
        if (!levelWaitsForPickUp() || waited_ >= maxWaitSeconds) {
            driveLeg(leg_ + 1);
        }
        return;
    }
    // The last leg never enters the wait, so driveLeg(leg_ + 1) above always has a leg to go to.
    if (driver->follower().arrived() && leg_ + 1 < legCount()) {
        waiting_ = true;
        waited_ = 0.0f;
        driver->stopped = true;
        return;
    }
    watchProgress(*car);
}

void Autopilot::watchProgress(kits::CarController& car) {
    const float dt = time().deltaTime();
    const float along = driver_->follower().lastProjection().along;
    // Progress is measured against the best distance so far, not the last step, so slow creeping
    // still counts: from 10.0 m, 10.6 changes nothing and 11.1 becomes the new best.
    if (along > bestAlong_ + kProgressStep) {
        bestAlong_ = along;
        sinceProgress_ = 0.0f;
    } else {
        sinceProgress_ += dt;
    }
    overturned_ = car.transform().up().y < kUprightLimit ? overturned_ + dt : 0.0f;
    if (sinceProgress_ < stuckSeconds && overturned_ < overturnedSeconds) {
        return;
    }
    // Standing still at the end of the last leg is not being stuck.
    if (driver_->follower().arrived()) {
        sinceProgress_ = 0.0f;
        return;
    }
    if (PlayerVehicleManager* vehicles = PlayerVehicleManager::instance.get()) {
        vehicles->ResetCar();
        ++resets_;
    }
    // Starts the leg again from its first point and clears both timers, which would otherwise ask
    // for another reset on the next step.
    driveLeg(leg_);
}

} // namespace tw
