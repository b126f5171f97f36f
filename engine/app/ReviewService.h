#pragma once
// Local stand-in of the platform's in-app review service. Preparing asks for a review
// flow and yields its information; launching shows the prompt for prepared
// information. Nothing leaves the machine: each step traces `review {step, ok}` (step
// "prepare" or "launch") and its outcome is set by tests (both succeed by default).
// Main thread only.
#include <cstdint>
#include <optional>

namespace engine {

class World;

// The information of one prepared review flow; it serves one launch.
struct ReviewInfo {
    uint64_t id = 0;
};

class ReviewService {
public:
    explicit ReviewService(World& world) : world_(world) {}

    // A prepared flow, or nullopt when the preparation failed.
    std::optional<ReviewInfo> RequestReviewFlow();
    // False when the prompt could not be shown (or `info` was already used).
    bool LaunchReviewFlow(const ReviewInfo& info);

    void SetOutcomes(bool prepareSucceeds, bool launchSucceeds) {
        prepareSucceeds_ = prepareSucceeds;
        launchSucceeds_ = launchSucceeds;
    }
    int launches() const { return launches_; }

private:
    World& world_;
    bool prepareSucceeds_ = true, launchSucceeds_ = true;
    uint64_t nextId_ = 1, lastUsed_ = 0;
    int launches_ = 0;
};

}  // namespace engine
