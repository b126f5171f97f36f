#pragma once
// Reads remote values by parameter name. A value is the activated remote one, else
// the default, else empty. LoadValue<T> gives nullopt (with a warning naming the
// parameter) when the text does not read as T and no default of that key does either;
// the caller then keeps its own value.
//
//   bool: the word true or false in any letter case, blanks around allowed
//   int32_t: decimal digits with an optional sign, blanks around allowed, no point
//   double, int64_t: the SDK's readings of the value (0 when they do not fit)
//   std::string: the text
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace liveops {

class ICloudRemoteConfigLoader {
public:
    virtual ~ICloudRemoteConfigLoader() = default;

    template <class T>
    std::optional<T> LoadValue(const std::string& parameterName) {
        static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                          std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>,
                      "remote values read as string, bool, double, int32_t or int64_t");
        if constexpr (std::is_same_v<T, std::string>) return LoadString(parameterName);
        else if constexpr (std::is_same_v<T, bool>) return LoadBool(parameterName);
        else if constexpr (std::is_same_v<T, double>) return LoadDouble(parameterName);
        else if constexpr (std::is_same_v<T, int32_t>) return LoadInt(parameterName);
        else return LoadLong(parameterName);
    }

    virtual std::optional<std::string> LoadString(const std::string& parameterName) = 0;
    virtual std::optional<bool> LoadBool(const std::string& parameterName) = 0;
    virtual std::optional<double> LoadDouble(const std::string& parameterName) = 0;
    virtual std::optional<int32_t> LoadInt(const std::string& parameterName) = 0;
    virtual std::optional<int64_t> LoadLong(const std::string& parameterName) = 0;
};

// The parsers behind LoadValue<bool> and LoadValue<int32_t>.
std::optional<bool> ParseRemoteBool(const std::string& text);
std::optional<int32_t> ParseRemoteInt(const std::string& text);

}  // namespace liveops
