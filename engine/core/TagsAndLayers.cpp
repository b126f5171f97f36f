/*
 * Holds a project's tag names and 32 layer names and answers lookups between names and numbers. A
 * table is filled either from a JSON file, which is parsed into locals and committed in one go, or
 * piece by piece through the Define calls; both set defined_, which turns the lookups from
 * permissive to strict. Callers find the table through Active(), where a Use scope on the thread
 * beats the current World's service. Loads, definitions, scope changes and table destruction raise
 * one process-wide counter that caches can compare against.
 */
#include "engine/core/TagsAndLayers.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace engine {
namespace {
std::atomic<uint32_t> gGeneration{1};
thread_local const TagsAndLayers* tActive = nullptr;
// Tells "a Use scope installed null" from "no Use scope at all"; tActive alone is null in both
// cases, and only the second falls back to the World.
thread_local bool tActiveSet = false;
}  // namespace

const TagsAndLayers* TagsAndLayers::Active() {
    if (tActiveSet) return tActive;
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    const TagsAndLayers* t = w->FindService<TagsAndLayers>();
    return t && t->defined() ? t : nullptr;
}

// Saves both the pointer and the flag, so nested scopes unwind correctly: scopes must end in
// reverse order, on the thread that opened them.
TagsAndLayers::Use::Use(const TagsAndLayers* table) : previous_(tActive), previousSet_(tActiveSet) {
    tActive = table;
    tActiveSet = true;
    // Entering or leaving a scope changes what Active() returns, so cached results are as stale as
    // after an edit of the table.
    gGeneration.fetch_add(1, std::memory_order_relaxed);
}

TagsAndLayers::Use::~Use() {
    tActive = previous_;
    tActiveSet = previousSet_;
    gGeneration.fetch_add(1, std::memory_order_relaxed);
}

TagsAndLayers::~TagsAndLayers() { gGeneration.fetch_add(1, std::memory_order_relaxed); }

uint32_t TagsAndLayers::generation() { return gGeneration.load(std::memory_order_relaxed); }

bool TagsAndLayers::Load(const std::filesystem::path& file, std::string& error) {
    const std::string where = file.string() + ": ";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = where + "cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = where + "not valid JSON: " + e.what();
        return false;
    }
    if (!doc.is_object() || doc.value("format", 0) != 1) {
        error = where + "expected an object with \"format\": 1";
        return false;
    }
    // "Untagged" is always the first tag. A file that lists it too adds no second entry, because
    // repeated tags are dropped below.
    std::vector<std::string> tags{"Untagged"};
    if (auto t = doc.find("tags"); t != doc.end()) {
        if (!t->is_array()) {
            error = where + "tags: expected an array of strings";
            return false;
        }
        for (const auto& tag : *t) {
            if (!tag.is_string() || tag.get_ref<const std::string&>().empty()) {
                error = where + "tags: expected non-empty strings, got " + tag.dump();
                return false;
            }
            if (std::find(tags.begin(), tags.end(), tag.get<std::string>()) == tags.end())
                tags.push_back(tag.get<std::string>());
        }
    }
    std::array<std::string, kLayerCount> layers{};
    layers[0] = "Default";
    if (auto l = doc.find("layers"); l != doc.end()) {
        if (!l->is_object()) {
            error = where + "layers: expected an object of name: index";
            return false;
        }
        for (auto it = l->begin(); it != l->end(); ++it) {
            // The range is checked in 64 bits before narrowing to int; otherwise 4294967296 could
            // pass as layer 0.
            if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() >= kLayerCount) {
                error = where + "layers." + it.key() + ": expected a layer number from 0 to 31, got " + it->dump();
                return false;
            }
            const int index = it->get<int>();
            // Two names for one number are a fault: with {"A": 8, "B": 8}, B finds layer 8 already
            // taken by A. Layer 0 is exempt while it holds the preset "Default", so a file may
            // rename it.
            if (!layers[static_cast<size_t>(index)].empty() && layers[static_cast<size_t>(index)] != it.key() &&
                !(index == 0 && layers[0] == "Default")) {
                error = where + "layers." + it.key() + ": layer " + std::to_string(index) + " is already '" +
                        layers[static_cast<size_t>(index)] + "'";
                return false;
            }
            if (it.key().empty()) {
                error = where + "layers: a layer needs a name";
                return false;
            }
            layers[static_cast<size_t>(index)] = it.key();
        }
    }
    std::vector<std::pair<int, int>> ignored;
    if (auto ic = doc.find("ignoredCollisions"); ic != doc.end()) {
        // Returns 0..31 for a layer name, -1 for "Everything" and -2 for a fault. It searches the
        // local layers, so "layers" has to be read before this section.
        auto index = [&](const nlohmann::json& name) {
            if (!name.is_string()) return -2;
            if (name == "Everything") return -1;
            for (size_t i = 0; i < layers.size(); ++i)
                if (layers[i] == name.get<std::string>()) return static_cast<int>(i);
            return -2;
        };
        if (!ic->is_array()) {
            error = where + "ignoredCollisions: expected an array of layer-name pairs";
            return false;
        }
        for (const auto& pair : *ic) {
            const int a = pair.is_array() && pair.size() == 2 ? index(pair[0]) : -2;
            const int b = pair.is_array() && pair.size() == 2 ? index(pair[1]) : -2;
            if (a == -2 || b == -2) {
                error = where + "ignoredCollisions: expected a pair of layer names (or \"Everything\"), got " + pair.dump();
                return false;
            }
            // A negative index widens to the full range. With layer 8, ["that layer",
            // "Everything"] gives 32 pairs, (8,8) among them; each is stored low index first, so
            // (8,3) becomes (3,8) and the search finds it whichever way round it was written.
            for (int x = a < 0 ? 0 : a; x <= (a < 0 ? kLayerCount - 1 : a); ++x)
                for (int y = b < 0 ? 0 : b; y <= (b < 0 ? kLayerCount - 1 : b); ++y) {
                    const std::pair<int, int> p{std::min(x, y), std::max(x, y)};
                    if (std::find(ignored.begin(), ignored.end(), p) == ignored.end()) ignored.push_back(p);
                }
        }
    }
    // Members change only from here on, after the last check that can fail.
    layers_ = std::move(layers);
    tags_ = std::move(tags);
    ignoredCollisions_ = std::move(ignored);
    defined_ = true;
    triedFile_ = true;
    gGeneration.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool TagsAndLayers::LoadOnce(const std::filesystem::path& assetsRoot, std::string& error) {
    if (triedFile_ || defined_) return true;
    // Set before the file is looked for, so a missing or faulty file is not tried again: later
    // calls return true at once. A missing file counts as success and leaves the table undefined.
    triedFile_ = true;
    std::error_code ec;
    const auto file = FileIn(assetsRoot);
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    return Load(file, error);
}

void TagsAndLayers::DefineLayer(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) return;
    // The first definition seeds the defaults that Load also gives. Seeding comes before the
    // assignment below, so DefineLayer(0, "Ground") ends with "Ground" and not "Default".
    if (!defined_) {
        layers_[0] = "Default";
        tags_ = {"Untagged"};
    }
    layers_[static_cast<size_t>(index)] = std::move(name);
    defined_ = true;
    gGeneration.fetch_add(1, std::memory_order_relaxed);
}

void TagsAndLayers::DefineTag(std::string tag) {
    if (!defined_) {
        layers_[0] = "Default";
        tags_ = {"Untagged"};
    }
    if (std::find(tags_.begin(), tags_.end(), tag) == tags_.end()) tags_.push_back(std::move(tag));
    defined_ = true;
    gGeneration.fetch_add(1, std::memory_order_relaxed);
}

int TagsAndLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers_[static_cast<size_t>(i)] == name) return i;
    // An undefined table has no stored names, yet layer 0 still answers to "Default", matching
    // LayerToName.
    if (!defined_ && name == "Default") return 0;
    return -1;
}

// The view points into layers_, so it must not outlive the table or a later change of that layer's
// name.
std::string_view TagsAndLayers::LayerToName(int index) const {
    if (index < 0 || index >= kLayerCount) return {};
    if (!defined_ && index == 0) return "Default";
    return layers_[static_cast<size_t>(index)];
}

bool TagsAndLayers::IsTag(std::string_view tag) const {
    return !defined_ || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

bool TagsAndLayers::IsLayer(int index) const {
    if (index < 0 || index >= kLayerCount) return false;
    return !defined_ || !layers_[static_cast<size_t>(index)].empty();
}

}  // namespace engine
