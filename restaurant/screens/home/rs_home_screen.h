// The restaurant back office's home page, the view "home" ("Xülasə") of the restaurant
// window: a greeting, four figures of the catalogue and the stock, the quick links to the
// screens the user may open, and the attention list of products running out and of
// dishes without a recipe, whose line opens the dialog that makes them ready goods.
//
// The page changes nothing itself: it reads the store's overview once per build and is
// built anew on every opening; nothing refreshes it while it is shown, except the dialog
// of dishes without a recipe after it changed dishes.
//
// Window thread only.
#pragma once

#include <string>

#include "app/screen.h"
#include "restaurant/screens/home/rs_home_texts.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::restaurant {

class ZidezizaDev;

class RsHomeScreen : public app::Screen {
  public:
    static constexpr int LINK_WIDTH = 360;
    static constexpr int LINK_HEIGHT = 48;
    static constexpr int COLUMN_GAP = 40;

    RsHomeScreen(app::AppContext& ctx, ZidezizaDev& window);
    ~RsHomeScreen() override;
    // The home page standing on `ctx`'s window; null when none stands.
    static RsHomeScreen* live(const app::AppContext& ctx);

    void build(ui::Widget*) override { show_home(); }
    void refresh() override { show_home(); }

    // Brings the recipe costs up to date and reads the overview, then (only when both
    // answered) empties the content area and builds the page.
    void show_home();

    // The page's parts as last built, for the tests.
    ui::Widget* _home_figures = nullptr;
    ui::Widget* _home_links = nullptr;
    ui::Widget* _home_attention = nullptr;

  private:
    void figures(ui::Widget* page, const Record& overview);
    void links(ui::Widget* column);
    void attention(ui::Widget* column, const Record& overview);
    void attention_row(ui::Widget* column, const HomeItem& item);
    std::string tone_colour(HomeTone tone) const;

    ZidezizaDev& window_;
};

// Rebuilds the home page when it is the view shown on `ctx`'s window; nothing otherwise.
void rs_home_rebuild(app::AppContext& ctx);

// The screen table's factory of the restaurant's "home" view.
app::ScreenFactory rs_home_factory();

}  // namespace varokan::restaurant
