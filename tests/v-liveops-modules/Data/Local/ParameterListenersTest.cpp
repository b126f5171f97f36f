/*
 * Checks the path from a parameter asset to a stored value: a listener binds its asset to a node
 * in the module after the load, and from then on the asset reads and changes that node. Further
 * components save on a change, alter values during a save or copy a value for merging. Tests build
 * the rig, add listeners and step the world, in that order, so that the listeners are present when
 * the first load runs. The last test covers a plain value type that needs no world.
 */
#include <gtest/gtest.h>

#include "LocalDataRig.h"
#include "SaveDataFixture.h"
#include "engine/app/Application.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalGenericData.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/Listener/ParameterComponents.h"

namespace liveops {
namespace {

class ParameterListenersTest : public testing::DataWorldTest {
protected:
    ParameterListenersTest() { CriptoSaveLoad::Initialize(); }

    // Unlike a full start this does not step the world, which leaves time to add listeners before
    // the first load.
    void NewRun() { rig = std::make_unique<testing::LocalDataRig>(*world); }
    // The asset type is taken from L's own parameterAsset field, so an asset of the wrong kind
    // does not compile. L cannot be deduced from the arguments and has to be named in the call.
    template <class L>
    L& AddListener(std::shared_ptr<typename std::remove_reference_t<decltype(std::declval<L>().parameterAsset)>::element_type> asset,
                   int delayMs = 0, std::shared_ptr<LocalDataParameterParentAsset> parent = nullptr) {
        // The rig must exist by now, because its services are handed to the listener before the
        // build ends.
        world->BeginBuild();
        auto& go = world->CreateGameObject("Listener");
        auto& l = go.AddComponent<L>();
        l.parameterAsset = std::move(asset);
        l.delayMs = delayMs;
        l.parent = std::move(parent);
        l.localDataModuleManager = rig->module;
        l.localDataLoader = rig->loader;
        l.localDataSaver = rig->saver;
        // Remembered so that a test can put more components on the same object; the next call
        // overwrites it.
        last = &go;
        world->EndBuild();
        return l;
    }
    int StoredInt(const std::string& fullLabel) {
        LocalDataReaderJSON reader;
        auto record = reader.Load("Data");
        if (!record) return -1;
        record->serializedData.LoadStoredSerializedData();
        // The cast result is checked for null, so a label without a usable int gives -1, the same
        // as a missing file.
        auto v = AsLocalData<int32_t>(record->serializedData.FindSerializedData(fullLabel));
        return v ? v->Content() : -1;
    }

    std::unique_ptr<testing::LocalDataRig> rig;
    engine::GameObject* last = nullptr;
};

TEST_F(ParameterListenersTest, BindsAtOnceUnderItsParentWithTheStoredValue) {
    {
        LocalSaveData stored("Data");
        // The record holds its label, the parent's prefix and the two joined: "Profile_" and
        // "coins" make "Profile_coins". The listener has to arrive at the same full label to find
        // the 12.
        stored.serializedData.serializedStoredIntData.push_back(
            LocalDataInt::Record("coins", "Profile_", "Profile_coins", 12, MergeType::Local));
        LocalDataWriterJson writer;
        ASSERT_TRUE(writer.Save(stored, "Data"));
    }
    Restart();
    CriptoSaveLoad::Initialize();
    NewRun();
    auto parent = std::make_shared<LocalDataParameterParentAsset>("Profile");
    auto asset = std::make_shared<LocalDataParameterIntAsset>("coins");
    AddListener<IntParameterDataSaverListener>(asset, 0, parent);
    std::vector<bool> boundDuringEvent;
    auto s = rig->loader->OnAfterLoadEvent().Subscribe([&] { boundDuringEvent.push_back(asset->bound()); });
    world->Step();  // start: initialise, load, bind
    EXPECT_EQ(asset->GetValue(), 12);
    EXPECT_EQ(asset->parameterData()->FullLabel(), "Profile_coins");
    // Binding the value also bound its parent, which has no listener of its own here.
    EXPECT_TRUE(parent->Data);
    EXPECT_EQ(boundDuringEvent, std::vector<bool>{true});  // bound inside the raise, before later listeners

    // a second load does not rebind, but the bound value follows the stored one
    auto node = asset->parameterData();
    rig->loader->LoadLocalData();
    EXPECT_EQ(asset->parameterData(), node);
}

TEST_F(ParameterListenersTest, DelayedBindingWaitsRealTime) {
    NewRun();
    auto asset = std::make_shared<LocalDataParameterFloatAsset>("volume");
    auto& listener = AddListener<FloatParameterDataSaverListener>(asset, 500);
    // Set after the listener was built but before the step, so it is in place when the binding
    // reads it.
    listener.defaultValue = 0.7f;
    world->Step();
    EXPECT_FALSE(asset->bound());
    asset->SetValue(0.1f, true);  // unbound: nothing happens
    // 0.45 s falls short of the 500 ms delay; the further 0.1 s brings the total to 0.55 s and
    // past it.
    world->Advance(0.45);
    EXPECT_FALSE(asset->bound());
    world->Advance(0.1);
    ASSERT_TRUE(asset->bound());
    // The value is the default and not 0.1, so the call made before binding left no trace.
    EXPECT_EQ(asset->GetValue(), 0.7f);
    // With no parent the full label is the label alone, without an underscore.
    EXPECT_EQ(asset->parameterData()->FullLabel(), "volume");
}

TEST_F(ParameterListenersTest, FloatChangeWithNotifySaves) {
    NewRun();
    auto asset = std::make_shared<LocalDataParameterFloatAsset>("volume");
    AddListener<FloatParameterDataSaverListener>(asset);
    world->BeginBuild();
    auto& relay = last->AddComponent<DOSaveLocalDataOnLocalDataFloatParameterChanged>();
    relay.localDataSaver = rig->saver;
    auto& setter = last->AddComponent<ParameterDataFloatAssetSetter>();
    setter.parameterAsset = asset;
    setter.parameterToSet = 0.3f;
    world->EndBuild();
    world->Step();
    // Read after the step, because the first run may already have saved on load.
    int writes = rig->writes;
    // With false the value is stored but no change is announced, so the relay has nothing to react
    // to.
    asset->SetValue(0.5f, false);
    EXPECT_EQ(rig->writes, writes);
    asset->SetValue(0.6f, true);
    EXPECT_EQ(rig->writes, writes + 1);
    // This flag decides whether the setter announces its change, and with it whether the relay
    // saves.
    setter.sendChangeCallback = true;
    setter.SetFloatValue();
    EXPECT_EQ(rig->writes, writes + 2);
    EXPECT_EQ(asset->GetValue(), 0.3f);
}

TEST_F(ParameterListenersTest, ModifiersChangeTheValueWrittenBySameSave) {
    NewRun();
    auto counter = std::make_shared<LocalDataParameterIntAsset>("saves");
    auto version = std::make_shared<LocalDataParameterStringAsset>("version");
    AddListener<IntParameterDataSaverListener>(counter);
    AddListener<StringParameterDataSaverListener>(version);
    world->BeginBuild();
    auto& hooks = world->CreateGameObject("Modifiers");
    auto& add = hooks.AddComponent<AddToLocalDataParameterModifierOnSave>();
    add.localDataSaver = rig->saver;
    add.localDataParameter = counter;
    auto& ver = hooks.AddComponent<SetGameVersionLocalDataParameterModifierOnSave>();
    ver.localDataSaver = rig->saver;
    ver.localDataParameter = version;
    world->EndBuild();
    // Set before the step so that the saves that follow pick up this version.
    engine::Application::Current().SetVersion("1.2.3");
    world->Step();  // the first run's save on load ran before binding: the asset's own record took it
    // The save during startup may already have counted, so the baseline is taken here.
    int before = counter->GetValue();
    rig->saver->SaveLocalData();
    rig->saver->SaveLocalData();
    EXPECT_EQ(counter->GetValue(), before + 2);
    // The counter must change before the same save writes it. If it changed afterwards, the file
    // would lag one behind, at before + 1.
    EXPECT_EQ(StoredInt("saves"), before + 2);
    EXPECT_EQ(version->GetValue(), "1.2.3");
}

TEST_F(ParameterListenersTest, LabelOfAnotherKindBindsNothing) {
    NewRun();
    // Creates the label as a bool first, so that the float asset finds a node of another kind
    // under its name.
    rig->module->GetData("flag", true);
    auto asset = std::make_shared<LocalDataParameterFloatAsset>("flag");
    AddListener<FloatParameterDataSaverListener>(asset);
    world->Step();
    EXPECT_FALSE(asset->bound());
    EXPECT_TRUE(logs.Contains("<flag> cannot be bound"));
    EXPECT_EQ(asset->GetValue(), 0.f);  // logged, no crash
}

TEST_F(ParameterListenersTest, ParentListenerNestsOneLevelAndMergeableRecordsValue) {
    NewRun();
    auto top = std::make_shared<LocalDataParameterParentAsset>("Game");
    auto nested = std::make_shared<LocalDataParameterParentAsset>("Chapter");
    // The top asset gets no listener; it is reached through the nested one.
    AddListener<ParameterDataParentSaverListener>(nested, 0, top);
    auto asset = std::make_shared<LocalDataParameterFloatAsset>("best");
    AddListener<FloatParameterDataSaverListener>(asset, 0, nested).defaultValue = 2.5f;
    world->BeginBuild();
    // The last object is that of the "best" listener, since its call came after the one for the
    // nested parent.
    auto& mergeable = last->AddComponent<ParameterDataFloatMergeable>();
    mergeable.parameterAsset = asset;
    world->EndBuild();
    world->Step();
    ASSERT_TRUE(nested->Data);
    EXPECT_EQ(nested->Data->FullLabel(), "GameChapter");
    // Parent labels are joined directly, "Game" and "Chapter" to "GameChapter", and the underscore
    // comes only before the value's own label.
    EXPECT_EQ(asset->parameterData()->FullLabel(), "GameChapter_best");
    // Refresh copies the asset's current value into the field, here the default of 2.5.
    mergeable.Refresh();
    EXPECT_EQ(mergeable.parameterReceivedFromServer, 2.5f);
}

template <class I, class T>
concept CanAnnounce = requires(I& i, T v) { i.DoCurrentValue(v); };

TEST(LocalGenericData, AnnouncingAndStoringAreSeparate) {
    LocalGenericIntData data;
    data.currentValue = 3;
    std::vector<int> heard;
    auto s = data.OnChangeValue().Subscribe([&](const int& v) { heard.push_back(v); });
    ILocalGenericIntData& i = data;
    // Announcing 9 reaches the subscriber but leaves the stored 3 alone, while storing 5
    // afterwards is silent. That is why the list of heard values ends as the single entry 9.
    i.DoCurrentValue(9);
    EXPECT_EQ(i.CurrentValue(), 3);
    i.SetCurrentValue(5);
    EXPECT_EQ(heard, std::vector<int>{9});
    EXPECT_EQ(i.CurrentValue(), 5);
    // The long interface does not offer the announcing call; adding it there would stop this test
    // from compiling.
    static_assert(!CanAnnounce<ILocalGenericLongData, int64_t>);
    static_assert(CanAnnounce<ILocalGenericIntData, int32_t>);
}

}  // namespace
}  // namespace liveops
