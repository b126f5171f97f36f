/*
 * Copies a live object tree by writing its component fields to JSON and reading them into new
 * components. Clone flattens the tree into Nodes, dumps the fields with references replaced by
 * positions in that list, then creates the copies, fills them and injects services between
 * BeginBuild and EndBuild. The order matters: dumping needs the whole tree numbered, and reading
 * needs every copy in place. TryInstantiate and Instantiate differ only in what happens to a
 * faulty copy, while prefab files are passed on to BuildPrefabFile.
 */
#include "engine/reflect/Instantiate.h"

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/detail/Codec.h"
#include "engine/reflect/detail/WorldState.h"

namespace engine {

using namespace reflect_detail;

namespace {

// One object of the tree. The vectors share one index, which is also the "slot" number in dumped
// references, so each component must add an entry to every one of them, even if it is null or
// empty.
struct Node {
    const GameObject* original;
    // Index in the node list, -1 for the root. A parent's index is lower than its children's.
    int parent;
    std::vector<const Component*> components;  // live ones, in order
    std::vector<const TypeInfo*> types;        // null: not registered
    std::vector<json> fields;
    GameObject* copy = nullptr;
    std::vector<Component*> copies;  // parallel to components; null when skipped
};

// Reads the references the clone dump writes: {"clone": node, "slot": component} for
// targets in the tree, {"keep": n} for targets outside it.
class CloneRefs : public RefReader {
public:
    // Keeps references to both lists, so they must outlive the reader, and the copies must be
    // filled in before the first Resolve.
    CloneRefs(const std::vector<Node>& nodes, const std::vector<Object*>& kept) : nodes_(nodes), kept_(kept) {}
    bool Resolve(const json& j, const ValueType&, Object*& out, std::string& error) override {
        out = nullptr;
        if (j.is_null()) return true;
        if (j.contains("keep")) {
            out = kept_[j["keep"].get<size_t>()];
            return true;
        }
        const Node& n = nodes_[j["clone"].get<size_t>()];
        if (!j.contains("slot")) {
            out = n.copy;
            return true;
        }
        out = n.copies[j["slot"].get<size_t>()];
        // Happens when the target's type could not be created, which leaves null in its slot.
        if (!out) error = "the referenced component was not copied";
        return out != nullptr;
    }

private:
    const std::vector<Node>& nodes_;
    const std::vector<Object*>& kept_;
};

// Adds a parent before its children. Objects and components already marked for destruction are
// left out, an object together with its subtree.
void Collect(const GameObject& go, int parent, std::vector<Node>& nodes) {
    Node n{&go, parent, {}, {}, {}, nullptr, {}};
    for (auto& c : go.components())
        if (!c->destroyRequested()) {
            n.components.push_back(c.get());
            n.types.push_back(TypeRegistry::Instance().Find(*c));
        }
    // An index rather than a reference, because the recursive calls grow the vector and may move
    // its elements.
    const int self = static_cast<int>(nodes.size());
    nodes.push_back(std::move(n));
    for (Transform* child : go.transform().children())
        if (!child->gameObject().destroyRequested()) Collect(child->gameObject(), self, nodes);
}

GameObject* Clone(const GameObject& original, Transform* parent, bool keepFaulty) {
    World& world = World::Current();
    std::vector<Node> nodes;
    // The tree is collected before anything is created, so a parent inside the original's own tree
    // does not make the copy include itself.
    Collect(original, -1, nodes);
    const std::string what = "Instantiate '" + original.name() + "'";

    std::string fault;
    for (const Node& n : nodes)
        for (size_t i = 0; i < n.components.size() && fault.empty(); ++i)
            if (!n.types[i] || !n.types[i]->creatable()) {
                const Component& component = *n.components[i];
                fault = what + ": object '" + n.original->name() + "': component type " +
                        std::string(component.typeName()) + " (" + ReadableTypeName(typeid(component)) +
                        ") is not registered";
            }
    // Leaves before BeginBuild, so nothing has to be undone. With keepFaulty the work goes on, and
    // components that cannot be created are skipped.
    if (!fault.empty() && !keepFaulty) {
        Log::Error(fault);
        return nullptr;
    }

    // Dump every component, naming targets by their place in the tree.
    std::unordered_map<const Object*, std::pair<size_t, int>> place;
    // Numbers the whole tree before the first dump, since a field may point at a later node. Slot
    // -1 means the object itself: the root maps to {0, -1} and its second component to {0, 1},
    // written as {"clone": 0, "slot": 1}.
    for (size_t i = 0; i < nodes.size(); ++i) {
        place[nodes[i].original] = {i, -1};
        for (size_t s = 0; s < nodes[i].components.size(); ++s) place[nodes[i].components[s]] = {i, static_cast<int>(s)};
    }
    std::vector<Object*> kept;
    RefWriter writer = [&](const Object& target, const ValueType&) -> json {
        if (auto it = place.find(&target); it != place.end()) {
            json j = {{"clone", it->second.first}};
            if (it->second.second >= 0) j["slot"] = it->second.second;
            return j;
        }
        // Targets outside the tree are shared, not copied. The first becomes {"keep": 0}, and the
        // pointer list lives only as long as this call.
        kept.push_back(const_cast<Object*>(&target));
        return json{{"keep", kept.size() - 1}};
    };
    for (Node& n : nodes)
        for (size_t i = 0; i < n.components.size(); ++i)
            n.fields.push_back(n.types[i] ? WriteFields(*n.components[i], *n.types[i], writer) : json::object());

    // (1) construct
    world.BeginBuild();
    for (Node& n : nodes) {
        const GameObject& o = *n.original;
        GameObject& go = world.CreateGameObject(o.name());
        n.copy = &go;
        const Transform& ot = o.transform();
        Transform& t = go.transform();
        if (n.parent >= 0) t.SetParent(&nodes[static_cast<size_t>(n.parent)].copy->transform(), false);
        else if (parent) t.SetParent(parent, false);
        // A root copied without a parent takes the original's world pose: with local position (1,
        // 0, 0) under an unrotated, unscaled parent at (5, 0, 0), the copy stands at (6, 0, 0).
        // Given a parent, the local pose is reused relative to it.
        if (n.parent < 0 && !parent) {
            t.localPosition = ot.position();
            t.localRotation = ot.rotation();
        } else {
            t.localPosition = ot.localPosition;
            t.localRotation = ot.localRotation;
        }
        t.localScale = ot.localScale;
        go.tag = o.tag;
        go.layer = o.layer;
        if (!o.activeSelf()) go.SetActive(false);
        for (size_t i = 0; i < n.components.size(); ++i) {
            Component* c = nullptr;
            if (n.types[i] && n.types[i]->creatable()) {
                c = &go.AddComponent(n.types[i]->Create());
                if (!n.components[i]->enabled()) c->SetEnabled(false);
            }
            // Null is stored for a skipped component as well, so later slots keep their numbers.
            n.copies.push_back(c);
        }
    }
    // (2) fields, (3) injection
    CloneRefs refs(nodes, kept);
    const auto& injector = StateOf(world).injector;
    // A separate pass after construction, so references to later nodes find their copies. The
    // first fault stops it, and an earlier fault means that no fields are read at all.
    for (Node& n : nodes)
        for (size_t i = 0; i < n.copies.size() && fault.empty(); ++i) {
            if (!n.copies[i]) continue;
            ReadError err;
            if (!ReadFields(n.fields[i], *n.types[i], n.copies[i], refs, err))
                fault = what + ": object '" + n.original->name() + "': " + err.Where() + ": " + err.message;
        }
    // Injection starts only after the fields of the whole tree have been read, and is skipped
    // after a fault.
    for (Node& n : nodes)
        for (Component* c : n.copies)
            if (c && fault.empty())
                if (std::string f = Inject(*c, injector); !f.empty())
                    fault = what + ": object '" + n.original->name() + "': " + f;

    GameObject* root = nodes.front().copy;
    // Settled before EndBuild, so that wake-up meets a faulty copy either inactive or already
    // destroyed.
    if (!fault.empty()) {
        Log::Error(fault);
        if (keepFaulty) {
            root->SetActive(false);
        } else {
            world.DestroyImmediate(*root);
            root = nullptr;
        }
    }
    // (4) wake-up
    world.EndBuild();
    return root;
}

}  // namespace

GameObject* TryInstantiate(const GameObject& original, Transform* parent) { return Clone(original, parent, false); }

// The dereference holds because Clone returns null only when keepFaulty is false. After a fault
// the caller gets an inactive object and the error is in the log.
GameObject& Instantiate(const GameObject& original, Transform* parent) { return *Clone(original, parent, true); }

GameObject* InstantiatePrefab(const std::filesystem::path& file, Transform* parent, const SceneLoadOptions& options) {
    std::filesystem::path path = file;
    // Absolute paths are used as given. Without an assets root, a relative path stays relative to
    // the working directory.
    if (path.is_relative() && !options.assetsRoot.empty()) path = options.assetsRoot / path;
    return BuildPrefabFile(path, parent, options);
}

}  // namespace engine
