/*
 * Gives tests a working set of save services in a world without a project file. Building it
 * creates the objects and sets their references by hand; the next world step then runs the chain
 * of initialise, load and, when no key was kept, a first save. Tests drive the services through
 * the pointers and read the write counter to see whether a save reached the writer.
 */
#pragma once
// The local save-data services wired by hand as the container would wire them: one
// object with the module (its containers below it), a JSON reader, writer and remover,
// the serializer, the four services and the standard hooks.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataModule.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveDataContainer.h"
#include "v-liveops-modules/Code/Data/Local/Eraser/LocalDataEraserBase.h"
#include "v-liveops-modules/Code/Data/Local/Eraser/LocalDataEraserHooks.h"
#include "v-liveops-modules/Code/Data/Local/IO/Remover/Json/LocalDataRemoverJSON.h"
#include "v-liveops-modules/Code/Data/Local/IO/Writer/Json/LocalDataWriterJson.h"
#include "v-liveops-modules/Code/Data/Local/Initializer/LocalDataInitializerBase.h"
#include "v-liveops-modules/Code/Data/Local/Initializer/LocalDataInitializerHooks.h"
#include "v-liveops-modules/Code/Data/Local/Legacy/LegacyLocalDataReaderJSON.h"
#include "v-liveops-modules/Code/Data/Local/Loader/LocalDataLoaderBase.h"
#include "v-liveops-modules/Code/Data/Local/Loader/LocalDataLoaderHooks.h"
#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverBase.h"
#include "v-liveops-modules/Code/Data/Local/Saver/LocalDataSaverHooks.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

namespace liveops::testing {

// The pointers do not own anything: the components belong to root in the world and must not be
// used once root is destroyed. The write counter's callback captures this, so a rig has to stay at
// the address where it was built.
struct LocalDataRig {
    engine::GameObject* root = nullptr;
    LocalDataModule* module = nullptr;
    LegacyLocalDataReaderJSON* reader = nullptr;
    LocalDataWriterJson* writer = nullptr;
    LocalDataRemoverJSON* remover = nullptr;
    LocalDataSerializer* serializer = nullptr;
    DummyLocalDataInitializer* initializer = nullptr;
    SingleModuleLocalDataLoader* loader = nullptr;
    SingleModuleLocalDataSaver* saver = nullptr;
    SingleModuleLocalDataEraser* eraser = nullptr;
    // Goes up with the writer's completion event. Startup may already have raised it, so tests
    // often compare it with an earlier reading.
    int writes = 0;
    std::vector<engine::Subscription> subscriptions;

    // Builds the rig; the initializer starts at the next frame (InitializeLocalDataOnStart).
    explicit LocalDataRig(engine::World& world, std::vector<std::string> modules = {"Data"}) {
        // EndBuild comes after the references below are set, so the build ends with the services
        // and hooks fully wired.
        world.BeginBuild();
        root = &world.CreateGameObject("LocalData");
        module = &root->AddComponent<LocalDataModule>();
        // The order of the names gives the order in SaveDatas(): {"A", "B"} puts A at index 0 and
        // B at index 1.
        for (const auto& name : modules) {
            auto& child = world.CreateGameObject(name);
            child.transform().SetParent(&root->transform());
            child.AddComponent<LocalSaveDataContainer>().localSaveData.saveDataModuleName = name;
        }
        reader = &root->AddComponent<LegacyLocalDataReaderJSON>();
        writer = &root->AddComponent<LocalDataWriterJson>();
        remover = &root->AddComponent<LocalDataRemoverJSON>();
        serializer = &root->AddComponent<LocalDataSerializer>();
        initializer = &root->AddComponent<DummyLocalDataInitializer>();
        loader = &root->AddComponent<SingleModuleLocalDataLoader>();
        loader->dataIOReader = reader;
        loader->localDataModuleManager = module;
        saver = &root->AddComponent<SingleModuleLocalDataSaver>();
        saver->localDataWriter = writer;
        saver->localDataModuleManager = module;
        eraser = &root->AddComponent<SingleModuleLocalDataEraser>();
        eraser->dataManager = remover;
        eraser->localDataModuleManager = module;

        auto& start = root->AddComponent<InitializeLocalDataOnStart>();
        start.localDataInitializer.Reset(initializer);
        // Second link of the chain: it needs the initializer to know when to act and the loader to
        // act on.
        auto& loadOnInit = root->AddComponent<LoadLocalDataOnAfterInitialize>();
        loadOnInit.localDataInitializer = initializer;
        loadOnInit.localDataLoader = loader;
        // Third link: with no kept key the first load is followed by one write, and with a kept
        // key by none.
        auto& saveOnLoad = root->AddComponent<SaveAllLocalDataOnLoad>();
        saveOnLoad.localDataLoader = loader;
        saveOnLoad.localDataModuleManager = module;
        saveOnLoad.localDataSerializer = serializer;
        saveOnLoad.localDataSaver = saver;
        auto& beforeSave = root->AddComponent<LoadAllLocalDataBeforeSave>();
        beforeSave.localDataSaver = saver;
        beforeSave.localDataInitializer = initializer;
        beforeSave.localDataLoader = loader;
        beforeSave.localDataModuleManager = module;
        beforeSave.localDataSerializer = serializer;
        // Connects eraser and saver, so that an erase turns the saver's service state off and a
        // later disable does not write the erased data back.
        auto& disable = root->AddComponent<DisableLocalDataSaverOnErase>();
        disable.localDataEraser = eraser;
        disable.localDataSaver.Reset(saver);
        world.EndBuild();
        // The initializer waits for the next frame, so subscribing after EndBuild still catches
        // the first save.
        subscriptions.push_back(writer->OnSaveDataCompleted().Subscribe([this] { ++writes; }));
    }
};

}  // namespace liveops::testing
