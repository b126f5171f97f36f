#pragma once
// Numbers in messages, errors and log lines: the shortest decimal form that reads back
// as the same value ("1", "0.2", "1e+20"), never std::to_string's fixed six decimals.
#include <string>

namespace engine {

std::string FormatNumber(double value);
// A float by its own shortest form (0.1f → "0.1", not "0.10000000149011612").
std::string FormatNumber(float value);
// "1.5 s".
std::string FormatSeconds(double seconds);

}  // namespace engine
