#pragma once
// Enum member names for scene data and the trace. An enum becomes loadable with
//     NIVALOR_ENUM(GameMode, GHOST, NORMAL, HARD, EXTREME)
// written in the enum's own namespace, after it; the values come from the enum itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct EnumInfo {
    std::string name;
    std::vector<std::string> names;  // in declaration order
    std::vector<int64_t> values;     // values[i] belongs to names[i]

    // nullptr / nullopt when the value or name is not a member.
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view member) const;
};

// Builds the table from the stringised member list ("A, B, C") and the values in the
// same order. Used by NIVALOR_ENUM.
EnumInfo MakeEnumInfo(std::string_view enumName, std::string_view memberList, std::vector<int64_t> values);

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { NivalorEnumInfo(static_cast<E*>(nullptr)); };

template <DescribedEnum E>
const EnumInfo& EnumInfoOf() {
    return NivalorEnumInfo(static_cast<E*>(nullptr));
}

// The member name of `value`, or "" when it is not a member.
template <DescribedEnum E>
std::string_view EnumName(E value) {
    const std::string* n = EnumInfoOf<E>().NameOf(static_cast<int64_t>(value));
    return n ? std::string_view(*n) : std::string_view();
}

// The member called `member`, or nullopt.
template <DescribedEnum E>
std::optional<E> EnumParse(std::string_view member) {
    auto v = EnumInfoOf<E>().ValueOf(member);
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
}

}  // namespace engine

// Declares the name table of enum `E` (found by argument-dependent lookup, so write it
// in the namespace of E). Members are listed by name only.
#define NIVALOR_ENUM(E, ...)                                                                      \
    [[maybe_unused]] inline const ::engine::EnumInfo& NivalorEnumInfo(E*) {                       \
        static const ::engine::EnumInfo info = [] {                                               \
            using enum E;                                                                         \
            const E members[] = {__VA_ARGS__};                                                    \
            std::vector<int64_t> values;                                                          \
            for (E m : members) values.push_back(static_cast<int64_t>(m));                        \
            return ::engine::MakeEnumInfo(#E, #__VA_ARGS__, std::move(values));                   \
        }();                                                                                      \
        return info;                                                                              \
    }
