/*
 * Turns scene and prefab JSON into live objects in two stages. PlanReader first flattens the files
 * into a Plan, a list with parents ahead of children and prefab instances expanded; CheckPlan then
 * tries the field values against the type descriptions, and BuildPlan constructs, fills, injects
 * and wakes the objects inside one build batch. CheckScenes stops short of building and counts
 * faults, while DumpObject and DumpScene go the other way, from live objects to JSON. A plan
 * points into the parsed documents, so those must outlive it.
 */
#include "engine/reflect/SceneLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/detail/Codec.h"
#include "engine/reflect/detail/WorldState.h"

namespace engine {

using namespace reflect_detail;
namespace fs = std::filesystem;

namespace {

// The one format number CheckFormat accepts, and the one DumpScene writes, so a change here has to
// keep reading and dumping in step.
constexpr int kFormat = 1;
// Limits how many prefab files may be open inside each other: with 16 on the stack, loading a
// seventeenth is refused.
constexpr int kMaxPrefabDepth = 16;

// One "fields" or override object. `fields` points into a parsed document and owns nothing, so the
// document has to stay alive and unchanged until the last ReadFields call.
struct FieldSource {
    const json* fields = nullptr;
    std::string file;   // the file that holds these values (for errors)
    std::string scope;  // id prefix their references resolve under
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    // The sources are applied in this order onto one component, so a field set in a later source
    // replaces the earlier value and fields it leaves out keep theirs.
    std::vector<FieldSource> sources;  // the component's own fields, then overrides in order
    Component* built = nullptr;
};

struct ObjectPlan {
    // Prefixed with the ids of the enclosing instances: object "bulb" in the prefab placed as
    // "lamp" has the id "lamp/bulb".
    std::string id;  // scoped
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    // Index into Plan::objects, or -1 for a root. It is smaller than the object's own index,
    // because ReadObject appends a parent before it reads the children; BuildPlan relies on that.
    int parent = -1;
    std::string file;
    std::vector<ComponentPlan> components;
    // Null until the first phase of BuildPlan. References resolved during a check therefore come
    // out as null objects.
    GameObject* built = nullptr;
};

// `docs` owns the parsed files, while `prefabDocs` and the field sources point into them; holding
// each document by pointer keeps its address fixed as the vector grows. `byId` can have two ids
// for one object, since the root of a prefab instance is found under its own id and under the
// instance's.
struct Plan {
    std::vector<std::unique_ptr<json>> docs;
    std::map<std::string, const json*> prefabDocs;
    std::vector<ObjectPlan> objects;
    std::unordered_map<std::string, int> byId;
};

std::string ObjectText(const ObjectPlan& o) { return "object '" + o.id + "' (" + o.name + ")"; }

// The one error line of a failed load or check.
std::string ErrorLine(const std::string& file, const ObjectPlan* obj, const std::string& where, const std::string& what) {
    // Parts that do not apply are left out. With all of them the line reads like "a.json: object
    // 'lamp' (Lamp): Light.range: message".
    std::string s = file + ": ";
    if (obj) s += ObjectText(*obj) + ": ";
    if (!where.empty()) s += where + ": ";
    return s + what;
}

// `out` is assigned only after the whole text has parsed; on failure it is left alone and `error`
// holds a complete line that starts with the file.
bool ReadJsonFile(const fs::path& file, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Syntax errors and numbers out of range (1e999) both end here, with the place.
    JsonParse parsed = ParseJson(buffer.str(), file.string());
    if (!parsed) {
        error = parsed.error;
        return false;
    }
    out = std::move(*parsed.value);
    return true;
}

// Assumes the file lies one folder below the assets root: "assets/scenes/01-a.json" gives
// "assets". "scenes/01-a.json" has no folder above "scenes" and gives ".". For a file nested
// deeper the caller has to pass the root in the options.
fs::path DefaultAssetsRoot(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.has_parent_path() ? dir.parent_path() : fs::path(".");
}

// Reads scene and prefab files into a Plan, expanding prefab instances. Stops at the
// first fault, kept in `error`.
class PlanReader {
public:
    // The tag and layer table is picked up here, once, so it must be loaded or put in use before
    // the reader is constructed.
    PlanReader(Plan& plan, fs::path assetsRoot)
        : plan_(plan), root_(std::move(assetsRoot)), table_(TagsAndLayers::Active()) {}
    // The latest fault, as a full line. ReadInstance rewrites it to add the instance that needed
    // the prefab, which the entry in `errors` does not get.
    std::string error;
    // Checks only: read on past a faulty object or component, so that every fault of a
    // file is in `errors` (the plan is then incomplete and must not be built).
    bool keepGoing = false;
    std::vector<std::string> errors;

    // `parent` is -1 for top-level objects, and `scope` is the id prefix of the enclosing
    // instances, empty for a scene's own objects. Without keepGoing the first faulty entry ends
    // the read; with it the rest are still read, but the result stays false.
    bool ReadObjects(const json& list, int parent, const std::string& scope, const std::string& file) {
        if (!list.is_array()) return Fail(file, nullptr, "", "\"objects\" must be an array");
        bool ok = true;
        for (const json& o : list)
            if (!ReadObject(o, parent, scope, file)) {
                ok = false;
                if (!keepGoing) return false;
            }
        return ok;
    }

    // Objects nest at most this deep, prefab instances counted in: every level is one
    // call here (and in the walks over the built scene).
    static constexpr int kMaxObjectDepth = 128;

    // Appends the object, then its components, then its children depth first, so the finished list
    // has parents before children and siblings in file order. A prefab instance goes to
    // ReadInstance, which comes back here for the prefab's root.
    bool ReadObject(const json& o, int parent, const std::string& scope, const std::string& file) {
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(depth_);
        // The guard object lowers the count on each return path. A top-level object is level 1, so
        // level 129 is refused. An instance takes two levels, one for its entry and one for the
        // prefab's root. The object's own id is not read yet, hence the error names the parent.
        if (depth_ > kMaxObjectDepth)
            return Fail(file, parent >= 0 ? &plan_.objects[static_cast<size_t>(parent)] : nullptr, "children",
                        "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!o.is_object()) return Fail(file, nullptr, "", "an object entry must be a JSON object, got " + DescribeJson(o));
        ObjectPlan tmp;
        auto idIt = o.find("id");
        if (idIt == o.end() || !idIt->is_string() || idIt->get_ref<const std::string&>().empty()) {
            std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?";
            return Fail(file, nullptr, "", "an object (" + name + ") without a string \"id\"");
        }
        const std::string localId = idIt->get<std::string>();
        tmp.id = scope + localId;
        // The id doubles as the name until a "name" key replaces it. It is the unprefixed id, so
        // "lamp/bulb" is still named "bulb".
        tmp.name = localId;
        tmp.file = file;
        if (auto n = o.find("name"); n != o.end()) {
            if (!n->is_string()) return Fail(file, &tmp, "name", "expected a string, got " + DescribeJson(*n));
            tmp.name = n->get<std::string>();
        }
        // Decided before the key check, because an instance accepts other keys: "overrides" is
        // allowed there, "components" and "children" are not.
        if (o.contains("prefab")) return ReadInstance(o, parent, scope, file, tmp, localId);

        static const char* keys[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
        if (!CheckKeys(o, keys, file, tmp)) return false;
        if (!ReadObjectProps(o, file, tmp)) return false;
        tmp.parent = parent;
        // From here on the object is addressed by index. Reading children appends to the same
        // vector, which may move its elements and leave a held reference dangling.
        const int index = static_cast<int>(plan_.objects.size());
        // The id is claimed before the object is appended, so a duplicate adds nothing to the list
        // and the first owner keeps the id.
        if (!AddId(tmp.id, index, file, tmp)) return false;
        plan_.objects.push_back(std::move(tmp));

        bool ok = true;
        if (auto c = o.find("components"); c != o.end()) {
            if (!c->is_array()) return Fail(file, &plan_.objects[index], "components", "expected an array");
            for (const json& entry : *c)
                if (!ReadComponent(entry, index, scope, file)) {
                    ok = false;
                    if (!keepGoing) return false;
                }
        }
        if (auto ch = o.find("children"); ch != o.end()) {
            if (!ch->is_array()) return Fail(file, &plan_.objects[index], "children", "expected an array");
            for (const json& child : *ch)
                if (!ReadObject(child, index, scope, file)) {
                    ok = false;
                    if (!keepGoing) return false;
                }
        }
        return ok;
    }

    // A prefab file's root as a tree of its own (for checks and InstantiatePrefab).
    bool ReadPrefabFile(const fs::path& path, int parent, const std::string& scope) {
        // The path goes on the stack only while the root is read, and LoadPrefabDoc looks there to
        // catch a prefab that reaches itself again, directly or through others.
        const json* doc = nullptr;
        if (!LoadPrefabDoc(path, doc)) return false;
        stack_.push_back(path.lexically_normal().string());
        bool ok = ReadObject((*doc)["root"], parent, scope, path.string());
        stack_.pop_back();
        return ok;
    }

    // Checks the top-level keys first and reads the objects last. Both output pointers may be null
    // when the caller has no use for the value; they are filled before the objects are read, so
    // they can be set even when the result is false.
    bool ReadSceneDoc(const json& doc, const std::string& file, int* indexOut, std::string* nameOut) {
        if (!doc.is_object()) return Fail(file, nullptr, "", "a scene file must be a JSON object");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "format" && it.key() != "index" && it.key() != "name" && it.key() != "objects")
                return Fail(file, nullptr, it.key(), "unknown scene key");
        if (!CheckFormat(doc, file)) return false;
        auto idx = doc.find("index");
        // The upper bound of 9999 matches the four digits SceneFileIndex accepts in a file name.
        if (idx == doc.end() || !idx->is_number_integer() || idx->get<int64_t>() < 0 || idx->get<int64_t>() > 9999)
            return Fail(file, nullptr, "index", "expected the scene's build index (an integer from 0)");
        auto nm = doc.find("name");
        if (nm == doc.end() || !nm->is_string() || nm->get_ref<const std::string&>().empty())
            return Fail(file, nullptr, "name", "expected the scene's name (a string)");
        if (indexOut) *indexOut = idx->get<int>();
        if (nameOut) *nameOut = nm->get<std::string>();
        auto objs = doc.find("objects");
        if (objs == doc.end()) return Fail(file, nullptr, "objects", "missing");
        return ReadObjects(*objs, -1, "", file);
    }

private:
    int depth_ = 0;  // ReadObject calls on the stack
    // Returns false in every case, so that a caller can report and leave in one statement.
    bool Fail(const std::string& file, const ObjectPlan* obj, const std::string& where, const std::string& what) {
        error = ErrorLine(file, obj, where, what);
        errors.push_back(error);
        return false;
    }

    // The array is taken by reference to get its length from the type. An unknown key is an error
    // rather than ignored, so a misspelt "postion" cannot silently leave a default in place.
    template <size_t N>
    bool CheckKeys(const json& o, const char* (&keys)[N], const std::string& file, const ObjectPlan& obj) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::none_of(keys, keys + N, [&](const char* k) { return it.key() == k; }))
                return Fail(file, &obj, it.key(), o.contains("prefab") ? "not a key of a prefab instance" : "unknown object key");
        return true;
    }

    bool CheckFormat(const json& doc, const std::string& file) {
        auto f = doc.find("format");
        if (f == doc.end() || !f->is_number_integer())
            return Fail(file, nullptr, "format", "missing format version");
        if (f->get<int64_t>() != kFormat)
            return Fail(file, nullptr, "format", "format " + f->dump() + " is not supported (expected " +
                                                     std::to_string(kFormat) + ")");
        return true;
    }

    // A missing key counts as success and leaves `out` as it was, which is how defaults, and the
    // prefab's values under an instance, survive.
    bool ReadVec(const json& o, const char* key, Vec3& out, bool euler, const std::string& file, const ObjectPlan& obj) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        reflect_detail::ReadError err;
        // ReadValue wants a reference reader, but a vector holds no references, so this one
        // refuses everything.
        struct NoRefs : RefReader {
            bool Resolve(const json&, const ValueType&, Object*&, std::string&) override { return false; }
        } none;
        if (!ReadValue(*it, ValueTypeOf<Vec3>(), &out, none, err))
            return Fail(file, &obj, std::string("transform.") + key, err.message + (euler ? " (Euler degrees)" : ""));
        return true;
    }

    // tag, layer, active, transform (name and id are read before).
    bool ReadObjectProps(const json& o, const std::string& file, ObjectPlan& obj) {
        if (auto t = o.find("tag"); t != o.end()) {
            if (!t->is_string()) return Fail(file, &obj, "tag", "expected a string, got " + DescribeJson(*t));
            obj.tag = t->get<std::string>();
            // Without a table any tag passes.
            if (table_ && !table_->IsTag(obj.tag)) return Fail(file, &obj, "tag", "unknown tag '" + obj.tag + "'");
        }
        if (auto l = o.find("layer"); l != o.end()) {
            if (l->is_string()) {
                // A layer name needs the table to be turned into a number, so without one it is
                // refused, while a plain number from 0 to 31 is accepted as it stands.
                const int index = table_ ? table_->NameToLayer(l->get_ref<const std::string&>()) : -1;
                if (index < 0) return Fail(file, &obj, "layer", "unknown layer '" + l->get<std::string>() + "'");
                obj.layer = index;
            } else {
                if (!l->is_number_integer() || l->get<int64_t>() < 0 || l->get<int64_t>() > 31)
                    return Fail(file, &obj, "layer", "expected a layer name or a number from 0 to 31, got " + l->dump());
                obj.layer = l->get<int>();
                if (table_ && !table_->IsLayer(obj.layer))
                    return Fail(file, &obj, "layer", "layer " + std::to_string(obj.layer) + " has no name");
            }
        }
        if (auto a = o.find("active"); a != o.end()) {
            if (!a->is_boolean()) return Fail(file, &obj, "active", "expected a boolean, got " + DescribeJson(*a));
            obj.active = a->get<bool>();
        }
        if (auto t = o.find("transform"); t != o.end()) {
            if (!t->is_object()) return Fail(file, &obj, "transform", "expected an object");
            for (auto it = t->begin(); it != t->end(); ++it)
                if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
                    return Fail(file, &obj, "transform." + it.key(), "unknown transform key");
            // The angles go through a local because the file gives Euler degrees and the plan
            // stores a quaternion. Without a "rotation" key the quaternion is not touched, which
            // spares an inherited rotation the round trip through angles.
            Vec3 euler = obj.rotation.eulerAngles();
            const bool hasRotation = t->contains("rotation");
            if (!ReadVec(*t, "position", obj.position, false, file, obj) ||
                !ReadVec(*t, "rotation", euler, true, file, obj) || !ReadVec(*t, "scale", obj.scale, false, file, obj))
                return false;
            if (hasRotation) obj.rotation = Quat::Euler(euler);
        }
        return true;
    }

    // emplace does not overwrite, so on a duplicate the map still leads to the first object.
    bool AddId(const std::string& id, int index, const std::string& file, const ObjectPlan& obj) {
        if (!plan_.byId.emplace(id, index).second) return Fail(file, &obj, "id", "the id is used twice");
        return true;
    }

    // Checks the shape of the entry and that the type can be created, but not the field values: a
    // reference may name an object further down the file, so values wait for CheckPlan, when all
    // ids are known. Holding `obj` by reference works because nothing here appends to
    // plan_.objects.
    bool ReadComponent(const json& c, int objIndex, const std::string& scope, const std::string& file) {
        ObjectPlan& obj = plan_.objects[static_cast<size_t>(objIndex)];
        if (!c.is_object()) return Fail(file, &obj, "components", "a component entry must be an object");
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) return Fail(file, &obj, "components", "a component without a \"type\"");
        const std::string typeName = t->get<std::string>();
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                return Fail(file, &obj, typeName + "." + it.key(), "unknown component key (fields go in \"fields\")");
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) return Fail(file, &obj, typeName, "unknown component type");
        if (!type->creatable()) return Fail(file, &obj, typeName, "an abstract type cannot be created");
        ComponentPlan plan;
        plan.type = type;
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) return Fail(file, &obj, typeName + ".enabled", "expected a boolean, got " + DescribeJson(*e));
            plan.enabled = e->get<bool>();
        }
        if (auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) return Fail(file, &obj, typeName + ".fields", "expected an object");
            // Stores a pointer into the document together with the scope of the file that wrote
            // it. Both are needed later to resolve references as that file meant them.
            plan.sources.push_back(FieldSource{&*f, file, scope});
        }
        obj.components.push_back(std::move(plan));
        return true;
    }

    // Hands out the parsed prefab, reading a file once per plan however many instances it has. It
    // does not push onto stack_; the callers do that around reading the root.
    bool LoadPrefabDoc(const fs::path& path, const json*& out) {
        // Normalizing makes "prefabs/./a.json" and "prefabs/a.json" one key, for the cycle test
        // and the cache alike. It works on the text of the path, so links in the file system are
        // not followed.
        const std::string key = path.lexically_normal().string();
        // The cycle test comes before the cache lookup. A prefab that contains itself is already
        // cached by then, and a cache hit would let the expansion go on.
        if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
            return Fail(path.string(), nullptr, "", "the prefab contains an instance of itself");
        if (stack_.size() >= kMaxPrefabDepth) return Fail(path.string(), nullptr, "", "prefabs nested too deep");
        if (auto it = plan_.prefabDocs.find(key); it != plan_.prefabDocs.end()) {
            out = it->second;
            return true;
        }
        auto doc = std::make_unique<json>();
        if (!ReadJsonFile(path, *doc, error)) return false;
        const std::string file = path.string();
        if (!doc->is_object()) return Fail(file, nullptr, "", "a prefab file must be a JSON object");
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (it.key() != "format" && it.key() != "root") return Fail(file, nullptr, it.key(), "unknown prefab key");
        if (!CheckFormat(*doc, file)) return false;
        if (!doc->contains("root") || !(*doc)["root"].is_object()) return Fail(file, nullptr, "root", "missing root object");
        // Cached after the checks have passed, so a cache hit needs no second look. Moving the
        // unique_ptr into `docs` does not move the document, and the pointers taken before it stay
        // good.
        out = doc.get();
        plan_.prefabDocs.emplace(key, doc.get());
        plan_.docs.push_back(std::move(doc));
        return true;
    }

    bool ReadInstance(const json& o, int parent, const std::string& scope, const std::string& file, ObjectPlan& tmp,
                      const std::string& localId) {
        static const char* keys[] = {"id", "name", "tag", "layer", "active", "transform", "prefab", "overrides"};
        if (!CheckKeys(o, keys, file, tmp)) return false;
        const json& p = o["prefab"];
        if (!p.is_string() || !IsSafeAssetPath(p.get<std::string>()))
            return Fail(file, &tmp, "prefab", "expected a path relative to the assets folder, without '..'");
        const fs::path path = root_ / p.get<std::string>();
        const json* doc = nullptr;
        if (!LoadPrefabDoc(path, doc)) {
            // Say which instance needed the prefab.
            error = ErrorLine(file, &tmp, "prefab", error);
            return false;
        }
        // Each instance gets its own prefix, so two instances of one prefab do not clash. With
        // scope "" and id "lamp", the prefab's "root" becomes "lamp/root" and its "bulb" becomes
        // "lamp/bulb"; an instance "plug" inside it passes on "lamp/plug/".
        const std::string inner = scope + localId + "/";
        // The prefab's root will land at this index and its descendants behind it, so [rootIndex,
        // end) is exactly the range of this instance.
        const size_t rootIndex = plan_.objects.size();
        stack_.push_back(path.lexically_normal().string());
        const bool ok = ReadObject((*doc)["root"], parent, inner, path.string());
        stack_.pop_back();
        if (!ok) return false;
        const size_t end = plan_.objects.size();

        // The instance entry speaks for the prefab's root.
        ObjectPlan& root = plan_.objects[rootIndex];
        // A second id for the same object. The file that placed the instance refers to it as
        // "lamp", while references inside the prefab still find it as "lamp/root"; dropping either
        // entry would break one side.
        if (!AddId(scope + localId, static_cast<int>(rootIndex), file, tmp)) return false;
        root.id = scope + localId;
        if (o.contains("name")) root.name = tmp.name;
        // Starts as a copy of the root, so a property the instance does not mention keeps the
        // prefab's value. The copy carries the outer file's name into the error texts, while the
        // root keeps the prefab file as its own.
        ObjectPlan props = root;
        props.file = file;
        if (!ReadObjectProps(o, file, props)) return false;
        root.tag = props.tag;
        root.layer = props.layer;
        root.active = props.active;
        root.position = props.position;
        root.rotation = props.rotation;
        root.scale = props.scale;

        auto ov = o.find("overrides");
        if (ov == o.end()) return true;
        if (!ov->is_object()) return Fail(file, &root, "overrides", "expected an object");
        for (auto it = ov->begin(); it != ov->end(); ++it) {
            const std::string& key = it.key();
            // Splits at the last slash because ids of nested objects contain slashes too:
            // "arm/hand/Light" means the component Light on the object "arm/hand". An empty part
            // on either side is refused.
            const size_t slash = key.rfind('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == key.size())
                return Fail(file, &root, "overrides." + key, "expected \"<prefab-object-id>/<ComponentType>\"");
            const std::string objId = key.substr(0, slash), typeName = key.substr(slash + 1);
            auto target = plan_.byId.find(inner + objId);
            // The range test matters because an id may itself contain a slash: an object outside
            // the instance could be called "lamp/bulb", and an override must not reach it.
            if (target == plan_.byId.end() || static_cast<size_t>(target->second) < rootIndex ||
                static_cast<size_t>(target->second) >= end)
                return Fail(file, &root, "overrides." + key, "the prefab has no object '" + objId + "'");
            ObjectPlan& obj = plan_.objects[static_cast<size_t>(target->second)];
            // Takes the first component whose type has exactly this name; a base type's name does
            // not match.
            auto comp = std::find_if(obj.components.begin(), obj.components.end(),
                                     [&](const ComponentPlan& c) { return c.type->name() == typeName; });
            if (comp == obj.components.end())
                return Fail(file, &root, "overrides." + key, "prefab object '" + objId + "' has no " + typeName);
            if (!it->is_object()) return Fail(file, &root, "overrides." + key, "expected an object of fields");
            // Appended last, so it wins over the prefab's values and over overrides from prefabs
            // further in. It carries the outer scope, because its references are written from the
            // point of view of the file holding the instance.
            comp->sources.push_back(FieldSource{&*it, file, scope});
        }
        return true;
    }

    Plan& plan_;
    fs::path root_;
    const TagsAndLayers* table_;  // null: any tag and layer number
    // Normalized paths of the prefab files now being expanded, outermost first. Each push is
    // matched by a pop, also when the read fails.
    std::vector<std::string> stack_;
};

// References during a build (objects exist) or a check (only the plan does).
class PlanRefReader : public RefReader {
public:
    PlanRefReader(const Plan& plan, bool built) : plan_(plan), built_(built) {}
    // Has to be set from the FieldSource before each ReadFields call, since neighbouring sources
    // of one component can come from different files.
    std::string scope;

    // A null reference succeeds with `out` null. During a check `out` is null on success as well,
    // so there the result alone tells whether the reference is good.
    bool Resolve(const json& j, const ValueType& type, Object*& out, std::string& error) override {
        RefSpec spec;
        out = nullptr;
        if (!ParseRef(j, type, spec, error)) return false;
        if (spec.null) return true;
        auto it = plan_.byId.find(scope + spec.id);
        if (it == plan_.byId.end()) {
            error = "no object with id '" + spec.id + "'";
            return false;
        }
        const ObjectPlan& obj = plan_.objects[static_cast<size_t>(it->second)];
        // An object reference is done once the id is found; what follows is for component
        // references.
        if (type.kind != FieldKind::ComponentRef) {
            out = obj.built;
            return true;
        }
        if (built_) {
            RefSpec scoped = spec;
            scoped.id = obj.id;
            out = PickComponent(*obj.built, scoped, type, error);
            return out != nullptr;
        }
        // Check from the descriptions: exact where the referenced type is registered.
        if (!spec.component.empty() && !TypeRegistry::Instance().Find(spec.component)) {
            error = "unknown component type '" + spec.component + "'";
            return false;
        }
        // The component named in the reference decides, else the type of the field itself.
        const std::string& wanted = spec.component.empty() ? type.name : spec.component;
        // Base types cannot be tested for a type that is not registered, so the check lets it pass
        // and the build decides on the real components.
        if (spec.component.empty() && !type.refTargetRegistered) return true;  // checked when built
        for (const ComponentPlan& c : obj.components) {
            if (!c.type->IsA(wanted)) continue;
            // The first component matching the name settles it. A field of type Collider whose
            // reference names "Light" finds the Light and fails here, because a Light is not a
            // Collider.
            if (type.refTargetRegistered && !c.type->IsA(type.name)) {
                error = "the " + wanted + " on '" + spec.id + "' is not a " + type.name;
                return false;
            }
            return true;
        }
        error = "object '" + spec.id + "' has no " + wanted + " component";
        return false;
    }

private:
    const Plan& plan_;
    bool built_;
};

// Every field value of the plan, against the descriptions. Types with value checks
// read their values into a scratch instance (never attached, never woken) and run
// their checks on it.
bool CheckPlan(const Plan& plan, std::string& error) {
    // Created in check mode, since no object exists yet. BuildPlan runs this first, so a bad value
    // is found before the world has been touched.
    PlanRefReader refs(plan, false);
    for (const ObjectPlan& obj : plan.objects)
        for (const ComponentPlan& c : obj.components) {
            // Types without value checks get no instance, and ReadFields then receives a null
            // target. Checks that do run see references as null, because Resolve has no built
            // objects to hand out.
            std::unique_ptr<Component> scratch = c.type->hasValueChecks() ? c.type->Create() : nullptr;
            for (const FieldSource& src : c.sources) {
                refs.scope = src.scope;
                reflect_detail::ReadError err;
                if (!ReadFields(*src.fields, *c.type, scratch.get(), refs, err)) {
                    error = ErrorLine(src.file, &obj, err.Where(), err.message);
                    return false;
                }
            }
            if (!scratch) continue;
            // Runs after all sources are in, so a check judges the final mix of prefab values and
            // overrides. An empty field name in the result means no fault.
            for (const ComponentCheck& check : c.type->checks()) {
                CheckResult r = check(*scratch);
                if (r.field.empty()) continue;
                // The last source had the final say over the values, so its file is named; a
                // component with no fields at all falls back on the object's file.
                const std::string& file = c.sources.empty() ? obj.file : c.sources.back().file;
                error = ErrorLine(file, &obj, c.type->name() + "." + r.field, r.message);
                return false;
            }
        }
    return true;
}

// Destroys just the plan's roots and leaves the children to go with them, then clears all `built`
// pointers so that none is left dangling.
void DestroyBuilt(World& world, Plan& plan) {
    for (auto it = plan.objects.rbegin(); it != plan.objects.rend(); ++it)
        if (it->built && it->parent < 0) world.DestroyImmediate(*it->built);
    for (ObjectPlan& o : plan.objects) o.built = nullptr;
}

// Phases 1 to 4. Roots go into `scene`, or under `parent`, or into the active scene.
bool BuildPlan(Plan& plan, World& world, Scene* scene, Transform* parent, const std::function<bool(Component&)>& injector,
               bool rememberIds) {
    std::string error;
    // Comes before BeginBuild, so a failure here leaves nothing to undo.
    if (!CheckPlan(plan, error)) {
        Log::Error(error);
        return false;
    }
    world.BeginBuild();
    // (1) construct
    for (ObjectPlan& o : plan.objects) {
        GameObject& go = world.CreateGameObject(o.name, scene);
        o.built = &go;
        // The parent comes earlier in the list, so its `built` is already set. The local position,
        // rotation and scale are assigned after parenting, and whatever SetParent leaves in them
        // is overwritten.
        if (o.parent >= 0) go.transform().SetParent(&plan.objects[static_cast<size_t>(o.parent)].built->transform(), false);
        else if (parent) go.transform().SetParent(parent, false);
        go.tag = o.tag;
        go.layer = o.layer;
        go.transform().localPosition = o.position;
        go.transform().localRotation = o.rotation;
        go.transform().localScale = o.scale;
        // Objects and components are switched off while the batch is open, so the wake-up in
        // EndBuild meets their final state.
        if (!o.active) go.SetActive(false);
        for (ComponentPlan& c : o.components) {
            c.built = &go.AddComponent(c.type->Create());
            if (!c.enabled) c.built->SetEnabled(false);
        }
    }
    // (2) fields and references
    PlanRefReader refs(plan, true);
    // A pass of its own over all objects, because a field may refer to an object or component that
    // comes later in the list.
    for (ObjectPlan& o : plan.objects)
        for (ComponentPlan& c : o.components)
            for (const FieldSource& src : c.sources) {
                refs.scope = src.scope;
                reflect_detail::ReadError err;
                // Can still fail after a clean CheckPlan: references to unregistered types are
                // decided here for the first time.
                if (!ReadFields(*src.fields, *c.type, c.built, refs, err)) {
                    Log::Error(ErrorLine(src.file, &o, err.Where(), err.message));
                    // Cleaning up comes before EndBuild, which would otherwise wake objects whose
                    // fields are only partly filled.
                    DestroyBuilt(world, plan);
                    world.EndBuild();
                    return false;
                }
            }
    // (3) injection
    for (ObjectPlan& o : plan.objects)
        for (ComponentPlan& c : o.components) {
            // Injection waits until the fields of every object are set, so an injector that looks
            // at other objects of the plan finds them filled. An empty string means success.
            std::string fault = Inject(*c.built, injector);
            if (!fault.empty()) {
                Log::Error(ErrorLine(o.file, &o, "", fault));
                DestroyBuilt(world, plan);
                world.EndBuild();
                return false;
            }
        }
    // Scenes remember their ids so that a dump can write them again. Prefab builds do not: their
    // ids start from an empty scope, and two builds of one file would carry the same ones.
    if (rememberIds) {
        ReflectState& state = StateOf(world);
        state.Prune();
        for (ObjectPlan& o : plan.objects) state.Remember(*o.built, o.id);
    }
    // (4) wake-up, object by object in creation (file) order
    world.EndBuild();
    return true;
}

// Returns a reference into the options or the world's state, so both have to outlive its use. An
// injector in the options takes precedence.
const std::function<bool(Component&)>& PickInjector(World& world, const SceneLoadOptions& options) {
    return options.injector ? options.injector : StateOf(world).injector;
}

bool WorldIsCurrent(World& world, const fs::path& file) {
    if (World::CurrentOrNull() == &world) return true;
    Log::Error(file.string() + ": the world to build into is not the current world");
    return false;
}

// Writes the object and its subtree in the layout the reader accepts. Objects and components
// already marked for destruction are left out, and so are an "enabled" that is true and an empty
// "children".
json DumpTree(const GameObject& go, const ReflectState* state) {
    auto idOf = [state](const GameObject& g) {
        // With a world's state the ids come from there; without one the instance id is used,
        // giving for example "#42".
        return state ? state->IdOf(g) : "#" + std::to_string(g.instanceId());
    };
    RefWriter refs = StandardRefWriter(idOf);
    const Transform& t = go.transform();
    auto vec = [](Vec3 v) { return json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); };
    // The rotation is written as Euler degrees, the form ReadObjectProps expects, and the layer as
    // its number.
    json o = {{"id", idOf(go)}, {"name", go.name()}, {"tag", go.tag}, {"layer", go.layer}, {"active", go.activeSelf()},
              {"transform",
               {{"position", vec(t.localPosition)}, {"rotation", vec(t.localRotation.eulerAngles())}, {"scale", vec(t.localScale)}}}};
    json comps = json::array();
    for (auto& owned : go.components()) {
        const Component& c = *owned;
        if (c.destroyRequested()) continue;
        json entry = {{"type", std::string(c.typeName())}};
        if (!c.enabled()) entry["enabled"] = false;
        // An unregistered type is written by its name with no fields: loading it fails loudly.
        if (const TypeInfo* type = TypeRegistry::Instance().Find(c)) entry["fields"] = WriteFields(c, *type, refs);
        comps.push_back(std::move(entry));
    }
    o["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t.children())
        if (!child->gameObject().destroyRequested()) children.push_back(DumpTree(child->gameObject(), state));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

// "NN-name.json" → NN, else -1.
int SceneFileIndex(const fs::path& file) {
    const std::string n = file.filename().string();
    size_t digits = 0;
    while (digits < n.size() && std::isdigit(static_cast<unsigned char>(n[digits]))) ++digits;
    // "03-menu.json" gives 3; "menu.json", "12345-a.json" and "03.json" give -1. The length test
    // keeps n[digits] within the string, and the limit of four digits keeps stoi within an int.
    if (digits == 0 || digits > 4 || digits >= n.size() || n[digits] != '-' || file.extension() != ".json") return -1;
    return std::stoi(n.substr(0, digits));
}

}  // namespace

// Replaces the world's earlier injector. Loads whose options bring their own do not use it.
void SetInjector(World& world, std::function<bool(Component&)> injector) { StateOf(world).injector = std::move(injector); }

bool LoadSceneFile(const fs::path& file, World& world, Scene& scene, const SceneLoadOptions& options) {
    // Tested before any file is read, so a load into the wrong world has no effect besides the
    // error line.
    if (!WorldIsCurrent(world, file)) return false;
    Plan plan;
    auto doc = std::make_unique<json>();
    std::string error;
    if (!ReadJsonFile(file, *doc, error)) {
        Log::Error(error);
        return false;
    }
    const fs::path assetsRoot = options.assetsRoot.empty() ? DefaultAssetsRoot(file) : options.assetsRoot;
    // Must come before the PlanReader, whose constructor picks up the active table.
    if (!world.Service<TagsAndLayers>().LoadOnce(assetsRoot, error)) {
        Log::Error(error);
        return false;
    }
    PlanReader reader(plan, assetsRoot);
    // Taken before the pointer moves into plan.docs. The document itself stays where it is on the
    // heap, so `d` remains valid and the plan now keeps it alive.
    const json& d = *doc;
    plan.docs.push_back(std::move(doc));
    if (!reader.ReadSceneDoc(d, file.string(), nullptr, nullptr)) {
        Log::Error(reader.error);
        return false;
    }
    // The plan and its documents end with this function; the ids remembered in the world's state
    // are what remains of them.
    return BuildPlan(plan, world, &scene, nullptr, PickInjector(world, options), true);
}

namespace reflect_detail {
// Builds into the current world and passes no scene to BuildPlan. Every failure is logged on the
// way and comes back as null.
GameObject* BuildPrefabFile(const fs::path& file, Transform* parent, const SceneLoadOptions& options) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Error(file.string() + ": no current world to build the prefab into");
        return nullptr;
    }
    Plan plan;
    PlanReader reader(plan, options.assetsRoot.empty() ? DefaultAssetsRoot(file) : options.assetsRoot);
    if (!reader.ReadPrefabFile(file, -1, "")) {
        Log::Error(reader.error);
        return nullptr;
    }
    if (!BuildPlan(plan, *world, nullptr, parent, PickInjector(*world, options), false)) return nullptr;
    // The root is the first object ReadObject appends, and a successful read has at least that
    // one.
    return plan.objects.front().built;
}
}  // namespace reflect_detail

// Scans the folder once, here; files added later are not seen, but the content of a known file is
// read again at each build. The three functions share the table and the options, so the result can
// be copied and outlive this call.
SceneSource MakeSceneSource(const fs::path& scenesFolder, SceneLoadOptions options) {
    struct Entry {
        fs::path file;
        std::string name;
    };
    auto entries = std::make_shared<std::map<int, Entry>>();
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::directory_iterator(scenesFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    if (ec) Log::Error(scenesFolder.string() + ": cannot list the scene folder: " + ec.message());
    // Directory order is unspecified, so sorting makes the outcome repeatable when two files claim
    // one index: the first path keeps it and the other is logged and dropped.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const int index = SceneFileIndex(f);
        if (index < 0) continue;
        if (entries->count(index)) {
            Log::Error(f.string() + ": scene index " + std::to_string(index) + " is already " + (*entries)[index].file.string());
            continue;
        }
        // The part after the first '-' serves as the name, "menu" for "03-menu.json", until the
        // document supplies one. A file that cannot be read keeps it, and its fault is reported
        // when the scene is built.
        Entry e{f, f.stem().string().substr(f.stem().string().find('-') + 1)};
        json doc;
        std::string error;
        if (ReadJsonFile(f, doc, error) && doc.is_object() && doc.contains("name") && doc["name"].is_string())
            e.name = doc["name"].get<std::string>();
        entries->emplace(index, std::move(e));
    }
    auto opts = std::make_shared<SceneLoadOptions>(std::move(options));
    SceneSource source;
    // The highest index plus one, not the number of files: with scenes 0, 1 and 4 the count is 5,
    // and index 2 has an empty name and fails to build.
    source.count = [entries] { return entries->empty() ? 0 : entries->rbegin()->first + 1; };
    source.name = [entries](int index) {
        auto it = entries->find(index);
        return it == entries->end() ? std::string() : it->second.name;
    };
    source.build = [entries, opts](int index, World& world, Scene& scene) {
        auto it = entries->find(index);
        if (it == entries->end()) {
            Log::Error("no scene file for build index " + std::to_string(index));
            return false;
        }
        return LoadSceneFile(it->second.file, world, scene, *opts);
    };
    return source;
}

namespace {

// A static inside a function exists from its first use, so checks can be registered from static
// initializers of other files in whatever order those run.
std::vector<ObjectCheck>& ObjectChecks() {
    static std::vector<ObjectCheck> checks;
    return checks;
}

std::vector<FilesCheck>& FilesChecks() {
    static std::vector<FilesCheck> checks;
    return checks;
}

// Runs the registered object rules over `object` and its children.
void RunObjectChecks(const json& object, const std::string& file, const std::function<void(const std::string&)>& report) {
    // Sees the JSON as written: prefab instances are not expanded, nor overrides merged. Every
    // fault is reported and the walk goes on into the children.
    if (!object.is_object()) return;
    for (const ObjectCheck& check : ObjectChecks()) {
        const std::string fault = check(object);
        if (fault.empty()) continue;
        const auto id = object.find("id");
        report(file + ": object '" + (id != object.end() && id->is_string() ? id->get<std::string>() : std::string("?")) +
               "': " + fault);
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const json& child : *children) RunObjectChecks(child, file, report);
}

}  // namespace

// The constant result lets a registration stand as the initializer of a static variable.
bool AddObjectCheck(ObjectCheck check) {
    ObjectChecks().push_back(std::move(check));
    return true;
}

bool AddFilesCheck(FilesCheck check) {
    FilesChecks().push_back(std::move(check));
    return true;
}

// Returns the number of lines reported, 0 when no fault was found. One bad file does not stop the
// others from being checked.
int CheckScenes(const fs::path& assetsFolder) {
    int errors = 0;
    auto report = [&](const std::string& line) {
        Log::Error(line);
        ++errors;
    };
    for (const std::string& p : TypeRegistry::Instance().problems()) report("component registry: " + p);
    // Every fault the reader met in a file, not only the first; the last one as the
    // reader finally put it (a fault inside a prefab comes back naming the instance too).
    auto reportReader = [&](const PlanReader& reader) {
        for (size_t i = 0; i + 1 < reader.errors.size(); ++i) report(reader.errors[i]);
        report(reader.error);
    };

    // Tags and layers are checked against the folder's own table (none: any).
    TagsAndLayers table;
    if (std::string error; !table.LoadOnce(assetsFolder, error)) report(error);
    // In force until the function returns, so every PlanReader below picks up this table in its
    // constructor. With no table defined, null is put in use.
    TagsAndLayers::Use useTable(table.defined() ? &table : nullptr);

    // A missing scene folder is a fault, a missing prefab folder is not. Scenes are listed from
    // the top folder alone, prefabs from subfolders as well.
    const fs::path scenes = assetsFolder / "scenes", prefabs = assetsFolder / "prefabs";
    std::error_code ec;
    if (!fs::is_directory(scenes, ec)) report(scenes.string() + ": no scene folder");
    std::vector<fs::path> sceneFiles, prefabFiles;
    if (fs::is_directory(scenes, ec))
        for (auto it = fs::directory_iterator(scenes, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") sceneFiles.push_back(it->path());
    if (fs::is_directory(prefabs, ec))
        for (auto it = fs::recursive_directory_iterator(prefabs, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") prefabFiles.push_back(it->path());
    std::sort(sceneFiles.begin(), sceneFiles.end());
    std::sort(prefabFiles.begin(), prefabFiles.end());

    // The files that read cleanly, kept for the rules across files.
    std::list<json> readDocs;
    // Its entries hold pointers to the documents in readDocs. A list does not move its elements as
    // it grows, so they stay valid until the rules have run.
    std::vector<CheckedFile> checked;
    std::map<int, fs::path> seen;
    for (const fs::path& f : sceneFiles) {
        const int fileIndex = SceneFileIndex(f);
        if (fileIndex < 0) {
            report(f.string() + ": a scene file is named NN-name.json");
            continue;
        }
        // A duplicate index is reported, but the file is still checked like the others.
        if (auto [it, fresh] = seen.emplace(fileIndex, f); !fresh)
            report(f.string() + ": scene index " + std::to_string(fileIndex) + " is already " + it->second.string());
        json doc;
        std::string error;
        if (!ReadJsonFile(f, doc, error)) {
            report(error);
            continue;
        }
        Plan plan;
        PlanReader reader(plan, assetsFolder);
        reader.keepGoing = true;
        int index = -1;
        // With keepGoing set, a failed read leaves an incomplete plan, and checking its references
        // would report errors that merely follow from the first ones.
        if (!reader.ReadSceneDoc(doc, f.string(), &index, nullptr)) {
            reportReader(reader);
            continue;
        }
        if (index != fileIndex)
            report(f.string() + ": index: the file says " + std::to_string(index) + ", its name " + std::to_string(fileIndex));
        // CheckPlan stops at its first bad value, so it adds at most one line per file.
        if (!CheckPlan(plan, error)) report(error);
        if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array())
            for (const json& object : *objects) RunObjectChecks(object, f.string(), report);
        // The plan's field sources point into `doc`, so it is moved away only now that CheckPlan
        // is done with them.
        checked.push_back({f.string(), &readDocs.emplace_back(std::move(doc))});
    }
    // Developer scenes sit outside the numbered sequence: no index rules, the same checks.
    std::vector<fs::path> unnumbered;
    if (fs::is_directory(scenes / "dev", ec))
        for (auto it = fs::directory_iterator(scenes / "dev", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") unnumbered.push_back(it->path());
    std::sort(unnumbered.begin(), unnumbered.end());
    // The project context is scene data too (its index and name are its own).
    if (const fs::path project = assetsFolder / "project.json"; fs::is_regular_file(project, ec))
        unnumbered.push_back(project);
    for (const fs::path& f : unnumbered) {
        json doc;
        std::string error;
        Plan plan;
        PlanReader reader(plan, assetsFolder);
        reader.keepGoing = true;
        if (!ReadJsonFile(f, doc, error)) report(error);
        else if (!reader.ReadSceneDoc(doc, f.string(), nullptr, nullptr)) reportReader(reader);
        else if (!CheckPlan(plan, error)) report(error);
        else checked.push_back({f.string(), &readDocs.emplace_back(std::move(doc))});
    }
    for (const fs::path& f : prefabFiles) {
        Plan plan;
        PlanReader reader(plan, assetsFolder);
        reader.keepGoing = true;
        std::string error;
        if (!reader.ReadPrefabFile(f, -1, "")) reportReader(reader);
        else if (!CheckPlan(plan, error)) report(error);
        // Read again because the reader's copy belongs to its plan. The object rules run even when
        // the reader refused the prefab, provided the file parses and has a root. A second failure
        // to read stays silent, as it has been reported above.
        json doc;
        if (ReadJsonFile(f, doc, error) && doc.is_object() && doc.contains("root"))
            RunObjectChecks(doc["root"], f.string(), report);
    }
    // These rules run last, when the list is complete. It holds scene files and the project file;
    // prefabs are not in it.
    for (const FilesCheck& check : FilesChecks())
        for (const std::string& fault : check(checked)) report(fault);
    return errors;
}

// The ids come from the current world's state, so dump an object while its own world is current.
// Without a current world the instance ids stand in.
nlohmann::json DumpObject(const GameObject& object) {
    World* world = World::CurrentOrNull();
    return DumpTree(object, world ? &StateOf(*world) : nullptr);
}

// Writes the four top-level keys ReadSceneDoc knows, with "objects" present even when the scene
// has no roots, since the reader requires it.
nlohmann::json DumpScene(const Scene& scene) {
    json objects = json::array();
    for (GameObject* root : scene.GetRootGameObjects()) objects.push_back(DumpObject(*root));
    return json{{"format", kFormat}, {"index", scene.buildIndex()}, {"name", scene.name()}, {"objects", std::move(objects)}};
}

}  // namespace engine
