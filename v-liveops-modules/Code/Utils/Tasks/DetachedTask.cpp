/*
 * Turns a stored exception into text, then logs and records it. Its return value tells Detach
 * whether there was a fault for onFault to follow.
 */
#include "v-liveops-modules/Code/Utils/Tasks/DetachedTask.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/cloud/Crashlytics.h"

namespace liveops::detail {

bool ReportDetachedFault(std::exception_ptr error, const std::string& what) {
    if (!error) return false;
    std::string message = "unknown exception";
    try {
        // Rethrowing gives access to the exception's type; one not derived from std::exception
        // keeps the default message.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    engine::Log::Error(what + " failed: " + message);
    sdk::cloud::Crashlytics::RecordException(engine::World::Current(), what + ": " + message, false);
    return true;
}

}  // namespace liveops::detail
