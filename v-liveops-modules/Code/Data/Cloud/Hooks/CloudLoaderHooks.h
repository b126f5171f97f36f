#pragma once
// Hooks on a cloud downloader. Concrete forms name their package type T, register
// themselves and inject `cloudLoader` (no installer binds ICloudLoader<T>).
//
// RefreshMergeableOnCloudDataLoaded<T>: after a download that reported true, refreshes
// the ICloudMergeable on its own object (when there is one and
// refreshDataOnRetrieveFromCloud is set).
// OnReceiveCloudData<T>: hands each received package to OnReceiveData, not waiting for
// its task. It listens from its creation for as long as it lives: the subscription ends
// with the component, so no package reaches a destroyed hook.
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudLoader.h"
#include "v-liveops-modules/Code/Data/Local/Listener/ICloudMergeable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace liveops {

template <class T>
class RefreshMergeableOnCloudDataLoaded : public engine::Component {
public:
    bool refreshDataOnRetrieveFromCloud = true;
    bool refreshDataOnMergeFromCloud = true;  // read by nothing
    ICloudLoader<T>* cloudLoader = nullptr;

    void Awake() override {
        for (engine::Component* c : gameObject().template GetComponents<engine::Component>())
            if (dynamic_cast<ICloudMergeable*>(c)) {
                mergeable_ = engine::Ref<engine::Component>(c);
                break;
            }
        if (mergeable_ && refreshDataOnRetrieveFromCloud && cloudLoader)
            subscription_ = cloudLoader->OnUserDataLoaded().Subscribe([this](bool loaded) { Refresh(loaded); });
    }
    void OnDestroy() override { subscription_.Reset(); }

    void Refresh(bool dataLoaded) {
        if (!dataLoaded) return;
        if (auto* mergeable = dynamic_cast<ICloudMergeable*>(mergeable_.get())) mergeable->Refresh();
    }

private:
    engine::Ref<engine::Component> mergeable_;
    engine::Subscription subscription_;
};

template <class T>
class OnReceiveCloudData : public engine::Component {
public:
    ICloudLoader<T>* cloudLoader = nullptr;

    void Awake() override {
        if (cloudLoader)
            subscription_ = cloudLoader->OnReceiveDataEvent().Subscribe([this](T data) { (void)OnReceiveData(std::move(data)); });
    }

protected:
    virtual engine::Task<void> OnReceiveData(T data) = 0;

private:
    engine::Subscription subscription_;
};

}  // namespace liveops
