#pragma once
// Base of everything that lives in a world and can be destroyed: game objects and
// their components. Carries a process-unique id, a name and the lifeline that Refs
// watch.
#include <cstdint>
#include <memory>
#include <string>


namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears it when it dies.
struct Lifeline {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t instanceId() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // True from Destroy() on: the object gets no further callbacks and lookups skip it.
    bool destroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<Lifeline>& lifeline() const { return lifeline_; }

protected:
    // Hot flags first, next to the vtable pointer, so that the frame's update loop
    // reads one cache line per component. The component flags belong to Component.
    bool destroyRequested_ = false;
    bool activeAndEnabled_ = false;
    bool skipUpdate_ = false;
    bool skipLateUpdate_ = false;
    bool skipFixedUpdate_ = false;
    std::string name_;

private:
    friend class World;
    uint64_t id_;
    std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace engine
