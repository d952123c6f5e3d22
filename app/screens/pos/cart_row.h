// One row of the sale screen's cart list: plain Tk frames and labels (a themed widget per
// row made every scan slow), built once per line and rewritten in place when what the line
// shows changes. The row keeps the product id it acts on in `pid`, which the row's
// bindings read when they fire, so a row taken up again for another line acts on that one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

struct CartRow {
    std::shared_ptr<std::string> pid = std::make_shared<std::string>();
    ui::Widget* frame = nullptr;     // the whole row; destroying it removes the row
    ui::Widget* sum = nullptr;       // the line sum, top right
    ui::Widget* name = nullptr;      // the product name, top left
    ui::Widget* disc = nullptr;      // the discount line (placed only while there is one)
    ui::Widget* code = nullptr;      // the code line (never placed)
    ui::Widget* info = nullptr;      // the cost / wholesale / retail price line
    ui::Widget* controls = nullptr;  // − quantity + price ... stock ％ 🗑
    ui::Widget* calc = nullptr;      // the unit price text; opens the price dialog
    ui::Widget* qty = nullptr;       // the quantity; opens the quantity dialog
    ui::Widget* stock = nullptr;     // what is left to sell, red when the line is short
    std::optional<std::string> sig;  // what the row last showed; none right after building
    std::string bg;                  // the resting background (the card colour at building)
    // The widgets carrying the row background: frame, top line, sum, name, code, info,
    // disc, controls, calc, qty, the delete and discount buttons, stock.
    std::vector<ui::Widget*> bgw;
    // Which of the two optional sub lines are placed now.
    bool disc_shown = false, info_shown = false;
};

}  // namespace varokan::app
