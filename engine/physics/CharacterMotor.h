#pragma once

#include "engine/physics/PhysicsMath.h"

#include <memory>

class btCapsuleShape;

namespace tw {

class PhysicsCollider;
class PhysicsWorld;

struct CharacterSettings {
    float radius = 0.5f;
    float height = 2.0f;      // end to end, caps included
    Vec3 centre{0.0f};        // capsule centre in the object's frame
    float slopeLimit = 45.0f; // steepest ground, in degrees, that counts as floor
    float stepOffset = 0.3f;  // highest ledge walked onto without jumping
    float skinWidth = 0.02f;  // gap kept between the capsule and what it touches
};

// A walking figure's capsule moved by sweeps: it slides along walls, climbs slopes up to its
// slope limit and steps up to its step offset. It is a collider that bodies bump into, but its
// moves stop at bodies and never push them. Created by PhysicsWorld.
class CharacterMotor {
public:
    enum Flags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    const CharacterSettings& settings() const { return m_settings; }
    void setSettings(const CharacterSettings& settings);
    void setLayer(int layer);

    // Moves by `displacement` as far as the world allows; returns what was touched (Flags).
    int move(const Vec3& displacement);
    bool isGrounded() const { return m_grounded; }
    // Position of the figure's object; setting it teleports. The capsule never turns.
    Vec3 position() const { return m_position; }
    void setPosition(const Vec3& position);

    PhysicsCollider& collider() { return *m_collider; }

private:
    friend class PhysicsWorld;

    CharacterMotor(PhysicsWorld& world, const Vec3& position, int layer);

    void rebuildShape();
    void place();
    Vec3 capsuleCentre() const { return m_position + m_settings.centre; }
    struct Hit {
        bool hit = false;
        Vec3 normal{0.0f};
        Vec3 point{0.0f};
    };
    // Moves the capsule centre along `motion` up to the first thing it would touch.
    Hit sweep(Vec3& centre, const Vec3& motion);
    // Sweeps and slides along what it meets; `wallsUpright` treats too-steep ground as a wall.
    void slide(Vec3& centre, Vec3 motion, bool wallsUpright, int& flags);
    void recoverFromPenetration();
    // Whether a capsule touching an edge at `contact` stands on the walkable top beside it.
    bool onLedge(const Vec3& contact, const Vec3& centre);
    bool walkable(const Vec3& normal) const;

    PhysicsWorld& m_world;
    CharacterSettings m_settings;
    std::unique_ptr<btCapsuleShape> m_sweepShape;
    PhysicsCollider* m_collider = nullptr;
    Vec3 m_position;
    int m_layer = 0;
    bool m_grounded = false;
};

} // namespace tw
