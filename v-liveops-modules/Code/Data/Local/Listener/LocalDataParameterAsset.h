#pragma once
// Parameter assets: shared configuration objects that name one saved value (or one
// parent) and, once a listener has bound them after the load, give access to its node.
// Every holder of an asset sees the same bound node. Reading an unbound asset logs an
// error and gives the type's empty value; setting one does nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalData.h"

namespace liveops {

template <class T>
class LocalDataParameterAsset {
public:
    explicit LocalDataParameterAsset(std::string name = {}) : parameterName(std::move(name)) {}
    virtual ~LocalDataParameterAsset() = default;

    std::string parameterName;
    const std::string& ParameterName() const { return parameterName; }

    virtual std::shared_ptr<LocalData<T>> parameterData() const { return parameter_; }
    virtual void setParameterData(std::shared_ptr<LocalData<T>> node) { parameter_ = std::move(node); }

    void SetData(std::shared_ptr<LocalData<T>> node) { setParameterData(std::move(node)); }
    void SetName(std::string name) { parameterName = std::move(name); }
    bool bound() const { return parameterData() != nullptr; }

    void SetValue(const T& value, bool notify) {
        if (auto node = parameterData()) node->SetValue(value, notify);
    }
    T GetValue() const;

protected:
    std::shared_ptr<LocalData<T>> parameter_;
};

using LocalDataParameterBoolAsset = LocalDataParameterAsset<bool>;
using LocalDataParameterLongAsset = LocalDataParameterAsset<int64_t>;
using LocalDataParameterStringAsset = LocalDataParameterAsset<std::string>;
using LocalDataParameterFloatAsset = LocalDataParameterAsset<float>;

// The int asset keeps a value record of its own (label and value as saved with the
// asset), used until it is bound.
class LocalDataParameterIntAsset : public LocalDataParameterAsset<int32_t> {
public:
    explicit LocalDataParameterIntAsset(std::string name = {}, int32_t storedValue = 0)
        : LocalDataParameterAsset<int32_t>(name) {
        parameter_ = LocalDataInt::Record(name, "", name, storedValue, MergeType::Greater);
    }
    int32_t Content() const { return GetValue(); }
};

class LocalDataParameterParentAsset {
public:
    explicit LocalDataParameterParentAsset(std::string name = {}) : parentName(std::move(name)) {}
    std::string parentName;
    const std::string& ParentName() const { return parentName; }
    std::shared_ptr<LocalDataParent> Data;
    void SetData(std::shared_ptr<LocalDataParent> parent) { Data = std::move(parent); }
    void SetName(std::string name) { parentName = std::move(name); }
};

extern template class LocalDataParameterAsset<bool>;
extern template class LocalDataParameterAsset<int32_t>;
extern template class LocalDataParameterAsset<int64_t>;
extern template class LocalDataParameterAsset<std::string>;
extern template class LocalDataParameterAsset<float>;

}  // namespace liveops
