/*
 * Computes the MD5 digest of a text as upper-case hex pairs joined by dashes. ToAscii first
 * reduces the text to ASCII, so texts that differ only in their non-ASCII characters can give the
 * same digest. The result is one-way, and an OpenSSL failure yields an empty string.
 */
#include "v-liveops-modules/Code/Utils/Identifier/Encrypting.h"

#include <openssl/evp.h>

#include <memory>

namespace liveops {

namespace {

// Replaces every non-ASCII character of UTF-8 text with '?': a well-formed multi-byte
// sequence becomes one '?', a stray byte becomes one '?' of its own.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t len = 0;
        // The lead byte gives the sequence length. 0xC0 and 0xC1 could only start overlong forms
        // and bytes above 0xF4 exceed the Unicode range, so they keep length 0 and count as stray.
        if ((b & 0xE0) == 0xC0 && b >= 0xC2) len = 2;
        else if ((b & 0xF0) == 0xE0) len = 3;
        else if ((b & 0xF8) == 0xF0 && b <= 0xF4) len = 4;
        // The length test comes first, so the loop below cannot read past the end when a sequence
        // is cut off.
        bool wellFormed = len > 0 && i + len <= text.size();
        for (size_t k = 1; wellFormed && k < len; ++k)
            wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        out += '?';
        // C3 A9 is skipped whole and gives one '?', while C3 followed by 'a' advances one byte and
        // gives "?a".
        i += wellFormed ? len : 1;
    }
    return out;
}

}  // namespace

std::string Encrypting::MD5(std::string_view text) {
    const std::string bytes = ToAscii(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte leave room for the dashes: MD5's 16 bytes need 47, as the first
    // has no dash before it.
    out.reserve(length * 3);
    for (unsigned int k = 0; k < length; ++k) {
        if (k) out += '-';
        // High half first, then low: 0x3F becomes "3F".
        out += kHex[digest[k] >> 4];
        out += kHex[digest[k] & 15];
    }
    return out;
}

}  // namespace liveops
