/*
 * Reports whether the device has a usable network interface, from the system's interface list or
 * from a replacement function. IsReachable calls the function stored by SetOverride if there is
 * one and ReadInterfaces otherwise.
 */
#include "v-liveops-modules/Code/Utils/Connectivity/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace liveops {

namespace {

std::mutex gMutex;
std::function<bool()> gOverride;

bool ReadInterfaces() {
    ifaddrs* list = nullptr;
    // A failed query counts as unreachable; there is no list to free in that case.
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        // An entry may have no address, so the null test must precede the read of sa_family below.
        // Entries of other families, such as link-layer ones, do not count.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = i->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return reachable;
}

}  // namespace

bool NetworkReachability::IsReachable() {
    std::function<bool()> reading;
    {
        std::lock_guard lock(gMutex);
        // Copied under the lock and called outside it, so the function may itself call SetOverride
        // without deadlocking.
        reading = gOverride;
    }
    return reading ? reading() : ReadInterfaces();
}

void NetworkReachability::SetOverride(std::function<bool()> reading) {
    std::lock_guard lock(gMutex);
    gOverride = std::move(reading);
}

}  // namespace liveops
