/*
 * Tests derive from the fixture, place objects through its helpers, step the world by hand and
 * then read what the callbacks recorded. The helpers that make a collider set its fields between
 * BeginBuild and EndBuild. Listeners made by Listen append to the fixture's one journal, so the
 * order of its lines is the order of the callbacks across objects. Take empties that journal,
 * while a listener's own vectors keep growing until a test clears them.
 */
#pragma once
// A world with a physics scene per test, helpers to place colliders, and a component
// that writes its physics callbacks into a journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Writes "<object>:Enter(<other>)" and the like into the journal.
class ContactJournal : public engine::Component {
public:
    // Not owned. While it is null no text is written, but the vectors below are still filled.
    std::vector<std::string>* journal = nullptr;
    std::vector<engine::Collision> collisions;
    std::vector<engine::ControllerColliderHit> hits;
    void Note(const std::string& what, engine::Collider& other) {
        if (journal) journal->push_back(gameObject().name() + ":" + what + "(" + other.gameObject().name() + ")");
    }
    void OnTriggerEnter(engine::Collider& o) override { Note("Enter", o); }
    void OnTriggerStay(engine::Collider& o) override { Note("Stay", o); }
    void OnTriggerExit(engine::Collider& o) override { Note("Exit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Note("Collision", *c.collider);
    }
    void OnControllerColliderHit(const engine::ControllerColliderHit& h) override {
        hits.push_back(h);
        Note("Hit", *h.collider);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Declared before the world and so destroyed after it, because listeners living in the world
    // point here.
    std::vector<std::string> journal;
    engine::World world;

    engine::GameObject& Object(const std::string& name, engine::Vec3 at, std::string tag = "Untagged") {
        engine::GameObject& go = world.CreateGameObject(name);
        go.tag = std::move(tag);
        go.transform().localPosition = at;
        return go;
    }
    // The position is the box's centre: at y = -0.5 with height 1 it spans -1 to 0. No Rigidbody
    // is added.
    engine::BoxCollider& Box(const std::string& name, engine::Vec3 at, engine::Vec3 size, bool trigger = false,
                             std::string tag = "Untagged") {
        world.BeginBuild();
        engine::GameObject& go = Object(name, at, std::move(tag));
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        world.EndBuild();
        return box;
    }
    // The body is kinematic unless false is passed, as a test must do if forces are to move the
    // ball.
    engine::SphereCollider& Ball(const std::string& name, engine::Vec3 at, float radius, bool kinematicBody = true) {
        world.BeginBuild();
        engine::GameObject& go = Object(name, at);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.isKinematic = kinematicBody;
        auto& s = go.AddComponent<engine::SphereCollider>();
        s.radius = radius;
        world.EndBuild();
        return s;
    }
    ContactJournal& Listen(engine::GameObject& go) {
        auto& j = go.AddComponent<ContactJournal>();
        j.journal = &journal;
        return j;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
    // Returns the lines since the last call and starts afresh, so setup noise can be dropped by
    // ignoring the result.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
};

}  // namespace physics_test
