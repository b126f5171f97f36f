#pragma once
// Makes injected copies of templates at run time.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace liveops {

class IVarnholtFactory {
public:
    virtual ~IVarnholtFactory() = default;
    // A new copy of `original` where the container places new objects, every marked
    // field of its components injected before they wake; null when the copy fails.
    virtual engine::GameObject* InstantiateTemplate(engine::GameObject& original) = 0;
    // The same, placed under `parent`.
    virtual engine::GameObject* InstantiateTemplate(engine::GameObject& original, engine::Transform& parent) = 0;
};

}  // namespace liveops
