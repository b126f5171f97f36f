#pragma once
// A loaded scene: its number, its name and its root objects in creation order.
// SceneHandle is the value that outlives the scene (number and name stay readable).
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct SceneHandle {
    int buildIndex = -1;
    std::string name;
    bool valid() const { return buildIndex >= 0; }
    friend bool operator==(const SceneHandle& a, const SceneHandle& b) { return a.buildIndex == b.buildIndex; }
};

class Scene {
public:
    Scene(int buildIndex, std::string name) : handle_{buildIndex, std::move(name)} {}
    int buildIndex() const { return handle_.buildIndex; }
    const std::string& name() const { return handle_.name; }
    const SceneHandle& handle() const { return handle_; }
    // Root objects in creation order, excluding those whose destruction was requested.
    std::vector<GameObject*> GetRootGameObjects() const;
    // The same without a copy, including roots whose destruction was requested (skip
    // them). For readers that change nothing while they walk (the renderer).
    const std::vector<GameObject*>& roots() const { return roots_; }
    bool isProcessScene() const { return handle_.buildIndex == kProcessSceneIndex; }

    static constexpr int kProcessSceneIndex = -2;

private:
    friend class World;
    friend class Transform;
    SceneHandle handle_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
