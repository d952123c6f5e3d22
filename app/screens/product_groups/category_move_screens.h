// Where the category move and the supplier assignment start and what the screen does after
// a move: the product screen's entries, and the completion step any screen that offers a
// move shares (reload its filter list, refill its table, a "✅  " line in its information
// label for 4 seconds, then the usual selection line back).
//
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace varokan::ui {
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ProductsScreen;

// What a screen with a move gives the completion step. Every function runs on the window
// thread; `info` gives null once the screen is gone.
struct MovedScreen {
    std::function<void()> reload_filter;  // its failure is ignored
    std::function<void()> refill;         // its failure goes to the window's error handling
    std::function<ui::Label*()> info;
    std::function<void()> restore_info;   // the usual line back, 4 s later, while `info` lives
};

inline constexpr int MOVE_NOTE_MS = 4000;

// The success lines of the two moves.
std::string category_moved_text(int64_t n, const std::string& cat);
std::string supplier_assigned_text(int64_t n, const std::string& name);

// The completion step of a move on `screen` with the success line `text`.
void finish_move(AppContext& ctx, const MovedScreen& screen, const std::string& text);

// The product screen's entries: the selected products into the category dialog and into
// the supplier dialog, each with the product screen's completion.
void _products_set_category(AppContext& ctx, ProductsScreen& screen);
void _products_set_supplier(AppContext& ctx, ProductsScreen& screen);

// Fills the product screen's hooks of the two moves; `shown` gives the product screen on
// view (null when another screen is shown, and then the hook does nothing).
void install_product_moves(AppContext& ctx, std::function<ProductsScreen*()> shown);

}  // namespace varokan::app
