/*
 * Hands web links to the desktop through xdg-open. OpenURL refuses an address that is empty, not
 * http or https, or not in allowedLinks_, then emits a trace record, and starts a process only
 * when not headless.
 */
#include "engine/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

extern char** environ;

namespace engine {

Application& Application::Current() { return World::Current().Service<Application>(); }

bool Application::IsWebAddress(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

bool Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("OpenURL: no address configured");
        return false;
    }
    if (!IsWebAddress(url)) {
        Log::Warning("OpenURL: only http and https addresses open: " + url);
        return false;
    }
    // The whole string must match: a different query or an added trailing slash makes it another
    // address.
    if (std::find(allowedLinks_.begin(), allowedLinks_.end(), url) == allowedLinks_.end()) {
        Log::Warning("OpenURL: address not on the configured list: " + url);
        return false;
    }
    // Emitted before the launch, so the record exists in headless runs and when xdg-open cannot
    // start.
    world_.Service<Trace>().Emit("link", {{"url", url}});
    if (headless_) return true;
    // No shell: the address is one argument of xdg-open.
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("OpenURL: xdg-open could not be started");
        return false;
    }
    // Reap the child so it does not linger.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True means only that the process started; its exit status is not read.
    return true;
}

void Application::RequestReview() { world_.Service<Trace>().Emit("link", {{"url", "review:"}}); }

}  // namespace engine
