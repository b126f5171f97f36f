#pragma once
// A fresh World per test, stepped with the headless frame (1/60 s).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace testsupport {

class WorldTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // declared before the world, which writes to it as it goes
    engine::World world;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
};

// Records its callbacks into a shared journal as "name:Callback".
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>* j, std::string name) : journal(j), tagName(std::move(name)) {}
    std::vector<std::string>* journal = nullptr;
    std::string tagName;
    bool deactivateInAwake = false;
    void Awake() override {
        Note("Awake");
        if (deactivateInAwake) gameObject().SetActive(false);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (journal) journal->push_back(tagName + ":" + what);
    }
};

}  // namespace testsupport
