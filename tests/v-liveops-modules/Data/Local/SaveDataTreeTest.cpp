/*
 * Checks how LocalSaveData builds its tree of labelled values, how loaded records are bound to
 * that tree, and how LocalDataSerializer flattens it into typed lists. Values are asked for by
 * label and optional parent: a known label returns the existing node, and a new one first looks
 * for a loaded record under its full label before using the default. Loading therefore works in
 * either order, before or after the game asks for a value. Full labels act as the identity of a
 * value across a save, which is why many tests are about clashes between them.
 */
#include <gtest/gtest.h>

#include <set>

#include "v-liveops-modules/Code/Data/Local/DataStructure/LocalSaveData.h"
#include "v-liveops-modules/Code/Data/Local/Serializer/LocalDataSerializer.h"

namespace liveops {
namespace {

// A value's full label is its parent's full label, an underscore and its own label, while a parent
// under a parent is joined with nothing between. Here B under Chapters gives "ChaptersB", and y
// under B gives "ChaptersB_y".
TEST(SaveDataTree, FullLabelsJoinParentsWithoutSeparatorAndValuesWithUnderscore) {
    LocalSaveData module("Data");
    auto chapters = module.GetParentData("Chapters");
    ASSERT_TRUE(chapters);
    auto x = module.GetLocalData<int32_t>("x", 1, chapters.get());
    auto b = module.GetParentData("B", chapters.get());
    auto y = module.GetLocalData<std::string>("y", "v", b.get());
    ASSERT_TRUE(x && b && y);
    EXPECT_EQ(x->FullLabel(), "Chapters_x");
    EXPECT_EQ(b->prefix, "Chapters");
    EXPECT_EQ(b->FullLabel(), "ChaptersB");
    EXPECT_EQ(y->FullLabel(), "ChaptersB_y");
}

TEST(SaveDataTree, LookupReturnsSameNodeAndRefusesOtherKinds) {
    LocalSaveData module("Data");
    auto flag = module.GetLocalData<bool>("flag", true);
    EXPECT_EQ(module.GetLocalData<bool>("flag", false), flag);  // second default ignored
    EXPECT_TRUE(module.GetLocalData<bool>("flag", false)->Content());
    // A label already held by a bool yields null for an int or a parent, so callers must be ready
    // for null when kinds disagree. The size check below shows that the refused requests add no
    // node.
    EXPECT_EQ(module.GetLocalData<int32_t>("flag", 3), nullptr);
    EXPECT_EQ(module.GetParentData("flag"), nullptr);
    EXPECT_EQ(module.storedData.size(), 1u);
}

TEST(SaveDataTree, NewValueTakesStoredValueOfSameTypeOnly) {
    LocalSaveData module("Data");
    // Record takes the label, prefix, full label, value and merge type, and makes a node that
    // stands in no tree, as a loaded save would hold it.
    module.serializedData.serializedStoredIntData.push_back(
        LocalDataInt::Record("coins", "", "coins", 7, MergeType::Local));
    module.serializedData.serializedStoredStringData.push_back(
        LocalDataString::Record("name", "", "name", "Blue", MergeType::Local));
    // Has to run after the lists are filled, because the values asked for below are matched
    // against the loaded records.
    module.serializedData.LoadStoredSerializedData();
    EXPECT_EQ(module.GetLocalData<int32_t>("coins", 0)->Content(), 7);
    EXPECT_EQ(module.GetLocalData<int32_t>("name", 5)->Content(), 5);  // stored as a string: default
}

TEST(SaveDataTree, DuplicateFullLabelIsRefusedAtCreation) {
    LocalSaveData module("Data");
    auto a = module.GetParentData("A");
    ASSERT_TRUE(module.GetLocalData<int32_t>("x", 1, a.get()));
    EXPECT_EQ(module.GetLocalData<int32_t>("A_x", 2), nullptr);  // A + "_" + x already taken
    // The refused value must not stay behind in the tree half created.
    EXPECT_EQ(module.FindStored("A_x"), nullptr);

    // Parent AB and parent B under A both have the full label "AB", and both are accepted. The
    // clash shows up only when each is given a z, as both would be saved as "AB_z".
    auto ab = module.GetParentData("AB");
    auto b = module.GetParentData("B", a.get());
    ASSERT_TRUE(module.GetLocalData<int32_t>("z", 1, b.get()));
    EXPECT_EQ(module.GetLocalData<int32_t>("z", 1, ab.get()), nullptr);  // "AB_z" both ways
}

// The full-label check keeps an index; values that reach the tree another way (created
// straight under a parent, a replaced top level, another module in between) still count.
TEST(SaveDataTree, DuplicateFullLabelIsRefusedWhateverWayTheTreeGrew) {
    LocalSaveData module("Data"), other("Other");
    auto p = module.GetParentData("P");
    ASSERT_TRUE(module.GetLocalData<int32_t>("x", 1, p.get()));
    // Create hangs the node under P without telling the module, so an index updated only by the
    // module's own calls would miss "P_y".
    ASSERT_TRUE(LocalDataInt::Create("y", 2, p.get()));  // not through the module
    EXPECT_EQ(module.GetLocalData<int32_t>("P_y", 0), nullptr);
    ASSERT_TRUE(other.GetLocalData<int32_t>("P_z", 0));  // another module's tree grows meanwhile
    // Labels need to be unique within one module only: the "P_z" in the other module does not
    // block this one.
    ASSERT_TRUE(module.GetLocalData<int32_t>("P_z", 0));
    EXPECT_EQ(module.GetLocalData<int32_t>("z", 0, p.get()), nullptr);  // "P_z" is taken at the top

    auto q = LocalDataParent::Create("Q");
    ASSERT_TRUE(LocalDataInt::Create("w", 3, q.get()));
    // Writing the field directly drops P and brings in Q with its child. The index must then know
    // "Q_w" and forget "P_x", even though the local variable p still keeps the old parent alive.
    module.storedData = {q};  // the top level replaced wholesale
    EXPECT_EQ(module.GetLocalData<int32_t>("Q_w", 0), nullptr);
    EXPECT_TRUE(module.GetLocalData<int32_t>("P_x", 0));  // the old tree is gone
    EXPECT_EQ(module.FindStored("Q"), q);
}

TEST(SaveDataTree, EmptyLabelledParentIsParentForTypedLookupButTopLevelOtherwise) {
    LocalSaveData module("Data");
    // An empty label is not the same as no parent for GetLocalData: v goes under this node, and
    // its prefix is the empty label plus the underscore. GetData and GetParentData treat the same
    // argument as no parent and put their nodes at the top level.
    auto empty = LocalDataParent::Create("");
    auto v = module.GetLocalData<float>("v", 1.f, empty.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->prefix, "_");
    EXPECT_TRUE(empty->Contains("v"));
    auto plain = module.GetData("plain", empty.get());
    auto parent = module.GetParentData("P", empty.get());
    EXPECT_EQ(module.FindStored("plain"), plain);
    EXPECT_EQ(module.FindStored("P"), parent);
    EXPECT_FALSE(empty->Contains("plain"));
}

TEST(SaveDataTree, SetValueAndMergeNotifications) {
    auto value = LocalDataInt::Create("n", 1);
    int changes = 0, merges = 0;
    auto s1 = value->OnChangeValue.Subscribe([&] { ++changes; });
    auto s2 = value->OnMergeValue.Subscribe([&] { ++merges; });
    // The second argument decides whether OnChangeValue fires, so this call leaves the counter at
    // 0 and the next one raises it to 1.
    value->SetValue(2, false);
    EXPECT_EQ(changes, 0);
    value->SetValue(3, true);
    EXPECT_EQ(changes, 1);
    value->Merge(9, false);  // Greater without canMerge keeps the value, still notifies
    EXPECT_EQ(value->Content(), 3);
    EXPECT_EQ(merges, 1);
    // With MergeType::Local the incoming value loses even when merging is allowed and it is
    // larger: 4 stays although 8 arrives.
    auto local = LocalDataInt::Record("l", "", "l", 4, MergeType::Local);
    local->Merge(8, true);
    EXPECT_EQ(local->Content(), 4);
}

TEST(SaveDataTree, SecondChildWithSameLabelIsRefused) {
    auto parent = LocalDataParent::Create("P");
    ASSERT_TRUE(LocalDataInt::Create("a", 1, parent.get()));
    // The label alone decides, not the kind: a bool cannot sit beside an int of the same name, and
    // the parent still has one child.
    EXPECT_EQ(LocalDataBool::Create("a", true, parent.get()), nullptr);
    EXPECT_EQ(parent->localDatas().size(), 1u);
}

class SerializerTest : public ::testing::Test {
protected:
    LocalDataSerializer serializer;  // used as a plain object: no scene needed
};

TEST_F(SerializerTest, FlattensTreeIntoTypedListsOnceEach) {
    LocalSaveData module("Data");
    module.GetLocalData<int32_t>("a", 1);
    auto p = module.GetParentData("P");
    module.GetLocalData<std::string>("s", "t", p.get());
    auto q = module.GetParentData("Q", p.get());
    module.GetLocalData<float>("f", 0.5f, q.get());
    // An untyped node has no value to save, so it must turn up in none of the typed lists checked
    // below.
    module.GetData("plain");
    serializer.SerializeData(module);
    // The second run proves that the lists are rebuilt and not appended to; otherwise each would
    // hold two entries.
    serializer.SerializeData(module);
    const auto& s = module.serializedData;
    ASSERT_EQ(s.serializedStoredIntData.size(), 1u);
    ASSERT_EQ(s.serializedStoredStringData.size(), 1u);
    ASSERT_EQ(s.serializedStoredFloatData.size(), 1u);
    EXPECT_TRUE(s.serializedStoredBoolData.empty());
    EXPECT_TRUE(s.serializedStoredLongData.empty());
    EXPECT_EQ(s.serializedStoredIntData[0]->m_fullLabel, "a");
    EXPECT_EQ(s.serializedStoredStringData[0]->m_fullLabel, "P_s");
    EXPECT_EQ(s.serializedStoredFloatData[0]->m_fullLabel, "PQ_f");
    // the lists hold the live nodes themselves
    EXPECT_EQ(s.serializedStoredIntData[0], module.FindStored("a"));
}

TEST_F(SerializerTest, KeepsLoadedValuesThatAreNotBoundYet) {
    LocalSaveData module("Data");
    module.serializedData.serializedStoredIntData.push_back(
        LocalDataInt::Record("coins", "", "coins", 7, MergeType::Local));
    module.serializedData.serializedStoredBoolData.push_back(
        LocalDataBool::Record("seen", "", "seen", true, MergeType::Local));
    // Makes both loaded records available for binding. Only coins is asked for afterwards; seen
    // stays a loaded record with no live node.
    serializer.DeserializeData(module);
    auto coins = module.GetLocalData<int32_t>("coins", 0);
    coins->SetValue(8, false);
    serializer.SerializeData(module);
    const auto& s = module.serializedData;
    ASSERT_EQ(s.serializedStoredIntData.size(), 1u);
    EXPECT_EQ(s.serializedStoredIntData[0], coins);  // the live one wins over the loaded record
    // Nobody has asked for seen in this run, yet saving must carry it over. Dropping unbound
    // records would erase the data of any feature that had not started before the save.
    ASSERT_EQ(s.serializedStoredBoolData.size(), 1u);
    EXPECT_TRUE(s.serializedStoredBoolData[0]->Content());
}

TEST_F(SerializerTest, DeserializeKeepsFirstOfDuplicateFullLabels) {
    LocalSaveDataSerialized s;
    s.serializedStoredIntData.push_back(LocalDataInt::Record("x", "", "x", 1, MergeType::Local));
    s.serializedStoredBoolData.push_back(LocalDataBool::Record("x", "", "x", true, MergeType::Local));
    s.serializedStoredStringData.push_back(LocalDataString::Record("y", "", "", "no label", MergeType::Local));
    serializer.DeserializeData(s);
    // Three records go in and one stays: the bool repeats the key "x" after the int has taken it,
    // and the string has an empty full label to be found by. The int list is therefore read before
    // the bool list.
    ASSERT_EQ(s.storedDataFromDeserialization.size(), 1u);
    EXPECT_EQ(s.FindSerializedData("x")->kind(), LocalDataKind::Int);
}

TEST(SaveDataTree, AdoptLoadedUpdatesBoundValuesInPlace) {
    LocalSaveData module("Data");
    // The caller keeps this pointer across the load, so AdoptLoaded has to write 42 into the same
    // object; swapping in the loaded node would leave the caller with a stale 0.
    auto bound = module.GetLocalData<int32_t>("coins", 0);
    LocalSaveData loaded("Data");
    loaded.serializedData.serializedStoredIntData.push_back(
        LocalDataInt::Record("coins", "", "coins", 42, MergeType::Local));
    module.AdoptLoaded(std::move(loaded));
    EXPECT_EQ(module.FindStored("coins"), bound);
    EXPECT_EQ(bound->Content(), 42);
}

// Every distinct value object the module holds: its live tree, its lists and its lookup.
size_t DistinctValues(const LocalSaveData& module) {
    std::set<const LocalDataBase*> values;
    module.VisitLiveValues([&](const std::shared_ptr<LocalDataBase>& v) { values.insert(v.get()); });
    for (const auto& r : module.serializedData.AllListed()) values.insert(r.get());
    for (const auto& [key, r] : module.serializedData.storedDataFromDeserialization) values.insert(r.get());
    return values.size();
}

// A load leaves one object per value, whether the values are bound before the load
// (taken in place) or after it (the loaded record becomes the live value).
TEST(SaveDataTree, LoadedValuesAreHeldOnce) {
    // Builds a new loaded module for each pass, because AdoptLoaded takes its argument by move and
    // records shared between passes would carry over state.
    auto stored = [] {
        LocalSaveData loaded("Data");
        loaded.serializedData.serializedStoredIntData.push_back(
            LocalDataInt::Record("coins", "", "coins", 42, MergeType::Local));
        loaded.serializedData.serializedStoredStringData.push_back(
            LocalDataString::Record("name", "Profile_", "Profile_name", "Blue", MergeType::Server));
        return loaded;
    };
    LocalDataSerializer serializer;
    for (bool bindFirst : {true, false}) {
        SCOPED_TRACE(bindFirst ? "bound before the load" : "bound after the load");
        LocalSaveData module("Data");
        std::shared_ptr<LocalDataInt> coins;
        std::shared_ptr<LocalDataString> name;
        auto bind = [&] {
            coins = module.GetLocalData<int32_t>("coins", 0);
            // The parent's full label plus the underscore gives "Profile_name", the key of the
            // stored record. A different parent label would miss the record and yield "none".
            name = module.GetLocalData<std::string>("name", "none", module.GetParentData("Profile").get());
        };
        if (bindFirst) bind();
        module.AdoptLoaded(stored());
        // Runs after AdoptLoaded in both passes; in the second pass the values are bound only
        // after this call and still have to find their records.
        serializer.DeserializeData(module);
        if (!bindFirst) bind();
        ASSERT_TRUE(coins && name);
        EXPECT_EQ(coins->Content(), 42);
        EXPECT_EQ(name->Content(), "Blue");
        EXPECT_EQ(name->m_fullLabel, "Profile_name");
        // The record was stored with Server, but the live value reports Greater in both orders:
        // the merge type comes from the code that asks for the value, not from the save.
        EXPECT_EQ(name->mergeType(), MergeType::Greater);
        // The two are coins and name; the Profile parent is not visited as a value. A third object
        // would mean that a loaded copy lives on beside the live one.
        EXPECT_EQ(DistinctValues(module), 2u);
        EXPECT_EQ(module.serializedData.FindSerializedData("coins"), coins);
        // and the next save writes each value once, with its live value
        coins->SetValue(43, false);
        serializer.SerializeData(module);
        ASSERT_EQ(module.serializedData.serializedStoredIntData.size(), 1u);
        EXPECT_EQ(module.serializedData.serializedStoredIntData[0]->Content(), 43);
        EXPECT_EQ(module.serializedData.serializedStoredStringData.size(), 1u);
    }
}

// A lookup key that names a value of the loaded tree under another full label lends
// that value; the tree's node stays where it is.
TEST(SaveDataTree, ALookupRecordStandingInTheTreeOnlyLendsItsValue) {
    LocalSaveData loaded("Data");
    auto gone = LocalDataString::Record("gone", "", "gone", "kept", MergeType::Greater);
    loaded.storedData.push_back(gone);
    loaded.serializedData.storedDataFromDeserialization["renamed"] = gone;
    LocalSaveData module("Data");
    // Brings over the loaded tree as well as the lookup, since module had no nodes of its own and
    // still finds gone by its label at the end.
    module.AdoptLoaded(std::move(loaded));
    auto renamed = module.GetLocalData<std::string>("renamed", "default");
    ASSERT_TRUE(renamed);
    // Binding must make a new node here. Reusing gone would give it the label "renamed" and take
    // it away from its place in the tree.
    EXPECT_NE(renamed, gone);
    EXPECT_EQ(renamed->Content(), "kept");
    EXPECT_EQ(gone->label, "gone");
    EXPECT_EQ(module.FindStored("gone"), gone);
}

// Among many nodes (the indexes grow past their first size) each is found under its
// label and full label, and one relabelled after it was indexed is never returned for
// the label it no longer has.
TEST(SaveDataTree, LookupsNeverReturnANodeUnderALabelItNoLongerHas) {
    LocalSaveData module("Data");
    auto parent = module.GetParentData("P");
    for (int i = 0; i < 100; ++i) {
        module.GetLocalData<int32_t>("top" + std::to_string(i), i);
        module.GetLocalData<int32_t>("child" + std::to_string(i), i, parent.get());
    }
    for (int i : {0, 50, 99}) {
        // Samples the first, a middle and the last entry, so both those indexed early and those
        // added after growth are checked.
        EXPECT_EQ(AsLocalData<int32_t>(module.FindStored("top" + std::to_string(i)))->Content(), i);
        EXPECT_EQ(module.FindLiveValue("P_child" + std::to_string(i)), parent->Find("child" + std::to_string(i)));
    }
    // The label is a plain field, so no index hears of this write. A lookup has to compare the
    // label of the node it hits with the one asked for, or "top7" would still return the moved
    // node.
    module.FindStored("top7")->label = "moved";
    parent->Find("child7")->label = "moved";
    EXPECT_EQ(module.FindStored("top7"), nullptr);
    EXPECT_EQ(parent->Find("child7"), nullptr);
    // The full label depends on the label, so the index over full labels needs the same check.
    EXPECT_EQ(module.FindLiveValue("P_child7"), nullptr);
}

TEST(SaveDataTree, ModuleNames) {
    // Accepted names have 1 to 64 characters and may hold letters, digits, underscore and hyphen.
    // Dots, slashes, spaces, non-ASCII letters and the empty name are refused, which rules out
    // path pieces such as "../x".
    for (const char* good : {"Data", "save_1", "A-b", "x"}) EXPECT_TRUE(IsValidModuleName(good)) << good;
    for (const char* bad : {"", "../x", "a/b", "a.b", "a b", "ñ"}) EXPECT_FALSE(IsValidModuleName(bad)) << bad;
    EXPECT_TRUE(IsValidModuleName(std::string(64, 'a')));
    EXPECT_FALSE(IsValidModuleName(std::string(65, 'a')));
}

}  // namespace
}  // namespace liveops
