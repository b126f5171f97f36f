#pragma once
// Stand-in of the SDK's crash reporter. Process-wide flags (any thread); reports are
// appended, one JSON object a line, to "crash_reports.jsonl" in the backend's folder,
// only while collection is on.
#include <atomic>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace sdk::cloud {

class Crashlytics {
public:
    static void SetCrashlyticsCollectionEnabled(bool enabled) { collection_.store(enabled); }
    static bool IsCrashlyticsCollectionEnabled() { return collection_.load(); }
    static void SetReportUncaughtExceptionsAsFatal(bool fatal) { fatal_.store(fatal); }
    static bool ReportUncaughtExceptionsAsFatal() { return fatal_.load(); }

    // Writes one report of an exception (`fatal` marks an uncaught one) while
    // collection is on; returns whether a report was written. Main thread.
    static bool RecordException(engine::World& world, std::string_view message, bool fatal);

    // Both flags off.
    static void Reset() {
        collection_.store(false);
        fatal_.store(false);
    }

    static constexpr const char* kReportsFile = "crash_reports.jsonl";

private:
    static inline std::atomic<bool> collection_{false};
    static inline std::atomic<bool> fatal_{false};
};

}  // namespace sdk::cloud
