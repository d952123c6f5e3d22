// The blank start screen, the main page of the side-menu, top-menu and icon-rail shells: the
// shop's name, a large clock and date, the weather and currency chips, a large search field
// and quick links; for an administrator today's figures and reminders; for everybody the
// notes card. Typing in the field swaps the idle view for the search results, and emptying
// it brings the idle view back; only frames are packed and placed again, nothing is rebuilt.
//
// The page is built anew on every visit. The clock is a one-shot timer of its own label that
// re-arms itself at the start of each minute and ends with the label or when another view is
// shown. The large entry is marked on the page area for the Ctrl+F key, which reaches it
// only while it lives; the notes card is kept in the home memory for the notes refresh.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class HomeHost;
struct QuickSearch;

// ----- The page's rules -----
// The title: the shop's name trimmed, else the edition's title, else "Varokan".
std::string blank_title(const std::string& business_name, const std::string& mode);
// The clock "09:05" and the date "Bazar ertəsi, 3 mart 2025" of the local time `t`.
std::string blank_clock_text(TimePoint t);
std::string blank_day_text(TimePoint t);
// How long the clock waits after a run at `t`: to the same fraction of a second in the next
// minute, at least a second.
int blank_tick_delay_ms(TimePoint t);

// One quick link of the first row.
struct BlankLink {
    std::string view, text;
    bool new_product = false;  // opens the empty product card instead of the view
};
// The first row's links for the allowed views; "＋  Yeni mal" when the user may also edit goods.
std::vector<BlankLink> blank_links(const std::vector<std::string>& allowed, bool product_edit);
// Whether the technician left the feature "reports" on (the service login is never bound by
// the switches; switches that cannot be read switch nothing off).
bool blank_reports_on(AppContext& ctx);

// Today's sales against yesterday's up to the same time: "▲ +25%" in green, "▼ -40%" in red,
// or "—" without a colour when yesterday had nothing (0.004 or less).
struct BlankCompare {
    std::string text;
    std::optional<std::string> color;
    std::string subtitle;
};
BlankCompare blank_compare(double today, double yesterday_same);

// The reminders shown: the waiting branch transfers first (when there are any), then the
// store's, at most six.
inline constexpr size_t BLANK_REMINDERS = 6;
std::vector<Record> blank_reminders(const std::vector<Record>& store_reminders, size_t incoming);

inline constexpr int BLANK_FOCUS_MS = 150;

// Ctrl+F on the blank start screen: the keyboard into its large entry, the text selected;
// false when the page is gone.
bool blank_focus(AppContext& ctx);

// The figure tiles' texts that follow the tiles' width: captions and subtitles wrap, the big
// figures shrink to fit.
struct BlankTileTexts {
    std::vector<ui::Label*> wrapped;
    std::vector<ui::Label*> figures;
    std::vector<ui::Label*> halves;  // the stock tile's two titles, each in half a tile
};

class BlankScreen : public Screen {
  public:
    BlankScreen(AppContext& ctx, HomeHost& host) : Screen(ctx), host_(host) {}
    // Empties the page area and builds the page into it.
    void show();
    // Builds the page into the (emptied) page area `parent`.
    void build(ui::Widget* parent) override;

  private:
    // ----- The header half: title, clock, chips, search card, quick links -----
    void header();
    void search_card();
    void links();
    // ----- The lower half: figures, reminders, notes, hint, the results switch -----
    void figures();
    ui::Widget* figure_tile(ui::Widget* row, const std::string& caption,
                     const std::string& value, const std::optional<std::string>& color,
                     const std::string& view, const std::string& subtitle);
    ui::Widget* stock_tile(ui::Widget* row, double low, double out);
    void reminders();
    void notes();
    void results();

    HomeHost& host_;
    ui::Widget* page_ = nullptr;  // f
    ui::Frame* box_ = nullptr;    // the centred column
    ui::Frame* head_ = nullptr;
    ui::Frame* sb_ = nullptr;     // the search card
    ui::Entry* big_ = nullptr;
    ui::Frame* lower_ = nullptr;
    BlankTileTexts tile_texts_;
    std::vector<std::string> allowed_;
    std::string txt_, mut_, acc_;
};

}  // namespace varokan::app
