// The scene checks of the openables and puzzle props over a scratch assets folder: a kept
// scene with a small catalogue and puzzle list, and a level whose one object holds the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// What this scene leaves out matters as much as what it holds: there is no item record for
// LLAVE_ARBOL or PALA, no text record for DRAWER, and LEER_MAPA belongs to CASETA alone. Adding
// one of them would turn a faulty case below into a sound one.
constexpr const char* kKept = R"({"format": 1, "index": 1, "name": "Configuration", "objects": [
  {"id": "items", "name": "Items", "components": [{"type": "InteractableItemsManager", "fields": {
     "puzleItems": [{"name": "LLAVE_CASA", "puzleItemTemplate": {"ref": "key"}},
                    {"name": "MAP", "puzleItemTemplate": {"ref": "map"}}],
     "interactableItems": [{"name": "DOOR"}, {"name": "MAPA"}]}}],
   "children": [{"id": "key", "name": "Key", "active": false}, {"id": "map", "name": "Map", "active": false}]},
  {"id": "puzles", "name": "Puzles", "components": [{"type": "PuzlesManager", "fields": {
     "puzles": [{"scene": "BARRIO", "puzleName": "COLOCAR_MAPA"}, {"scene": "CASETA", "puzleName": "LEER_MAPA"}]}}]}]})";

// One level and the answer expected for it. The object's default of "x" lets a case leave it out
// as long as its faulty object has that id.
struct Case {
    const char* title;
    const char* objects;       // scene 3's objects
    const char* fault;         // a part of the one fault line; null: the scene is clean
    const char* object = "x";  // the object the line names
};

// The first two cases are sound and guard against false alarms. The others are complete except for
// one thing, which is why the doors there carry a BoxCollider unless the collider is the point: a
// second gap would give a second line and fail the count.
const Case kCases[] = {
    {"a locked door, its cut and a map holder, all known",
     R"([{"id": "x", "name": "HouseDoor", "components": [{"type": "BoxCollider"},
          {"type": "Door", "fields": {"containerKey": "LLAVE_CASA", "navMeshCut": "HouseCut"}}]},
         {"id": "cut", "name": "HouseCut", "components": [{"type": "NavMeshCut"}]},
         {"id": "m", "name": "Holder", "components": [{"type": "BoxCollider"},
          {"type": "UsePuzleItemAction", "fields": {"interactableItemName": "MAPA", "useItemName": "MAP",
           "actionName": "COLOCAR_MAPA"}}]}])",
     nullptr},
    {"a cut taken from the door's own name",
     R"([{"id": "x", "name": "Shed", "components": [{"type": "BoxCollider"}, {"type": "RoomDoor"}],
          "children": [{"id": "c", "name": "Other", "components": [{"type": "NavMeshCut", "fields": {"cutName": "Shed"}}]}]}])",
     nullptr},
    {"a puzzle with no record at all",
     R"([{"id": "x", "name": "Slot", "components": [{"type": "UsePuzleAction", "fields": {"actionName": "CAMBIAR_VIAS",
          "interactableItemName": "MAPA"}}]}])",
     "UsePuzleAction.actionName: no puzzle record CAMBIAR_VIAS"},
    {"a puzzle recorded for another scene only",
     R"([{"id": "x", "name": "Trigger", "components": [{"type": "TriggerPuzleAction", "fields": {"triggerPuzleName": "LEER_MAPA"}}]}])",
     "no puzzle record LEER_MAPA for scene BARRIO"},
    {"a subclass naming a puzzle through its base's field",
     R"([{"id": "x", "name": "Box", "components": [{"type": "BoxCollider"},
          {"type": "PushItemBehaviour", "fields": {"interactableItemName": "MAPA", "actionName": "ABRIR_JAULA"}}]}])",
     "PushItemBehaviour.actionName: no puzzle record ABRIR_JAULA"},
    {"a key item with no record",
     R"([{"id": "x", "name": "Gate", "components": [{"type": "BoxCollider"}, {"type": "Door", "fields": {"containerKey": "LLAVE_ARBOL"}}]}])",
     "Door.containerKey: no item record LLAVE_ARBOL"},
    {"a used item with no record",
     R"([{"id": "x", "name": "Slot", "components": [{"type": "UsePuzleItemAction", "fields": {"interactableItemName": "MAPA",
          "useItemName": "PALA"}}]}])",
     "UsePuzleItemAction.useItemName: no item record PALA"},
    {"a drawer, whose kind has no text record",
     R"([{"id": "x", "name": "Drawer", "components": [{"type": "BoxCollider"}, {"type": "Drawer"}]}])",
     "Drawer.interactableItemName: no text record DRAWER"},
    {"a door kind that is no component type",
     R"([{"id": "x", "name": "Gate", "components": [{"type": "BoxCollider"}, {"type": "SwingDoor"}]}])",
     "SwingDoor"},
    {"a door kind that is no kind",
     R"([{"id": "x", "name": "Gate", "components": [{"type": "BoxCollider"}, {"type": "Door", "fields": {"interactableItemName": "GATE"}}]}])",
     "'GATE' is not a member"},
    {"a cut no door switches",
     R"([{"id": "d", "name": "Door1", "components": [{"type": "BoxCollider"}, {"type": "Door", "fields": {"navMeshCut": "Cut1"}}]},
         {"id": "x", "name": "Cut2", "components": [{"type": "NavMeshCut"}]}])",
     "NavMeshCut: no door switches the cut 'Cut2'"},
    {"a door with no collider",
     R"([{"id": "x", "name": "Gate", "components": [{"type": "OneDirectionDoor"}]}])",
     "OneDirectionDoor: no collider"},
};

// The test framework builds a new fixture for each case, so the error list, the sink and the
// folder are not shared between cases.
class OpenablesSceneChecks : public ::testing::TestWithParam<Case> {
protected:
    std::vector<std::string> errors;
    // Members are set up in the order they are declared, so the list exists before the sink that
    // fills it. The text arrives as a view and is copied, since it need not outlive the call.
    int sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    fs::path dir = testsupport::FreshDataDir();
    // Runs even when an assertion ends the test early. The sink holds a pointer to this fixture,
    // so it has to be removed before the fixture is gone.
    ~OpenablesSceneChecks() override {
        engine::Log::RemoveSink(sink);
        fs::remove_all(dir);
    }
    // Creates the folder first, because a file stream does not. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before the check reads it.
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

TEST_P(OpenablesSceneChecks, NameTheFileAndTheObject) {
    const Case& c = GetParam();
    Write(dir / "scenes" / "01-Configuration.json", kKept);
    // The case supplies the whole array, brackets included. Index 3 makes this scene BARRIO, which
    // is why a puzzle recorded only for CASETA counts as missing here.
    Write(dir / "scenes" / "03-Barrio.json",
          std::string(R"({"format": 1, "index": 3, "name": "Barrio", "objects": )") + c.objects + "}");
    const int faults = engine::CheckScenes(dir);
    // A null fault means a sound level. Returning here also keeps the null pointer away from the
    // text search at the end.
    if (!c.fault) {
        EXPECT_EQ(faults, 0) << testing::PrintToString(errors);
        return;
    }
    // Exactly one fault and one line: a check that reported the same problem twice would fail.
    // Both are assertions that stop the test, since the lines below read the first error.
    ASSERT_EQ(faults, 1) << testing::PrintToString(errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("03-Barrio.json"), std::string::npos) << errors[0];
    // The quotes are part of the search, so an id that merely contains "x" does not match.
    EXPECT_NE(errors[0].find("object '" + std::string(c.object) + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
}

// Names the cases by their position, such as Case0, because test names may not contain the spaces
// and commas of the titles. Reordering the list therefore renames the tests.
INSTANTIATE_TEST_SUITE_P(Cases, OpenablesSceneChecks, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
