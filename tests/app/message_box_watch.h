// Answers the program's own message boxes in a window test, as a user would: each box is
// waited for until it is drawn on the screen, pictured when the test names a picture for it,
// and answered with a button. Window thread only; stop() before the watch goes.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "store/record.h"
#include "tests/app/event_loop.h"
#include "ui/tcl.h"

namespace varokan::testing {

class MessageBoxWatch : public std::enable_shared_from_this<MessageBoxWatch> {
  public:
    // The n-th box is pictured as `pictures[n]` when there is one and answered with the
    // button `buttons[n]` ("ok", "yes", "no"...), the last one for every later box.
    static std::shared_ptr<MessageBoxWatch> start(Texts pictures, Texts buttons) {
        auto watch = std::shared_ptr<MessageBoxWatch>(
            new MessageBoxWatch(std::move(pictures), std::move(buttons)));
        ui::Tk::get().eval_script(
            "proc ::find_box {w} { foreach c [winfo children $w] { "
            "if {[string match *__tk__messagebox $c]} { return $c }; "
            "set r [::find_box $c]; if {$r ne {}} { return $r } }; return {} }");
        watch->schedule(300);
        return watch;
    }
    // The boxes answered so far; no box is answered after this.
    size_t stop() {
        done_ = true;
        return boxes_;
    }
    size_t boxes() const { return boxes_; }
    // "title|message" of each box answered, in order.
    const Texts& seen() const { return seen_; }

  private:
    MessageBoxWatch(Texts pictures, Texts buttons)
        : pictures_(std::move(pictures)), buttons_(std::move(buttons)) {}
    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    void schedule(int ms) {
        std::weak_ptr<MessageBoxWatch> self = weak_from_this();
        ui::Tk::get().after(ms, [self] {
            if (auto w = self.lock()) w->look();
        });
    }
    void look() {
        if (done_) return;
        const std::string box = tk({"::find_box", "."});
        if (box.empty() || tk({"winfo", "viewable", box}) != "1") return schedule(100);
        std::weak_ptr<MessageBoxWatch> self = weak_from_this();
        ui::Tk::get().after(300, [self, box] {
            if (auto w = self.lock()) w->answer(box);
        });
    }
    void answer(const std::string& box) {
        if (done_ || tk({"winfo", "exists", box}) != "1") return;
        const size_t at = boxes_++;
        seen_.push_back(tk({"wm", "title", box}) + "|" + tk({box + ".msg", "cget", "-text"}));
        // Without a window manager nothing stacks the box over the main window.
        tk({"raise", box});
        if (at < pictures_.size()) app::loop::screenshot(pictures_[at], box);
        tk({box + "." + buttons_[std::min(at, buttons_.size() - 1)], "invoke"});
        schedule(100);
    }

    Texts pictures_, buttons_, seen_;
    size_t boxes_ = 0;
    bool done_ = false;
};

}  // namespace varokan::testing
