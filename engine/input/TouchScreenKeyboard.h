#pragma once
// The on-screen keyboard. A caller opens it with a start text and watches `visible()`;
// once it is closed, `status()` says how (done, cancelled, focus lost) and `text()`
// holds what was typed. Headless, the driver's `type TEXT` command types and submits.
// Main thread only.
#include <string>

namespace engine {

class World;

class TouchScreenKeyboard {
public:
    enum class Status { Closed, Visible, Done, Canceled, LostFocus };

    explicit TouchScreenKeyboard(World&) {}

    void Open(std::string text) {
        text_ = std::move(text);
        status_ = Status::Visible;
    }
    bool visible() const { return status_ == Status::Visible; }
    Status status() const { return status_; }
    const std::string& text() const { return text_; }

    // The player types `text` and presses done; false when no keyboard is open.
    bool TypeAndSubmit(const std::string& text) {
        if (!visible()) return false;
        text_ += text;
        status_ = Status::Done;
        return true;
    }
    void Cancel() {
        if (visible()) status_ = Status::Canceled;
    }

private:
    std::string text_;
    Status status_ = Status::Closed;
};

}  // namespace engine
