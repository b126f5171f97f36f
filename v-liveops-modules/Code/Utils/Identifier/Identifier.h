#pragma once
// The device identifier: 32 upper-case hexadecimal digits, the same for the whole
// installation. It is the MD5 of the platform's device id; this platform offers none,
// so the id is a random per-install value kept in the secret store (created on first
// use), and two installations never share an identity. Computed once per run and then
// cached. Main thread.
#include <string>
#include <string_view>

namespace liveops {

struct Identifier {
    // Name of the secret-store entry that holds the per-install device id.
    static constexpr std::string_view kInstallIdSecret = "device_install_id";

    // The identifier; computes it first (Initialize) when it is not cached yet.
    static const std::string& unique();
    // Computes the identifier from the device id and caches it.
    static void Initialize();
};

}  // namespace liveops
