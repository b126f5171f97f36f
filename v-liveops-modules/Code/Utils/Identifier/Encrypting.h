#pragma once
// Digest helpers of the framework.
#include <string>
#include <string_view>

namespace liveops {

struct Encrypting {
    // The MD5 digest of the text's ASCII bytes, written as upper-case hexadecimal byte
    // pairs separated by "-" (47 characters). The text is read as UTF-8; every
    // character outside ASCII (and every byte that is not valid UTF-8) counts as "?".
    static std::string MD5(std::string_view text);
};

}  // namespace liveops
