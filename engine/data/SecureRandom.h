#pragma once
// Unpredictable bytes from the operating system (getrandom), for keys, ids and file
// names. Separate from the seeded game streams (World::random): nothing here is
// reproducible, and nothing of the game's determinism depends on it. Any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SecureRandom {
public:
    // Fills `out` entirely; false (logged) when the OS source fails.
    [[nodiscard]] static bool Fill(std::span<uint8_t> out);
    // `count` random bytes, or nullopt when the OS source fails.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> Bytes(size_t count);
    // `length` characters drawn uniformly from [0-9A-Za-z], or nullopt on failure.
    [[nodiscard]] static std::optional<std::string> Alphanumeric(size_t length);
};

}  // namespace engine
