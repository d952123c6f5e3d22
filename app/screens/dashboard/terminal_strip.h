// The terminal strip of a server computer: a line "🖧  Kompüterlər:" with a chip per
// client till that has reported to this computer's LAN server, green while the till is
// online and red once it is not, saying who works there, how many offline sales it is still
// sending and how many of its sends failed. A click on the chip of a till with failed
// offline operations opens their window (terminal_errors_window.h).
//
// A host makes the strip with `term_strip_show` and places it; the strip then follows the
// tills by itself every 5 s while it exists, and redraws its chips only when what they show
// has changed; chips that do not fit on the strip's line go on to further lines. Its pending
// pass is kept in `DashboardMemory::term_after`, the same handle the dashboard's computers
// panel keeps its own in, so starting either cancels the other's.
//
// The chips are worked out by `term_chips` from the till records alone, so that every rule
// can be checked without a window.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"
#include "ui/frame.h"

namespace varokan::app {

class AppContext;

// One chip: whether its till is online, its text and the till's record when the chip opens
// its failed operations (null when it opens nothing).
struct TermChip {
    bool online = false;
    std::string text;
    Record errors_till;
};

// What decides a redraw, one entry per till in drawing order: name, user, online, the
// minute of the last report ("%H:%M"), pending, failed, and whether errors is non-empty.
struct TermSigEntry {
    std::string name, user;
    bool online = false;
    std::string last_hm;
    int64_t pending = 0, failed = 0;
    bool has_errors = false;
    bool operator==(const TermSigEntry&) const = default;
};
using TermSignature = std::vector<TermSigEntry>;

// The tills in drawing order: by name in code-point order; tills of one name in the order
// they first reported (`since`, then their key).
std::vector<const Record*> term_order(const std::map<std::string, Record>& terminals);
// The signature and the chips of the tills at `now`, both in drawing order.
TermSignature term_signature(const std::vector<const Record*>& tills, TimePoint now);
std::vector<TermChip> term_chips(const std::vector<const Record*>& tills, TimePoint now);

// The strip frame: what it shows now and what a click on a chip opens.
class TermStrip : public ui::Frame {
  public:
    TermStrip(ui::Widget* parent, AppContext& ctx);

    // The signature of the chips drawn last; none before the first fill.
    const std::optional<TermSignature>& sig() const { return sig_; }
    // Opens the failed operations of a till (the record as its chip was drawn); the
    // terminal errors window unless a caller puts something else in place.
    std::function<void(const Record&)> on_errors;

    // Whether this object still lives (the memory's reference lapses with it).
    std::weak_ptr<void> life() const { return life_; }

  private:
    friend void _term_strip_fill(AppContext& ctx);
    void fill(TimePoint at, const std::map<std::string, Record>& terminals);
    void draw(const std::vector<TermChip>& chips);
    void draw_chip(const TermChip& chip);
    // Places the title and the chips from the left, line after line: a chip that does not
    // fit in what is left of its line begins the next, so that a narrow strip cuts no till
    // off; the strip takes the height of its lines.
    void flow();

    AppContext& ctx_;
    std::optional<TermSignature> sig_;
    int flowed_width_ = -1;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

// One pass of the strip named in the window's memory: cancels the pending pass (the panel's
// too), and while the strip exists arms the next one 5 s on before anything is read, then
// takes one copy of the LAN server's tills and redraws the chips when they changed. No
// strip, or one that ended, ends the loop. Safe to call at any time.
void _term_strip_fill(AppContext& ctx);

// Makes the strip in `parent`, notes it in the window's memory as the strip shown now and
// fills it at once; the host places it. Returns the strip.
TermStrip* term_strip_show(AppContext& ctx, ui::Widget* parent);

}  // namespace varokan::app
