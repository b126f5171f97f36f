#pragma once
// Weak handles to engine objects. A Ref reads as null once its object has been
// destroyed (at the end of the frame of Destroy, or when its scene unloads), so a
// pointer kept across frames can never dangle. Main thread only.
#include <memory>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void Reset(T* object = nullptr) {
        ptr_ = object;
        life_ = object ? static_cast<const Object*>(object)->lifeline() : nullptr;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Lifeline> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
