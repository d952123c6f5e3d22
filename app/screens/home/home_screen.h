// The tile home page, the start page of the tiles shell: every screen of the user's menu as
// a large tile, grouped and coloured by menu group, some with a short live figure; on the
// right today's summary with a seven-day bar chart (for users who may open the dashboard)
// and the large new-sale button (for users who may open the till). The page keeps no state:
// it is built anew on every opening, with the figures of that moment.
//
// Window thread only.
#pragma once

#include <string>

#include "app/screen.h"
#include "store/record.h"

namespace varokan::app {

class HomeHost;
struct HomeFigures;

// ----- The page's rules -----
// A group's header: its title in capitals, without language tailoring ("GÜNDƏLIK").
std::string home_group_header(const std::string& group_key);
// A tile's height: 122 px in the groups "GÜNDƏLİK" and "ANBAR", else 100 px.
int home_tile_height(const std::string& group_key);
// A day's bar against the week's scale `m` (the best day, at least 1): 92 × v ÷ m px cut
// toward zero, never below 4.
int home_bar_height(double v, double m);
// The weekday labels of the chart, Monday first.
const std::string& home_weekday_label(int weekday);

inline constexpr int HOME_TILE_WIDTH = 158;
inline constexpr int HOME_TILES_A_ROW = 5;
inline constexpr int HOME_CHART_HEIGHT = 120;

class HomeScreen : public Screen {
  public:
    HomeScreen(AppContext& ctx, HomeHost& host) : Screen(ctx), host_(host) {}
    // The whole opening: the view becomes "home", the tile bar is built again, the page
    // area emptied and the page built into it.
    void show();
    // Builds the page into the (emptied) page area `parent`.
    void build(ui::Widget* parent) override;

  private:
    void tiles(ui::Widget* column, const HomeFigures& info);
    void tile(ui::Widget* grid, int index, const std::string& view, const std::string& name,
              const std::string& color, bool tall, const std::string& figure);
    void summary(ui::Widget* column, const Record& dd);
    void chart(ui::Widget* card, const Record& days);
    void new_sale(ui::Widget* column);

    HomeHost& host_;
};

}  // namespace varokan::app
