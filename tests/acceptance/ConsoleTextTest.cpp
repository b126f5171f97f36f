// The console copy of a log line: rich-text tags become terminal styles or vanish.
#include "app/ConsoleSink.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleText, TagsAreStrippedOrRenderedAndOtherTextKept) {
    struct Case {
        const char* rich;
        const char* plain;
        const char* colored;
    };
    // A colored result ends in the full reset \x1b[0m only when a style was written, so the
    // size-only and untouched rows read the same in both modes. #FF8000 becomes 255;128;0, one
    // decimal for each hex pair. An unknown tag, an unknown color name and a tag without its
    // closing > stay as typed.
    const Case cases[] = {
        {"<color=white>CLOUD</color> : ready", "CLOUD : ready", "\x1b[38;2;255;255;255mCLOUD\x1b[39m : ready\x1b[0m"},
        {"<b>bold</b> <i>it</i>", "bold it", "\x1b[1mbold\x1b[22m \x1b[3mit\x1b[23m\x1b[0m"},
        {"<color=#FF8000>hex</color>", "hex", "\x1b[38;2;255;128;0mhex\x1b[39m\x1b[0m"},
        {"<size=20>big</size>", "big", "big"},
        {"a < b and <unknown> and <color=nocolor>", "a < b and <unknown> and <color=nocolor>",
         "a < b and <unknown> and <color=nocolor>"},
        {"unclosed <color=red", "unclosed <color=red", "unclosed <color=red"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::ConsoleText(c.rich, false), c.plain) << c.rich;
        EXPECT_EQ(app::ConsoleText(c.rich, true), c.colored) << c.rich;
    }
}

}  // namespace
