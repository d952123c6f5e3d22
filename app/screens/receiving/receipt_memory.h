// What the receipt's draft, its confirmation and the edit of a confirmed receipt keep for
// the window's life, in the receiving state: they outlive the screen object, which ends
// when another view opens, so a pending draft save, a receipt being sent to another store
// and an open edit carry on while other screens are shown.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

// One pending timer of Tk's event loop, cancelled when it is replaced or when its holder
// ends (the window closes), so that its call never reaches a window that is gone.
class WindowTimer {
  public:
    WindowTimer() = default;
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;
    // A state put in place of another starts with no pending call: both are cancelled (the
    // pending call belongs to the holder it was started on).
    WindowTimer(WindowTimer&& other) noexcept { other.cancel(); }
    WindowTimer& operator=(WindowTimer&& other) noexcept {
        cancel();
        other.cancel();
        return *this;
    }
    ~WindowTimer() { cancel(); }

    // Runs `fn` once `ms` milliseconds from now, replacing a call still pending.
    void start(int ms, std::function<void()> fn);
    void cancel() noexcept;
    bool pending() const { return !id_.empty(); }
    // Forgets the pending call without cancelling it: it still runs.
    void forget() { id_.clear(); }

  private:
    std::string id_;
};

// The header fields of the receipt being entered, as texts typed.
struct DraftHeader {
    std::string supplier, note, paid, loc;
};

struct DraftMemory {
    WindowTimer autosave;    // the automatic save waiting to run
    std::string saved_last;  // the signature of the draft stored last ("" none)
    DraftHeader header;      // the header as the form showed it last
    bool restoring = false;  // a draft is being put back into the form
};

// A confirmed receipt opened for editing.
struct EditMemory {
    Record waiting;  // the receipt handed over, not yet taken by a form (null none)
    Record editing;  // the open edit: id, no, created_at, hdr (null none)
    std::optional<std::string> sig;  // the form's signature when the edit was loaded
    bool open() const { return !editing.is_null(); }
};

// A receipt being sent to another store.
struct PostingMemory {
    WindowTimer poll;       // the check for the sending's end
    bool running = false;   // a sending has not ended yet
    int limit_ms = 60000;   // how long the window waits for the other store's answer
    // The reference the other store books the receipt under, kept with what was sent until
    // that store is known to have written it: the same receipt sent again after an answer
    // that never came is answered with the first one, never written twice.
    std::string ref;
    std::string ref_of;
};

}  // namespace varokan::app
