#include "v-liveops-modules/Code/Data/Local/Listener/LocalDataParameterAsset.h"

#include "engine/core/Log.h"

namespace liveops {

template <class T>
T LocalDataParameterAsset<T>::GetValue() const {
    if (auto node = parameterData()) return node->Content();
    engine::Log::Error("Parameter <" + parameterName + "> is read before it is bound");
    return T{};
}

template class LocalDataParameterAsset<bool>;
template class LocalDataParameterAsset<int32_t>;
template class LocalDataParameterAsset<int64_t>;
template class LocalDataParameterAsset<std::string>;
template class LocalDataParameterAsset<float>;

}  // namespace liveops
