#pragma once
// The navigation graphs of a run (several per scene when a scene needs them) and the
// named cuts that doors and level scripts switch.
//
// A graph is registered under a name by whoever baked or loaded it (the scene's graph
// component) and removed when that owner goes. A cut switched on stays on for graphs
// registered later, so a door that closes before a graph arrives still blocks it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NavMesh;
class World;

class NavSystem {
public:
    explicit NavSystem(World& world);
    ~NavSystem();

    // Adds (or replaces) graph `name`; the cuts that are on apply to it at once.
    void AddGraph(std::string name, std::shared_ptr<NavMesh> mesh);
    // Removes graph `name` if `mesh` is still the one registered under it.
    void RemoveGraph(std::string_view name, const NavMesh* mesh);
    // Graph `name`; an empty name is the first graph registered. Null when none.
    // Do not keep the pointer across frames: look it up again.
    NavMesh* graph(std::string_view name = {}) const;
    std::vector<std::string> graphNames() const;

    // Switches cut `name` on every graph that has it and traces `nav_cut {name, on}`.
    // A name no graph knows is remembered and traced all the same.
    void SetCut(std::string_view name, bool on);
    bool IsCutOn(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<NavMesh> mesh;
    };
    World& world_;
    std::vector<Entry> graphs_;
    std::vector<std::string> cutsOn_;
};

// The narrow entry point doors call: switches a cut in the current run.
struct NavCuts {
    static void SetCut(std::string_view name, bool on);
};

}  // namespace engine
