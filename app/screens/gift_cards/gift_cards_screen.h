// The gift cards screen "Hədiyyə kartları": every card with its status, balance, sale,
// buyer, last use and expiry; a search over codes, buyers and phones while the user types;
// the status filter; four totals over all cards; per card the history, the sale, the
// label, the slip and, for administrators, the refund and the void; and in the header the
// card check and, for administrators, the new batch and the validity of cards sold from
// now on.
//
// Built anew on every visit. While its table exists the screen is the one that
// `_gift_refresh` (gift_card_windows.h) reaches. Window thread only.
#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>

#include "app/screen.h"
#include "app/screens/gift_cards/gift_card_actions.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Frame;
class OptionMenu;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;

class GiftCardsScreen : public Screen {
  public:
    static constexpr int SEARCH_MS = 250;  // each key release refreshes after this pause

    // `hooks` empty: the real windows (gift_screen_hooks).
    explicit GiftCardsScreen(AppContext& ctx, std::optional<GiftScreenHooks> hooks = std::nullopt);
    ~GiftCardsScreen() override;

    void build(ui::Widget* parent) override;
    void refresh() override { _gift_refresh(); }

    void show_gift_cards();
    // Reads the cards for the filter and search text and the totals, and redraws both.
    void _gift_refresh();

    static GiftCardsScreen* live(const AppContext& ctx);

    // What the page shows, for tests; null before the build.
    ui::Entry* gift_q = nullptr;
    ui::SegmentedButton* gift_st = nullptr;
    ui::OptionMenu* gift_exp = nullptr;  // administrators only
    ui::Frame* gift_stats_row = nullptr;
    ListTable* gift_tree = nullptr;
    std::unique_ptr<GiftCardActions> actions;

  private:
    void header(ui::Widget* outer);
    void filter_bar(ui::Widget* outer);
    void validity_menu(ui::Widget* bar);
    void table(ui::Widget* outer);
    void tiles(const Record& stats);

    GiftScreenHooks hooks_;
    ui::Widget* area_ = nullptr;
    std::string tree_path_;
};

}  // namespace varokan::app
