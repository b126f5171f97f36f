/*
 * Draws random bytes from the kernel through Fill, on which Bytes and Alphanumeric are built. A
 * failure there makes both return nullopt, never a partial result.
 */
#include "engine/data/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

bool SecureRandom::Fill(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the
        // loop continues from `done` until the span is full. An empty span succeeds without a
        // call.
        ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("SecureRandom: getrandom failed: " + std::system_category().message(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::vector<uint8_t>> SecureRandom::Bytes(size_t count) {
    std::vector<uint8_t> out(count);
    if (!Fill(out)) return std::nullopt;
    return out;
}

std::optional<std::string> SecureRandom::Alphanumeric(size_t length) {
    static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Bytes at or above the largest multiple of 62 are thrown away, so every character
    // is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
    std::string out;
    out.reserve(length);
    uint8_t buffer[64];
    while (out.size() < length) {
        if (!Fill(buffer)) return std::nullopt;
        for (uint8_t b : buffer) {
            // 256 % 62 is 8, so kLimit is 248: bytes 248 to 255 are skipped, and the other 248
            // values give each character exactly four.
            if (b >= kLimit) continue;
            out += kAlphabet[b % kAlphabet.size()];
            if (out.size() == length) break;
        }
    }
    return out;
}

}  // namespace engine
