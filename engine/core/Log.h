#pragma once
// Thread-safe log with levels. Sinks (the console, the trace) are added by the app;
// with no sink, lines go to standard error. Debug is for developers (what the code is
// doing), info for a person running the program (what happened, where things are),
// warning and error for faults. Each sink decides which levels it shows; the log itself
// hands every line to every sink as written.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };
const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink. Sinks run under the log's lock: keep them short.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When false (the default while a sink is set), lines are not echoed to stderr.
    static void SetEcho(bool echo);
};

}  // namespace engine
