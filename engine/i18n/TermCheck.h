#pragma once
// The localisation term check of `nivalor --check-scenes`.
//
// Terms come from three places: the language files themselves (every term of any
// language must be in all seven), scene and prefab data (string values of the fields
// registered as term fields, at any depth, lists of strings included), and code (terms
// registered by the code that shows them). A term missing in a language is an error
// naming the language file and the term, and where it is used.
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class TermRegistry {
public:
    static TermRegistry& Instance();
    // Field names whose string values in scene data are terms.
    void AddFields(std::initializer_list<std::string_view> names);
    // Terms that code shows by name.
    void AddCodeTerms(std::initializer_list<std::string_view> terms);
    const std::set<std::string, std::less<>>& fields() const { return fields_; }
    const std::set<std::string, std::less<>>& codeTerms() const { return codeTerms_; }

private:
    std::set<std::string, std::less<>> fields_, codeTerms_;
};

// Registers at static initialisation: `static engine::TermRegistration r({...}, {...});`
struct TermRegistration {
    TermRegistration(std::initializer_list<std::string_view> fields, std::initializer_list<std::string_view> codeTerms) {
        TermRegistry::Instance().AddFields(fields);
        TermRegistry::Instance().AddCodeTerms(codeTerms);
    }
};

// Checks `<assetsFolder>/i18n/<Language>.json` for the seven languages against the
// terms of the files, the scenes and prefabs, and the code. Logs each problem; returns
// how many there are.
int CheckTerms(const std::filesystem::path& assetsFolder);

}  // namespace engine
