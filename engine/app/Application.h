#pragma once
// The application's platform edges: its version, the engine quality level, opening
// links and the in-app review prompt. Only http and https addresses on the configured
// list open (the app reads the list from `<assets>/links.json`); headless runs only
// record them in the trace, with a display they open through `xdg-open` run without a
// shell.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class Application {
public:
    explicit Application(World& world) : world_(world) {}
    static Application& Current();

    const std::string& version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }

    int qualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level) { qualityLevel_ = level; }

    // Addresses that may be opened outside the application.
    void SetAllowedLinks(std::vector<std::string> links) { allowedLinks_ = std::move(links); }
    void SetHeadless(bool headless) { headless_ = headless; }
    // Traces `link {url}` and, outside headless runs, opens an allowed address. An
    // empty, unlisted or non-web address is refused with a log line and not traced.
    // Returns whether it was accepted.
    bool OpenURL(const std::string& url);
    static bool IsWebAddress(std::string_view url);
    // The platform's review prompt: traced as a link "review:" (no store here).
    void RequestReview();

private:
    World& world_;
    std::string version_ = "0.0.0";
    int qualityLevel_ = 2;
    bool headless_ = true;
    std::vector<std::string> allowedLinks_;
};

}  // namespace engine
