#pragma once

namespace liveops {

// Something that takes note of the values a cloud download brought (called after a
// successful cloud load).
class ICloudMergeable {
public:
    virtual ~ICloudMergeable() = default;
    virtual void Refresh() = 0;
};

}  // namespace liveops
