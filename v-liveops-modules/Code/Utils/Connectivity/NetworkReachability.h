#pragma once
// The operating system's network reachability flag: whether some network interface
// other than loopback is up and has an address. Says nothing about the internet.
#include <functional>

namespace liveops {

struct NetworkReachability {
    // True when any kind of network (carrier data, local area network) is reachable.
    static bool IsReachable();
    // Replaces the platform reading (tests); an empty function restores it.
    static void SetOverride(std::function<bool()> reading);
};

}  // namespace liveops
