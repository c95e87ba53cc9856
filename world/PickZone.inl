#pragma once

#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "kits/vehicle/CarController.h"
#include "level/HudMenuManager.h"
#include "world/GoodsBehaviourController.h"
#include "world/rules/MissionRules.h"

namespace tw::world {

template <class Zone> void describeLeadingFields(TypeBuilder<Zone>& t) {
    t.field("pickRadial", &Zone::pickRadial)
        .field("fadeImage", &Zone::fadeImage)
        .field("parkPosition", &Zone::parkPosition)
        .field("passenger", &Zone::passenger)
        .field("hidePassengar", &Zone::hidePassengar)
        .field("check", &Zone::check)
        .field("checkForPassengerSit", &Zone::checkForPassengerSit)
        .field("mainCam", &Zone::mainCam)
        .field("player", &Zone::player)
        .field("innerCam", &Zone::innerCam)
        .field("name", &Zone::name)
        .field("isReady", &Zone::isReady);
}

template <class Zone> void describeTrailingFields(TypeBuilder<Zone>& t) {
    t.field("pickPointImg", &Zone::pickPointImg)
        .field("camChanged", &Zone::camChanged)
        .method("Method", &Zone::Method)
        .method("BackOnTrack", &Zone::BackOnTrack);
}

template <class Zone> void startZone(Zone& zone) {
    MConstants::isPassengerPicked = false;
    Engine& engine = zone.engine();
    zone.player = engine.findWithTag("PlayerMain");
    if (const HudMenuManager* hud = HudMenuManager::instance.get(); hud && hud->pickProgress) {
        zone.pickRadial = hud->pickProgress->template getComponent<ui::Image>();
    }
    if (SceneObject* camera = engine.findWithTag("MainCamera")) {
        zone.mainCam = camera->getComponent<Camera>();
    }
    zone.check = false;
    zone.checkForPassengerSit = false;
    ZoneEffects::setCameraOn(ZoneEffects::cameraOf(zone.innerCam.get()), false);
    if (zone.hidePassengar) {
        for (const auto& passenger : zone.passenger) {
            if (passenger) {
                passenger->object().setActive(false);
            }
        }
    }
}

template <class Zone> void ringEnter(Zone& zone, const Collider& other) {
    if (!ZoneEffects::isPlayerCollider(other)) {
        return;
    }
    zone.isReady = true;
    if (ui::Image* ring = zone.pickRadial.get()) {
        ring->setFillAmount(0.0f);
        ring->object().setActive(true);
    }
    if (const HudMenuManager* hud = HudMenuManager::instance.get(); hud && hud->pickProgress) {
        hud->pickProgress->setActive(true);
    }
}

template <class Zone> void ringStay(Zone& zone, const Collider& other, float rate) {
    if (!ZoneEffects::isPlayerCollider(other)) {
        return;
    }
    zone.isReady = true;
    if (ui::Image* ring = zone.pickRadial.get()) {
        ring->object().setActive(true);
        ring->setFillAmount(
            rules::ringFillAfterStep(ring->fillAmount(), zone.time().deltaTime(), rate));
    }
}

template <class Zone> void ringExit(Zone& zone, const Collider& other) {
    if (!ZoneEffects::isPlayerCollider(other)) {
        return;
    }
    zone.isReady = false;
    if (ui::Image* ring = zone.pickRadial.get()) {
        ring->object().setActive(false);
        ring->setFillAmount(0.0f);
    }
}

template <class Zone> void findAgain(Zone& zone) {
    if (!zone.player) {
        zone.player = zone.engine().findWithTag("PlayerMain");
    }
    if (!zone.mainCam) {
        if (SceneObject* camera = zone.engine().findWithTag("MainCamera")) {
            zone.mainCam = camera->getComponent<Camera>();
        }
    }
}

template <class Zone> void holdVehicle(Zone& zone, bool kinematic) {
    SceneObject* player = zone.player.get();
    if (kits::CarController* car = ZoneEffects::car(player)) {
        car->canControl = false;
    }
    if (Rigidbody* body = ZoneEffects::body(player)) {
        if (kinematic) {
            body->setKinematic(true);
        }
        body->setConstraints(rules::kHeldVehicleConstraints);
    }
    ZoneEffects::showBlack(false);
    ZoneEffects::setCameraOn(zone.mainCam.get(), false);
    if (ZoneEffects::leaveFirstPerson(zone.engine())) {
        zone.camChanged = true;
    }
    ZoneEffects::setCameraOn(ZoneEffects::cameraOf(zone.innerCam.get()), true);
}

template <class Zone> void backOnTrack(Zone& zone) {
    SceneObject* player = zone.player.get();
    if (player != nullptr) {
        if (auto* goods = player->template getComponentInChildren<GoodsBehaviourController>()) {
            goods->ShowGoods();
        }
    }
    ZoneEffects::setCameraOn(zone.mainCam.get(), true);
    if (zone.camChanged && ZoneEffects::backToFirstPerson(zone.engine())) {
        zone.camChanged = false;
    }
    ZoneEffects::setCameraOn(ZoneEffects::cameraOf(zone.innerCam.get()), false);
    if (kits::CarController* car = ZoneEffects::car(player)) {
        car->canControl = true;
    }
    if (Rigidbody* body = ZoneEffects::body(player)) {
        body->setKinematic(false);
        body->setConstraints(0);
    }
    MConstants::isPassengerPicked = true;
}

} // namespace tw::world
