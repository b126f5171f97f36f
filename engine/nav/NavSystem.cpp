/*
 * Keeps a list of named graphs and a list of the cuts that are on, and keeps the two in step.
 * Switching a cut updates the list and then each registered graph; a graph that arrives later has
 * the list replayed onto it.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/trace/Trace.h"

namespace engine {

NavSystem::NavSystem(World& world) : world_(world) {}
NavSystem::~NavSystem() = default;

void NavSystem::AddGraph(std::string name, std::shared_ptr<NavMesh> mesh) {
    if (!mesh) return;
    for (const auto& cut : cutsOn_) mesh->SetCut(cut, true);
    for (auto& e : graphs_)
        if (e.name == name) {
            // Replacing in place keeps the graph's position, so a reloaded first graph remains the
            // one an empty name finds.
            e.mesh = std::move(mesh);
            return;
        }
    graphs_.push_back({std::move(name), std::move(mesh)});
}

// The pointer test matters after a replacement: an old owner that cleans up late must not remove
// its successor's graph.
void NavSystem::RemoveGraph(std::string_view name, const NavMesh* mesh) {
    std::erase_if(graphs_, [&](const Entry& e) { return e.name == name && e.mesh.get() == mesh; });
}

NavMesh* NavSystem::graph(std::string_view name) const {
    if (name.empty()) return graphs_.empty() ? nullptr : graphs_.front().mesh.get();
    for (const auto& e : graphs_)
        if (e.name == name) return e.mesh.get();
    return nullptr;
}

std::vector<std::string> NavSystem::graphNames() const {
    std::vector<std::string> out;
    for (const auto& e : graphs_) out.push_back(e.name);
    return out;
}

void NavSystem::SetCut(std::string_view name, bool on) {
    auto it = std::find(cutsOn_.begin(), cutsOn_.end(), name);
    // Added only when absent, so switching on twice leaves one entry and a single switch-off
    // clears it.
    if (on && it == cutsOn_.end()) cutsOn_.emplace_back(name);
    if (!on && it != cutsOn_.end()) cutsOn_.erase(it);
    for (auto& e : graphs_) e.mesh->SetCut(name, on);
    world_.Service<Trace>().Emit("nav_cut", {{"name", std::string(name)}, {"on", on}});
}

bool NavSystem::IsCutOn(std::string_view name) const {
    return std::find(cutsOn_.begin(), cutsOn_.end(), name) != cutsOn_.end();
}

void NavCuts::SetCut(std::string_view name, bool on) {
    // Without a current world the call does nothing, and the cut is not remembered.
    if (World* w = World::CurrentOrNull()) w->Service<NavSystem>().SetCut(name, on);
}

}  // namespace engine
