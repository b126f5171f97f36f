#pragma once
// What a person sees on the terminal during a run: log lines of a chosen level and
// above on standard error, with the rich-text tags of the log (`<color=white>`, `<b>`,
// `<i>`, `<size=N>`) rendered as terminal colours and styles when standard error is a
// terminal (and NO_COLOR is not set), and stripped otherwise. Only the console copy
// is changed: the trace and every other sink get each line exactly as it was written.
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

// Rich text as plain text (`colors` false) or with ANSI escapes (`colors` true).
// Text that only looks like a tag (`<unknown>`, `a < b`) is kept as it is.
std::string ConsoleText(std::string_view richText, bool colors);

class ConsoleSink {
public:
    // Starts writing lines of `minLevel` and above to standard error, and turns the
    // log's own echo off.
    explicit ConsoleSink(engine::LogLevel minLevel);
    ~ConsoleSink();
    ConsoleSink(const ConsoleSink&) = delete;
    ConsoleSink& operator=(const ConsoleSink&) = delete;

    // True when console lines carry colours.
    bool colors() const { return colors_; }

private:
    int sinkId_ = 0;
    bool colors_ = false;
};

// Prints one line to standard error, prefixed with "nivalor: ".
void PrintLine(std::string_view text);

}  // namespace app
