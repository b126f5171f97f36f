#pragma once
// Maps the SDK's events of one ad kind to the framework's events, once the SDK has
// started successfully.
namespace liveops {

class IAdsCallbacks {
public:
    virtual ~IAdsCallbacks() = default;
    // Subscribes to the SDK's events of the kind and asks for the first advert.
    virtual void InitializeCallbacks() = 0;
};

}  // namespace liveops
