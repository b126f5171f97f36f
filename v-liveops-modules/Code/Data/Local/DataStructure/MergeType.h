#pragma once
#include <cstdint>

namespace liveops {

// How a value takes a value coming from the cloud (see LocalData<T>::Merge).
enum class MergeType : int32_t { Local = 0, Server = 1, Greater = 2 };

}  // namespace liveops
