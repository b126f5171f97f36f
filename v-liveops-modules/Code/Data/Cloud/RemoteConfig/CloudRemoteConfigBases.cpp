/*
 * Runs the remote-configuration start through the derived class's InitializeSDK and then raises
 * the shared event, and turns remote texts into bools and whole numbers. Both parsers trim first
 * and give nullopt for a text that does not fit, so the caller can tell a bad value from false or
 * 0.
 */
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/CloudRemoteConfigBases.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudRemoteConfigInitializerBase)
NIVALOR_REGISTER_COMPONENT(CloudRemoteConfigLoaderBase)

engine::Task<bool> CloudRemoteConfigInitializerBase::Initialize() {
    co_await engine::BindOwner(*this);
    const bool result = co_await InitializeSDK();
    if (result) engine::Log::Debug("CLOUD - REMOTE CONFIG - OnFetchAndActivateSuccessful");
    // The readers act on the values in use either way: the fetched ones, or after a
    // failed fetch the defaults and the values activated in an earlier run.
    onFetchAndActivateSuccessful_.Invoke();
    co_return result;
}

namespace {
std::string Trimmed(const std::string& text) {
    // For " 7 " b stops at 1 and e at 2, so substr(1, 1) gives "7"; a text of blanks ends with b
    // equal to e and gives an empty string.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}
}  // namespace

std::optional<bool> ParseRemoteBool(const std::string& text) {
    std::string t = Trimmed(text);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

std::optional<int32_t> ParseRemoteInt(const std::string& text) {
    const std::string t = Trimmed(text);
    // Index of the first digit. For "-12" it is 1; for "-" or an empty text it equals the size, so
    // there is no digit and the text is refused.
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
    // strtoll does not reset errno on success, so an old ERANGE would refuse a good number.
    // 3000000000 fits long long but is above 2147483647, so the range test refuses it.
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace liveops
