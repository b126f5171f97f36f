// Scene-data rules of the openables and puzzle props, run by `nivalor --check-scenes`:
// what each names must exist (a puzzle record for the scene, an item record, a text record
// for its kind), every navigation cut must be switched by a door of its scene, and every
// openable needs a collider (the interaction ray and the antagonist's door ray find it by
// that collider). Also the localisation terms these props show.
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Flow/GameTypes.h"
#include "World/InteractableItemName.h"
#include "World/PuzleItemName.h"
#include "World/PuzleName.h"
#include "engine/i18n/TermCheck.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/SceneJson.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

namespace {

using nlohmann::json;
using engine::scene_json::EachComponent;
using engine::scene_json::EachObject;
using engine::scene_json::Fields;
using engine::scene_json::IsA;
using engine::scene_json::Objects;

const engine::TermRegistration kTerms({"lockedMessageKey", "tryInteractionMessage", "blockedMessage"},
                                      {"message_opened_startroom", "canenter_direction"});

// A written string field of a component, or "" when absent.
std::string Written(const json& component, const char* field) {
    const json* fields = Fields(component);
    if (!fields) return {};
    auto it = fields->find(field);
    return it != fields->end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Where(const std::string& path, const json& object) {
    return path + ": object '" + object.value("id", std::string("?")) + "' (" + object.value("name", std::string()) +
           ")";
}

// A member of the enum other than NONE.
template <class E>
bool Member(const std::string& name) {
    return name != "NONE" && engine::EnumParse<E>(name).has_value();
}

// The fields that name a puzzle, by the class that declares them.
struct NamedField {
    const char* base;
    const char* field;
};
constexpr NamedField kPuzzleFields[] = {
    {"UsePuzleItemAction", "actionName"},       {"UsePuzleAction", "actionName"},
    {"UsePuzleActionWeapon", "actionName"},     {"TriggerPressButtonAction", "triggerPuzleName"},
    {"TriggerPuzleAction", "triggerPuzleName"}, {"TriggerVanPadlock", "triggerPuzleName"},
    {"WindowTableBehaviour", "puzleName"},      {"EventTriggerPuzleBehaviour", "puzle"},
};
constexpr NamedField kItemFields[] = {{"UsePuzleItemAction", "useItemName"}, {"ContainerBehaviour", "containerKey"}};

// What the kept scene's catalogue and puzzle list hold.
struct Records {
    bool haveCatalogue = false, havePuzzles = false;
    std::set<std::string> items, kinds;
    std::map<std::string, std::set<std::string>> puzzleScenes;  // name → scenes with a record
};

Records Gather(const std::vector<engine::CheckedFile>& files) {
    Records r;
    for (const auto& f : files)
        EachObject(Objects(*f.doc), [&](const json& o) {
            EachComponent(o, [&](const json& c) {
                const json* fields = Fields(c);
                if (!fields) return;
                const std::string type = c.value("type", std::string());
                if (type == "InteractableItemsManager") {
                    r.haveCatalogue = true;
                    for (const json& rec : fields->value("puzleItems", json::array()))
                        if (rec.is_object()) r.items.insert(rec.value("name", std::string()));
                    for (const json& rec : fields->value("interactableItems", json::array()))
                        if (rec.is_object()) r.kinds.insert(rec.value("name", std::string()));
                } else if (type == "PuzlesManager") {
                    r.havePuzzles = true;
                    for (const json& rec : fields->value("puzles", json::array()))
                        if (rec.is_object())
                            r.puzzleScenes[rec.value("puzleName", std::string())].insert(
                                rec.value("scene", std::string()));
                }
            });
        });
    return r;
}

// The level a numbered scene file is (scene 3 onward); "" for the others.
std::string LevelOf(const json& doc) {
    const int index = doc.value("index", -1);
    if (index < 3 || index > 10) return {};
    return std::string(engine::EnumName(static_cast<GameScene>(index - 2)));
}

// The openable's kind as the catalogue knows it: forced by some classes, else as written.
std::string KindOf(const json& component) {
    if (IsA(component, "Drawer")) return "DRAWER";
    if (IsA(component, "DoubleDoor") || IsA(component, "DoubleSlideDoor") || IsA(component, "VerticalDoor"))
        return "DOOR";
    const std::string written = Written(component, "interactableItemName");
    return written.empty() && IsA(component, "ContainerBehaviour") ? "DOOR" : written;
}

std::vector<std::string> NamedRecordsExist(const std::vector<engine::CheckedFile>& files) {
    const Records records = Gather(files);
    std::vector<std::string> faults;
    for (const auto& f : files) {
        const std::string level = LevelOf(*f.doc);
        EachObject(Objects(*f.doc), [&](const json& o) {
            EachComponent(o, [&](const json& c) {
                const std::string type = c.value("type", std::string());
                for (const auto& [base, field] : kPuzzleFields) {
                    const std::string name = Written(c, field);
                    // A name that is no member at all is the loader's fault to report.
                    if (!records.havePuzzles || !Member<PuzleName>(name) || !IsA(c, base)) continue;
                    auto it = records.puzzleScenes.find(name);
                    if (it == records.puzzleScenes.end())
                        faults.push_back(Where(f.path, o) + ": " + type + "." + field + ": no puzzle record " + name);
                    else if (!level.empty() && !it->second.count(level))
                        faults.push_back(Where(f.path, o) + ": " + type + "." + field + ": no puzzle record " + name +
                                         " for scene " + level);
                }
                for (const auto& [base, field] : kItemFields) {
                    const std::string name = Written(c, field);
                    if (!records.haveCatalogue || !Member<PuzleItemName>(name) || !IsA(c, base)) continue;
                    if (!records.items.count(name))
                        faults.push_back(Where(f.path, o) + ": " + type + "." + field + ": no item record " + name +
                                         " in the catalogue");
                }
                if (records.haveCatalogue && (IsA(c, "ContainerBehaviour") || IsA(c, "UsePuzleItemAction"))) {
                    const std::string kind = KindOf(c);
                    if (Member<InteractableItemName>(kind) && !records.kinds.count(kind))
                        faults.push_back(Where(f.path, o) + ": " + type + ".interactableItemName: no text record " +
                                         kind + " in the catalogue");
                }
            });
        });
    }
    return faults;
}

// Every cut of a scene is switched by one of its doors: by the name the door's field gives,
// or by the door's own object name (the name a door takes when its field is left empty).
std::vector<std::string> CutsHaveDoors(const std::vector<engine::CheckedFile>& files) {
    std::vector<std::string> faults;
    for (const auto& f : files) {
        std::set<std::string> switched;
        std::vector<std::pair<std::string, const json*>> cuts;
        EachObject(Objects(*f.doc), [&](const json& o) {
            EachComponent(o, [&](const json& c) {
                const std::string type = c.value("type", std::string());
                if (type == "NavMeshCut") {
                    const std::string name = Written(c, "cutName");
                    cuts.emplace_back(name.empty() ? o.value("name", std::string()) : name, &o);
                } else if (IsA(c, "ContainerBehaviour") || IsA(c, "TiendaPescaDoor") ||
                           IsA(c, "DoorChairBehaviour")) {
                    switched.insert(o.value("name", std::string()));
                    for (const char* field : {"navMeshCut", "cut"})
                        if (std::string name = Written(c, field); !name.empty()) switched.insert(name);
                }
            });
        });
        for (const auto& [name, o] : cuts)
            if (!switched.count(name))
                faults.push_back(Where(f.path, *o) + ": NavMeshCut: no door switches the cut '" + name + "'");
    }
    return faults;
}

// An openable with no collider of its own and none set: nothing can tap it or bump into it.
std::string OpenableHasCollider(const json& object) {
    std::string openable;
    bool collider = false;
    EachComponent(object, [&](const json& c) {
        if (IsA(c, "Collider")) collider = true;
        if (IsA(c, "ContainerBehaviour")) {
            openable = c.value("type", std::string());
            if (const json* fields = Fields(c); fields && fields->contains("mCollider")) collider = true;
        }
    });
    if (openable.empty() || collider) return {};
    return openable + ": no collider on the object and no mCollider set";
}

[[maybe_unused]] const bool namedRecordsCheck = engine::AddFilesCheck(NamedRecordsExist);
[[maybe_unused]] const bool cutsCheck = engine::AddFilesCheck(CutsHaveDoors);
[[maybe_unused]] const bool colliderCheck = engine::AddObjectCheck(OpenableHasCollider);

}  // namespace

}  // namespace game
