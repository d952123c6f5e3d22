// The dashboard's computers panel "🖥  Kompüterlər": this computer, the tills of the local
// network, the paired phones and, where this computer serves no network, the other tills of
// today's receipts, each with its state mark ("●" online, "○" offline) and one short value
// (today's receipts, offline operations queued or failed, or since when a till is offline).
//
// On the computer that serves the network the panel follows the tills by itself every 5 s
// (15 s where only the phone till service runs); its loop ends with the panel's body. Each
// pass redraws only when its lines changed, so an idle panel makes and destroys nothing.
//
// The lines are worked out by `comp_lines` from plain values, apart from the widgets, so that
// every rule can be checked without a window.
//
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"
#include "ui/frame.h"

namespace varokan::app {

class AppContext;

// Today's receipts per till name: every entry of the dashboard's `today_sales` counts 1
// under its `terminal`, "Kassa 1" when that is empty or missing.
using TillCounts = std::map<std::string, int64_t>;
TillCounts comp_today_counts(const Record& today_sales);

// The paired phones as the phone till service sees them: the ids seen in the last 10 minutes
// and the store's list of paired phones (records with `id`, `name`, `user`).
struct PhoneView {
    std::set<std::string> live;
    Record devices = Record::array();
};

// What one pass of the panel reads.
struct CompInputs {
    std::string me;     // this computer's till name
    TillCounts sales;   // fixed when the page was built
    // The LAN server's till records by computer key, present while this computer serves
    // the local network.
    std::optional<std::map<std::string, Record>> terminals;
    std::optional<PhoneView> phones;  // present where the phone till service runs
    TimePoint now;                    // for the tills' age
    // Whether today's entries were read: without them no count is shown as a figure ("—")
    // and no other till of today's entries is listed.
    bool counted = true;
};

// One line of the panel. `error_till` is the server's record of a till whose failed
// offline operations the line opens, null when it opens nothing.
struct CompLine {
    std::string icon, name, value;
    Record error_till;
    bool operator==(const CompLine& o) const {
        return icon == o.icon && name == o.name && value == o.value &&
               error_till.is_null() == o.error_till.is_null();
    }
};

// The lines of one pass, in the panel's order: this computer first; then on a server the
// network's tills by name and the phones; elsewhere the phones and the other tills of
// today's receipts by name (this computer and the phones left out).
std::vector<CompLine> comp_lines(const CompInputs& in);

// What decides a redraw: per line the icon, name, value and whether it has an error till
// (not the till's error list itself).
using CompSignature = std::vector<CompLine>;

// The value of a line is shown in red: it opens failed operations or tells of an offline till.
bool comp_value_red(const CompLine& line);

// The body of the panel: the frame its lines are drawn into, with what its passes keep.
class CompBox : public ui::Frame {
  public:
    CompBox(ui::Widget* parent, AppContext& ctx, TillCounts sales, bool counted = true);

    // One pass: cancels the pending pass, gathers the lines, arms the next pass (5 s on a
    // server, 15 s with only the phone service) and redraws when the lines changed.
    void _comp_fill();

    // The lines drawn last, with the till records their clicks hand on: the signature of
    // the drawing (empty before the first).
    const std::vector<CompLine>& lines() const { return sig_; }

    // Opens the failed offline operations of a till (the record as its line was drawn);
    // until it is set, a click on such a value opens nothing. The panel's card step sets
    // it to the terminal errors window (terminal_errors_window.h).
    std::function<void(const Record&)> on_errors;

  private:
    CompInputs inputs() const;
    void draw(const std::vector<CompLine>& lines, bool note);
    void draw_line(const CompLine& line);
    void arm(int ms);

    AppContext& ctx_;
    TillCounts sales_;
    bool counted_;
    CompSignature sig_;
};

// The card step of the page build: the card in row 0, column 0 of `trio` (the page's third
// row of three equal columns), its head label ("şəbəkə" on a server, "bu gün" elsewhere),
// the body with today's counts of `today_sales` (not a list: they could not be read, and
// each count shows "—"), and the first pass. Returns the body.
CompBox* computers_panel(AppContext& ctx, ui::Widget* trio, const Record& today_sales);

}  // namespace varokan::app
