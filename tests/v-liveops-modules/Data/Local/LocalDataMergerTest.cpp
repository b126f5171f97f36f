/*
 * Checks how the module's values are exported to a nested dictionary and how such a dictionary is
 * merged back. Export covers the current module, while a merge reaches the values of both modules
 * in the fixture. Merging converts values where it can, skips and logs bad entries, and raises
 * OnMergeValue on the values it handles.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SaveDataFixture.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalDataModule.h"
#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Merge/LocalDataMergerBase.h"

namespace liveops {
namespace {

class MergerTest : public testing::DataWorldTest {
protected:
    MergerTest() {
        module.SetSaveDatas({std::make_shared<LocalSaveData>("Data"), std::make_shared<LocalSaveData>("Extra")});
        merger.localDataModuleManager = &module;
    }
    // Declared before the merger, which points to it, so it is destroyed after the merger.
    LocalDataModule module;  // plain objects: no scene needed
    SingleModuleLocalDataMerger merger;
};

TEST_F(MergerTest, ExportsCurrentModuleAsNestedDictionary) {
    module.GetData("a", 3);
    auto p = module.GetParentData("P");
    module.GetData("b", "text", p.get());
    // A parent without children is exported as an empty object.
    module.GetParentData("Q");
    // This label is given no value and is left out of the export.
    module.GetData("plain");
    module.SaveDatas()[1]->GetLocalData<int32_t>("other", 1);  // module 1 is not exported
    CloudDictionary out = merger.UpdateLocalDataParametersAndGetDictionary();
    // The text comparison checks key order too: "a", "P", "Q" is the order of creation, whereas
    // sorting would put the capitals first.
    EXPECT_EQ(out.dump(), R"({"a":3,"P":{"b":"text"},"Q":{}})");
}

TEST_F(MergerTest, MergeBackChangesNothingButNotifiesEveryValue) {
    auto a = module.GetData("a", 3);
    auto p = module.GetParentData("P");
    auto b = module.GetData("b", 2.5f, p.get());
    int merges = 0;
    auto s1 = a->OnMergeValue.Subscribe([&] { ++merges; });
    auto s2 = b->OnMergeValue.Subscribe([&] { ++merges; });
    // The dictionary holds the values the module already has, so this shows that the event does
    // not depend on a change.
    merger.MergeLocalData(merger.UpdateLocalDataParametersAndGetDictionary());
    EXPECT_EQ(merges, 2);
    EXPECT_EQ(a->Content(), 3);
    EXPECT_EQ(b->Content(), 2.5f);
}

TEST_F(MergerTest, ConvertsValuesAndSkipsBadEntriesWithoutStopping) {
    auto i = module.GetData("i", 0);
    auto l = module.GetData("l", int64_t{0});
    auto f = module.GetData("f", 0.f);
    auto s = module.GetData("s", "");
    auto flag = module.GetData("flag", false);
    auto p = module.GetParentData("P");
    auto x = module.GetData("x", 0, p.get());

    // The cases run on the same node, so the last one leaves i at -2 for the checks after the
    // loop.
    struct Case {
        const char* json;
        int32_t i;
    };
    // halves go to the even integer; text numbers are accepted
    for (Case c : {Case{R"({"i":3.5})", 4}, Case{R"({"i":2.5})", 2}, Case{R"({"i":"7"})", 7}, Case{R"({"i":-1.5})", -2}})
    {
        merger.MergeLocalData(CloudDictionary::parse(c.json));
        EXPECT_EQ(i->Content(), c.i) << c.json;
    }
    // bad entries are skipped, the rest are merged
    merger.MergeLocalData(CloudDictionary::parse(
        R"({"flag":"yes","i":1e12,"l":"x","P":5,"f":"0.25","s":12,"x":1,"missing":3,"l2":1})"));
    EXPECT_FALSE(flag->Content());
    // 1e12 is beyond the int32_t maximum of 2147483647, so the entry is skipped and -2 stays.
    EXPECT_EQ(i->Content(), -2);
    EXPECT_EQ(l->Content(), 0);
    EXPECT_EQ(f->Content(), 0.25f);
    EXPECT_EQ(s->Content(), "12");
    EXPECT_EQ(x->Content(), 0);  // a key under a parent is not found at the top level
    EXPECT_TRUE(logs.Contains("<flag>"));
    EXPECT_TRUE(logs.Contains("<P>"));
    merger.MergeLocalData(CloudDictionary::parse(R"({"P":{"x":9},"flag":true,"l":9007199254740993})"));
    EXPECT_EQ(x->Content(), 9);
    EXPECT_TRUE(flag->Content());
    // This is 2^53 + 1, which a double cannot hold, so a detour through floating point would show
    // here.
    EXPECT_EQ(l->Content(), 9007199254740993);
}

TEST_F(MergerTest, MergeReachesEveryModuleAndTheLookup) {
    auto extra = module.SaveDatas()[1]->GetLocalData<int32_t>("n", 1);
    auto stored = LocalDataInt::Record("m", "", "m", 1, MergeType::Server);
    module.SaveDatas()[0]->serializedData.serializedStoredIntData.push_back(stored);
    // Makes the record pushed into the stored list reachable by its label, which the merge of "m"
    // needs.
    module.SaveDatas()[0]->serializedData.LoadStoredSerializedData();
    merger.MergeLocalData(CloudDictionary::parse(R"({"n":5,"m":6})"));
    EXPECT_EQ(extra->Content(), 5);
    EXPECT_EQ(stored->Content(), 6);
    EXPECT_EQ(module.GetData("m", 0)->Content(), 6);  // a later lookup takes the merged record's value
}

}  // namespace
}  // namespace liveops
