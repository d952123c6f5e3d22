// The question put to the user of this computer when someone asks to connect for remote
// help: who asks (the name and, under it, the asking side's own ID, to be checked with the
// person on the phone: the name alone is what any copy of the program can claim), what
// accepting allows, "✖  Rədd et" and "✓  Qəbul et", and a countdown that refuses by itself
// after about 54 seconds. The first answer (a button, the title bar's close, the countdown
// or `refuse` when remote help stops) goes to the host once, is written to the audit
// journal, and the dialog closes. Not modal; above every other window.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/remote_help/desk_host.h"
#include "ui/window.h"

namespace varokan::ui {
class Label;
}

namespace varokan::app {

class Look;

class ConsentDialog : public ui::Toplevel {
  public:
    using Answer = std::function<void()>;
    // Writes the audit row with these details; a failure is ignored.
    using Audit = std::function<void(const std::string& details)>;

    static constexpr int START_LEFT = 55, TICK_MS = 1000, FOCUS_MS = 200, WIDTH = 480;

    // `owner` is the main window, restored and raised first.
    // `seconds`: the countdown's start; the first step shows one less at once.
    ConsentDialog(ui::Widget* owner, Look& look, const remote_help::DeskRequest& info, Answer ok, Answer no,
                  Audit audit, int seconds = START_LEFT);
    ~ConsentDialog() override { *alive_ = false; }

    // The answer, once: `ok` or `no`, the audit row, and the dialog closes soon after.
    void fin(bool accept);
    // Refuses as the countdown would (remote help was stopped).
    void refuse() { fin(false); }
    // No answer any more, without a word to the host (whose remote help has ended).
    void disarm() { done_ = true; }
    bool done() const { return done_; }
    int left() const { return left_; }
    // False once the object has ended.
    std::weak_ptr<bool> alive() const { return alive_; }
    ui::Label* countdown() const { return cnt_; }

  private:
    ui::Widget* build(Look& look);
    void tick();

    remote_help::DeskRequest info_;
    Answer ok_, no_;
    Audit audit_;
    bool done_ = false;
    int left_ = START_LEFT;
    ui::Label* cnt_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace varokan::app
