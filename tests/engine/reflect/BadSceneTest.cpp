/*
 * Feeds faulty scene, prefab and project files to the loader and the checker and tests the error
 * lines they give. Each test writes its files into a scratch folder, runs LoadSceneFile,
 * CheckScenes or both, and reads the fixture's shared error list, which has to be cleared between
 * runs. A failed load must also leave the world and the scene as they were. The last test covers
 * rules that span several files, using a rule this code registers before the tests start.
 */
#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>

#include "ReflectFixture.h"

namespace reflect_test {
namespace {

// One row of the table: the JSON to write and the text its error line must contain.
struct BadCase {
    const char* title;
    // Pasted unparsed into the scene text, so it has to be a complete JSON array, brackets
    // included.
    const char* objects;  // the scene's "objects" array
    // Each part is searched for on its own, so their order is free. Paths count list items from 0:
    // with modes [{}, {"rules": ["a", 3]}] the faulty 3 is the second rule of the second mode,
    // hence ProbeMenu.modes[1].rules[1].
    std::vector<std::string> expected;  // parts of the one error line
    // Null means that no prefab file is written.
    const char* prefab = nullptr;       // written as prefabs/p.json
};

// Each case is otherwise valid scene text with one fault.
const BadCase kCases[] = {
    {"unknown component type", R"([{"id": "m", "name": "Menu", "components": [{"type": "NoSuchThing"}]}])",
     {"object 'm' (Menu)", "NoSuchThing", "unknown component type"}},
    {"abstract component type", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeBase"}]}])",
     {"object 'm' (Menu)", "ProbeBase", "abstract"}},
    {"unknown field", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"fadeTme": 1}}]}])",
     {"object 'm' (Menu)", "ProbeMenu.fadeTme", "unknown field"}},
    {"wrong value type", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"fadeTime": "slow"}}]}])",
     {"object 'm' (Menu)", "ProbeMenu.fadeTime", "expected a number, got a string"}},
    {"float for an int", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"count": 1.5}}]}])",
     {"ProbeMenu.count", "expected an integer"}},
    {"enum member unknown", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"mood": "ANGRY"}}]}])",
     {"ProbeMenu.mood", "'ANGRY' is not a member of", "CALM, TENSE, PANIC"}},
    {"deep in a list of records",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"modes": [{}, {"rules": ["a", 3]}]}}]}])",
     {"object 'm' (Menu)", "ProbeMenu.modes[1].rules[1]", "expected a string"}},
    {"unknown record field",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"modes": [{"mod": "CALM"}]}}]}])",
     {"ProbeMenu.modes[0].mod", "unknown field"}},
    {"vector of the wrong size", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"offset": [1, 2]}}]}])",
     {"ProbeMenu.offset", "[x,y,z]"}},
    {"missing object", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"window": {"ref": "wndow"}}}]}])",
     {"object 'm' (Menu)", "ProbeMenu.window", "no object with id 'wndow'"}},
    {"missing component",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"versionText": {"ref": "v"}}}]},
         {"id": "v", "name": "V"}])",
     {"object 'm' (Menu)", "ProbeMenu.versionText", "object 'v' has no ProbeLabel component"}},
    {"component of the wrong type",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"versionText": {"ref": "v", "component": "ProbeLink"}}}]},
         {"id": "v", "name": "V", "components": [{"type": "ProbeLink"}]}])",
     {"ProbeMenu.versionText", "ProbeLink", "is not a ProbeLabel"}},
    {"a missing object in a list of references",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeLink", "fields": {"list": [{"ref": "m"}, {"ref": "gone"}]}}]}])",
     {"ProbeLink.list[1]", "no object with id 'gone'"}},
    {"component on an object reference",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeLink", "fields": {"object": {"ref": "m", "component": "ProbeLink"}}}]}])",
     {"ProbeLink.object", "takes no \"component\""}},
    {"asset path leaving the assets folder",
     R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "fields": {"film": {"asset": "../../etc/passwd"}}}]}])",
     {"ProbeMenu.film", "without '..'"}},
    {"duplicate id", R"([{"id": "m", "name": "Menu"}, {"id": "m", "name": "Other"}])", {"object 'm' (Other)", "id", "used twice"}},
    {"object without id", R"([{"name": "Nameless"}])", {"Nameless", "\"id\""}},
    {"misspelt object key", R"([{"id": "m", "name": "Menu", "activ": false}])", {"object 'm' (Menu)", "activ", "unknown object key"}},
    {"misspelt component key", R"([{"id": "m", "name": "Menu", "components": [{"type": "ProbeMenu", "feilds": {}}]}])",
     {"object 'm' (Menu)", "ProbeMenu.feilds"}},
    {"wrong type for active", R"([{"id": "m", "name": "Menu", "active": "yes"}])", {"object 'm' (Menu)", "active", "expected a boolean"}},
    {"bad value inside a prefab", R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/p.json"}])",
     {"p.json", "object 'inst' (Inst)", "ProbeLabel.text", "expected a string"},
     R"({"format": 1, "root": {"id": "root", "name": "Root", "components": [{"type": "ProbeLabel", "fields": {"text": 5}}]}})"},
    {"override of a missing prefab object",
     R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/p.json", "overrides": {"nope/ProbeLabel": {"text": "x"}}}])",
     {"00-bad.json", "object 'inst' (Inst)", "overrides.nope/ProbeLabel", "no object 'nope'"},
     R"({"format": 1, "root": {"id": "root", "name": "Root", "components": [{"type": "ProbeLabel"}]}})"},
    {"override of a missing component",
     R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/p.json", "overrides": {"root/ProbeLink": {"value": 1}}}])",
     {"overrides.root/ProbeLink", "has no ProbeLink"},
     R"({"format": 1, "root": {"id": "root", "name": "Root", "components": [{"type": "ProbeLabel"}]}})"},
    {"bad value in an override",
     R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/p.json", "overrides": {"root/ProbeLabel": {"text": true}}}])",
     {"00-bad.json", "object 'inst' (Inst)", "ProbeLabel.text", "expected a string"},
     R"({"format": 1, "root": {"id": "root", "name": "Root", "components": [{"type": "ProbeLabel"}]}})"},
    {"prefab file missing", R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/none.json"}])",
     {"object 'inst' (Inst)", "prefab", "none.json", "cannot be read"}},
    {"prefab path leaving the assets folder", R"([{"id": "inst", "name": "Inst", "prefab": "../p.json"}])",
     {"object 'inst' (Inst)", "prefab", "without '..'"}},
    {"prefab containing itself", R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/p.json"}])",
     {"p.json", "instance of itself"},
     R"({"format": 1, "root": {"id": "root", "name": "Root", "children": [{"id": "again", "prefab": "prefabs/p.json"}]}})"},
    {"components on a prefab instance", R"([{"id": "inst", "name": "Inst", "prefab": "prefabs/p.json", "components": []}])",
     {"object 'inst' (Inst)", "components", "prefab instance"},
     R"({"format": 1, "root": {"id": "root", "name": "Root"}})"},
};

// Takes its world, scratch folder and error list from ReflectTest and its table row from the
// parameter interface.
class BadScene : public ReflectTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScene, FailsWithOneLineNamingFileObjectAndFieldAndLeavesNothing) {
    const BadCase& c = GetParam();
    auto dir = Scratch();
    // The number in the file name agrees with the index 0 written below. The checker compares the
    // two, and a mismatch would add a second fault to every case.
    auto file = dir / "scenes" / "00-bad.json";
    Write(file, std::string(R"({"format": 1, "index": 0, "name": "Bad", "objects": )") + c.objects + "}");
    if (c.prefab) Write(dir / "prefabs" / "p.json", c.prefab);

    // Taken before the load, so that any object left over from a half-built scene shows up as a
    // difference.
    const size_t before = world.objectCount();
    engine::Scene scene(0, "Bad");
    EXPECT_FALSE(engine::LoadSceneFile(file, world, scene));
    // Stops the test here on any other count, since the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.title;
    const std::string& line = errors[0];
    // Looks for the folder rather than the scene file, because a fault inside a prefab is reported
    // with the path of p.json, which lies in the same folder.
    EXPECT_NE(line.find(dir.string()), std::string::npos) << "file missing in: " << line;
    for (const std::string& part : c.expected) EXPECT_NE(line.find(part), std::string::npos) << part << " not in: " << line;
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_TRUE(scene.GetRootGameObjects().empty());

    // The checker finds the same fault without building anything (a faulty prefab file
    // counts once more on its own).
    errors.clear();
    // The return value is the number of faults found. Only the count is tested here, as the
    // wording was checked on the load above.
    const int found = engine::CheckScenes(dir);
    EXPECT_GE(found, 1);
    EXPECT_LE(found, 2);
    EXPECT_EQ(world.objectCount(), before);
}

// Turns the title into a valid test name, so "float for an int" becomes float_for_an_int. Titles
// have to stay distinct after this replacement.
INSTANTIATE_TEST_SUITE_P(Cases, BadScene, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.title;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Gives the tests that are not driven by the table a suite of their own on the same fixture.
class BadFile : public ReflectTest {};

// These faults concern the file as a whole, so the expected text names the file and no object.
TEST_F(BadFile, FileLevelFaultsNameTheFile) {
    struct Case {
        const char* text;
        // Offsets count bytes from 0. In the first text the second of the two commas is byte 65;
        // in the second the 1 of 1e999 is byte 93. An edit to the text in front of them shifts
        // these numbers.
        const char* expected;
    } cases[] = {
        {R"({"format": 1, "index": 0, "name": "Bad", "objects": [ {"id": "m",, } ]})",
         "invalid JSON (syntax error at byte offset 65)"},
        {R"({"format": 1, "index": 0, "name": "Bad", "objects": [ {"id": "m", "transform": {"position": [1e999, 0, 0]}} ]})",
         "invalid JSON (a value out of range at byte offset 93)"},
        {R"({"format": 2, "index": 0, "name": "Bad", "objects": []})", "format 2 is not supported"},
        {R"({"index": 0, "name": "Bad", "objects": []})", "missing format"},
        {R"({"format": 1, "index": 0, "name": "Bad", "objects": {}})", "\"objects\" must be an array"},
        {R"({"format": 1, "index": 0, "name": "Bad", "objects": [], "extra": 1})", "unknown scene key"},
    };
    auto dir = Scratch();
    auto file = dir / "scenes" / "00-bad.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The list is shared by all rounds, and the check below wants exactly one line from this
        // one.
        errors.clear();
        // Every round overwrites the same file.
        Write(file, c.text);
        // A fresh scene per round keeps one case from affecting the next.
        engine::Scene scene(0, "Bad");
        EXPECT_FALSE(engine::LoadSceneFile(file, world, scene));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("00-bad.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST_F(BadFile, DeepNestingAndOutOfRangeNumbersInEveryFileAreClearErrors) {
    auto dir = Scratch();
    // Objects 8,000 deep: refused with one line, no stack overflow.
    std::string deep = R"({"format": 1, "index": 0, "name": "Deep", "objects": [)";
    // Opens object o0, then o1 inside its children, and so on down to o7999.
    for (int i = 0; i < 8000; ++i) deep += R"({"id": "o)" + std::to_string(i) + R"(", "children": [)";
    // Each pair of brackets closes one children list and the object that holds it; the line after
    // the loop closes the objects list and the scene.
    for (int i = 0; i < 8000; ++i) deep += "]}";
    deep += "]}";
    Write(dir / "scenes" / "00-deep.json", deep);
    engine::Scene scene(0, "Deep");
    EXPECT_FALSE(engine::LoadSceneFile(dir / "scenes" / "00-deep.json", world, scene));
    ASSERT_EQ(errors.size(), 1u);
    // Counting from o0, o127 is the 128th object down. The closing quote in the pattern keeps
    // o1270 and the like from matching.
    EXPECT_NE(errors[0].find("00-deep.json: object 'o127'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nested deeper than 128 levels"), std::string::npos) << errors[0];

    // A prefab and the project context with a number out of range: the checker reports
    // each with its file and place, and goes on.
    std::filesystem::remove(dir / "scenes" / "00-deep.json");
    // The 1 of 1e999 is byte 64 of this text, counted from 0.
    Write(dir / "prefabs" / "big.json", R"({"format": 1, "root": {"id": "r", "transform": {"position": [0, 1e999, 0]}}})");
    Write(dir / "scenes" / "00-uses.json",
          R"({"format": 1, "index": 0, "name": "Uses", "objects": [{"id": "i", "prefab": "prefabs/big.json"}]})");
    // A negative number is placed by its sign: the minus is byte 78.
    Write(dir / "project.json", R"({"format": 1, "index": 0, "name": "Context", "objects": [{"id": "c", "layer": -1e999}]})");
    errors.clear();
    EXPECT_EQ(engine::CheckScenes(dir), 3);  // the prefab, the scene using it, the project context
    // Joins all lines, so the two searches below do not depend on the order in which the files are
    // checked.
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("big.json: invalid JSON (a value out of range at byte offset 64)"), std::string::npos) << all;
    EXPECT_NE(all.find("project.json: invalid JSON (a value out of range at byte offset 78)"), std::string::npos) << all;
}

// Adds faulty files one after another and follows the total. Nothing is removed between the runs,
// so each count includes the faults of the run before.
TEST_F(BadFile, CheckerFlagsNamesAndIndicesOfSceneFiles) {
    auto dir = Scratch();
    // This text is valid by itself; whether it passes depends on the file name it is written
    // under, as it claims index 1.
    const char* ok = R"({"format": 1, "index": 1, "name": "One", "objects": []})";
    Write(dir / "scenes" / "01-one.json", ok);
    EXPECT_EQ(engine::CheckScenes(dir), 0);
    Write(dir / "scenes" / "01-again.json", ok);                 // index taken
    Write(dir / "scenes" / "two.json", ok);                      // not NN-name.json
    Write(dir / "scenes" / "03-three.json", ok);                 // says index 1
    // One fault for each of the three new files. The last two repeat index 1 as well, yet each
    // adds only one to the total.
    EXPECT_EQ(engine::CheckScenes(dir), 3);
    // The project context is checked like a scene.
    Write(dir / "project.json", R"({"format": 1, "index": 0, "name": "Context", "objects": [
        {"id": "context", "components": [{"type": "NoSuchInstaller"}]}]})");
    errors.clear();
    // The three faults from before and one for the project context.
    EXPECT_EQ(engine::CheckScenes(dir), 4);
    // Reads the last line, so this relies on the project context being reported after the scenes.
    // The object has no name, and its id stands in the brackets instead.
    EXPECT_NE(errors.back().find("project.json: object 'context' (context): NoSuchInstaller"), std::string::npos)
        << errors.back();
}


// A rule across files: an object tagged "Wants" needs an object, in any file, whose id is
// its name. It looks only at scenes named "Across", so the other fixtures never meet it.
std::vector<std::string> WantedObjectsExist(const std::vector<engine::CheckedFile>& files) {
    std::set<std::string> ids;
    // Points into the parsed documents instead of copying them, which holds because they are only
    // read during this call.
    std::vector<std::pair<std::string, const nlohmann::json*>> wanting;
    for (const auto& f : files) {
        // value() returns its second argument when the key is absent, so a file without a name is
        // passed over as well.
        if (f.doc->value("name", "") != "Across") continue;
        // Looks at the top-level objects only; children are not searched.
        for (const auto& o : (*f.doc)["objects"]) {
            ids.insert(o.value("id", ""));
            if (o.value("tag", "") == "Wants") wanting.emplace_back(f.path, &o);
        }
    }
    std::vector<std::string> faults;
    for (const auto& [path, o] : wanting)
        if (!ids.count(o->value("name", "")))
            faults.push_back(path + ": object '" + o->value("id", "") + "': no object '" + o->value("name", "") + "'");
    return faults;
}
// Its initializer registers the rule while the program's globals are set up, before a test can
// call CheckScenes. The value itself is not read, hence maybe_unused. From then on the rule is in
// place for the whole test program, not just for the test below.
[[maybe_unused]] const bool acrossCheck = engine::AddFilesCheck(WantedObjectsExist);

// Object w in 01-a.json is named y and so wants the id y from the developer scene; p in the
// project context is named w and wants the id w from 01-a.json.
TEST_F(BadFile, RulesAcrossFilesSeeEveryCleanFileAndNameTheFault) {
    auto dir = Scratch();
    // A numbered scene may want an object of a developer scene; the project context counts too.
    Write(dir / "scenes" / "01-a.json",
          R"({"format": 1, "index": 1, "name": "Across", "objects": [{"id": "w", "name": "y", "tag": "Wants"}]})");
    Write(dir / "scenes" / "dev" / "b.json", R"({"format": 1, "index": 0, "name": "Across", "objects": [{"id": "y"}]})");
    Write(dir / "project.json",
          R"({"format": 1, "index": 0, "name": "Across", "objects": [{"id": "p", "name": "w", "tag": "Wants"}]})");
    // Zero faults also shows that a developer scene needs no number in its file name, and that its
    // index 0 does not clash with the project context's.
    EXPECT_EQ(engine::CheckScenes(dir), 0);
    // The wanted object gone: one fault naming the file and the object that wants it.
    Write(dir / "scenes" / "dev" / "b.json", R"({"format": 1, "index": 0, "name": "Across", "objects": [{"id": "q"}]})");
    errors.clear();
    // Only the want of w is broken by the change to q; p still finds its w.
    ASSERT_EQ(engine::CheckScenes(dir), 1);
    EXPECT_NE(errors[0].find("01-a.json: object 'w': no object 'y'"), std::string::npos) << errors[0];
    // A file that fails its own checks is not handed to the rules (its fault is reported once).
    Write(dir / "scenes" / "dev" / "b.json", R"({"format": 1, "index": 0, "name": "Across", "objects": [{"id": "y", "layer": "x"}]})");
    errors.clear();
    // One fault is the layer given as text. The other is w missing its y again, since the file
    // that holds y was kept from the rule.
    EXPECT_EQ(engine::CheckScenes(dir), 2);
}
}  // namespace
}  // namespace reflect_test
