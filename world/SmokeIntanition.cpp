/*
 * Builds one smoke copy per listed wheel when the component wakes, then reuses those copies for a
 * burst on each activation. Waking fills wheelParticles with emission off; enabling turns emission
 * on, starts the sound at full volume and schedules the stop. The physics step in between only
 * lowers the volume. The copies have to exist before the first activation, since switching
 * emission just walks that list.
 */
#include "world/SmokeIntanition.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

namespace tw {

void SmokeIntanition::describe(TypeBuilder<SmokeIntanition>& t) {
    t.field("allWheelColliders", &SmokeIntanition::allWheelColliders)
        .field("audioSkidMarks", &SmokeIntanition::audioSkidMarks)
        .field("wheelSmoke", &SmokeIntanition::wheelSmoke)
        .field("wheelParticles", &SmokeIntanition::wheelParticles)
        .method("SmokeInit", &SmokeIntanition::SmokeInit)
        .method("SmokeInstantiateRate", &SmokeIntanition::SmokeInstantiateRate)
        .method("DisableSmoke", &SmokeIntanition::DisableSmoke)
        .method("disaleSkidSound", &SmokeIntanition::disaleSkidSound);
}

void SmokeIntanition::awake() {
    SmokeInit();
}

void SmokeIntanition::SmokeInit() {
    wheelParticles.clear();
    if (!wheelSmoke) {
        return;
    }
    for (const Handle<WheelCollider>& wheel : allWheelColliders) {
        SceneObject& smoke =
            engine().instantiate(*wheelSmoke, transform().position(), transform().rotation());
        auto* particles = smoke.getComponent<ParticleSystem>();
        // The entry is added even when the copy has no particle system, so wheelParticles keeps
        // the order of allWheelColliders; setEmission skips the empty handles.
        wheelParticles.emplace_back(particles);
        if (particles != nullptr) {
            particles->enableEmission = false;
        }
        if (wheel) {
            // Parent first, then zero the local position, which puts the smoke at the wheel's own
            // origin. A copy without a wheel stays where it was created.
            smoke.transform().setParent(&wheel->transform());
            smoke.transform().setLocalPosition(Vec3(0.0f));
        }
    }
}

void SmokeIntanition::onEnable() {
    SmokeInstantiateRate();
    if (audio::AudioSource* sound = audioSkidMarks.get()) {
        sound->playDelayed(kSoundDelay);
        sound->setVolume(1.0f);
    }
    invoke("DisableSmoke", kSmokeSeconds);
}

void SmokeIntanition::fixedUpdate() {
    if (audio::AudioSource* sound = audioSkidMarks.get()) {
        // Loses 1.0 of volume per second, counted from activation and not from the first sound:
        // after the 0.2 s delay the skid starts at about 0.8.
        sound->setVolume(sound->volume() - time().deltaTime());
    }
}

void SmokeIntanition::SmokeInstantiateRate() {
    setEmission(true);
}

void SmokeIntanition::DisableSmoke() {
    setEmission(false);
}

void SmokeIntanition::disaleSkidSound() {
    if (audio::AudioSource* sound = audioSkidMarks.get()) {
        sound->stop();
    }
}

void SmokeIntanition::setEmission(bool on) {
    for (const Handle<ParticleSystem>& particles : wheelParticles) {
        if (particles) {
            particles->enableEmission = on;
        }
    }
}

} // namespace tw
