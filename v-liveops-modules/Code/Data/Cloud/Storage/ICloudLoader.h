#pragma once
// Downloads the cloud copy stored under a storage identity. LoadData raises
// OnUserDataLoaded with the outcome and returns it; a concrete loader fills
// ContentDictionary and raises OnReceiveDataEvent with its package of type T.
#include <string>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataBase.h"
#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace liveops {

template <class T>
class ICloudLoader {
public:
    virtual ~ICloudLoader() = default;
    virtual engine::Event<T>& OnReceiveDataEvent() = 0;
    virtual engine::Event<bool>& OnUserDataLoaded() = 0;
    virtual const CloudDictionary& ContentDictionary() const = 0;
    virtual engine::Task<bool> LoadData(std::string dataName) = 0;
};

}  // namespace liveops
