#pragma once
// The project's tag names and its 32 named layers (assets/tags-and-layers.json):
//     {"format": 1, "tags": ["Untagged", "Player", ...],
//      "layers": {"Default": 0, "Interactable": 8, ...}}
// An optional "ignoredCollisions": [["PlayerBody", "Everything"], ["Trigger", "Interactable"]]
// lists layer pairs that never touch in the physics world ("Everything" stands for
// every layer); rays and other queries still meet them through their masks.
// One table per World (a World service). An empty table (no file loaded) accepts every
// tag and layer number, so small scenes built in tests need no table; once a file is
// loaded, scene files may only use its tags and its named layers (by name or number).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class TagsAndLayers {
public:
    static constexpr int kLayerCount = 32;

    TagsAndLayers() = default;
    ~TagsAndLayers();
    TagsAndLayers(TagsAndLayers&&) = default;

    // Reads the table from `file`. Returns false with `error` set (file, then the fault)
    // and leaves the table unchanged on any fault.
    [[nodiscard]] bool Load(const std::filesystem::path& file, std::string& error);
    // Loads <assetsRoot>/tags-and-layers.json when the table is still empty and that file
    // exists; tried once per table. False (with `error`) only for a file that is there
    // but faulty.
    [[nodiscard]] bool LoadOnce(const std::filesystem::path& assetsRoot, std::string& error);
    static std::filesystem::path FileIn(const std::filesystem::path& assetsRoot) {
        return assetsRoot / "tags-and-layers.json";
    }

    // True once a table has been loaded or defined (then unknown names are faults).
    bool defined() const { return defined_; }

    // Names layer `index` (0..31) and adds a tag; both mark the table defined. For tests
    // and tools; scene data uses the file.
    void DefineLayer(int index, std::string name);
    void DefineTag(std::string tag);

    // The layer index of `name`, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The name of layer `index`, or "" when it has none (or is out of range).
    std::string_view LayerToName(int index) const;
    // A tag the table knows; always true for an undefined table.
    bool IsTag(std::string_view tag) const;
    // A layer number the table names; for an undefined table any of 0..31.
    bool IsLayer(int index) const;

    // The layer pairs that never touch, from the file (each pair once, low index first).
    const std::vector<std::pair<int, int>>& ignoredCollisions() const { return ignoredCollisions_; }

    // Bumped on every change of any table, so cached masks know to recompute.
    static uint32_t generation();

    // The table names resolve against: the one a Use scope installed on this thread,
    // else the current World's when it is defined, else null (anything goes).
    static const TagsAndLayers* Active();
    // Installs `table` (null: none) as this thread's active table for its lifetime.
    class Use {
    public:
        explicit Use(const TagsAndLayers* table);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        const TagsAndLayers* previous_;
        bool previousSet_;
    };

private:
    std::array<std::string, kLayerCount> layers_{};
    std::vector<std::string> tags_;
    std::vector<std::pair<int, int>> ignoredCollisions_;
    bool defined_ = false;
    bool triedFile_ = false;
};

}  // namespace engine
