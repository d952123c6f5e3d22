// The right-click menu of a product tile: starring it and arranging the quick-pick order.
//
// Outside the quick-pick chip (or while a search text stands, when that chip shows search
// results, or for a product not starred) a right click only flips the product's star. On a
// starred product of the quick-pick chip it opens a menu at the pointer with the product's
// place and the moves. The commands hold the values of the moment the menu opened; the
// moves read the order afresh.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/popup_menu.h"
#include "app/kits/window_kits.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/tile_grid.h"
#include "app/screens/pos/till_host.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int TILE_MENU_WIDTH = 300;
constexpr size_t HEADER_NAME_CHARS = 34;
constexpr size_t QUESTION_NAME_CHARS = 40;
constexpr int SCREEN_MARGIN = 8;  // screen px kept free at the screen's right and bottom edges

using ui::to_int;

// Moves the menu window so that its top left corner is at the pointer, kept on the screen.
void place_at_pointer(ui::Toplevel* win, int x_root, int y_root) {
    if (!win) return;
    ui::Tk& tk = ui::Tk::get();
    try {
        tk.update_idletasks();
        const int sw = to_int(tk.call({"winfo", "screenwidth", win->path()}), 1920);
        const int sh = to_int(tk.call({"winfo", "screenheight", win->path()}), 1080);
        double s = win->scaling_factor();
        if (!(s > 0)) s = 1.0;
        const int h = win->req_height();
        const int x = std::max(0, std::min(x_root, sw - static_cast<int>(TILE_MENU_WIDTH * s) - SCREEN_MARGIN));
        const int y = std::max(0, std::min(y_root, sh - h - SCREEN_MARGIN));
        const int logical_h = std::max(1, static_cast<int>(std::nearbyint(h / s)));
        win->geometry(std::to_string(TILE_MENU_WIDTH) + "x" + std::to_string(logical_h) + "+" +
                      std::to_string(x) + "+" + std::to_string(y));
    } catch (const std::exception&) {
        // The menu stays where the popup kit put it.
    }
}

std::optional<Record> product_of(StoreInterface& st, const std::string& pid) {
    const ProductList products = st.products();
    if (!products) return std::nullopt;
    for (const Record& p : *products)
        if (text_of(p.value("id", Record(""))) == pid) return p;
    return std::nullopt;
}

bool only_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void TileGrid::_tile_menu(const ui::Event& e, const std::string& pid) {
    PosPage* page = host_.live_page();
    const std::string query = page && page->search_var ? trim(page->search_var->get()) : "";
    const std::optional<Record> product = product_of(store(), pid);
    if (!product || host_.grid_chip() != QUICK_TAB || !query.empty() ||
        !truth_of(product->value("quick", Record(false)))) {
        host_._pos_toggle_quick(pid);
        return;
    }
    const std::vector<std::string> ids = host_._quick_ids();
    const int n = static_cast<int>(ids.size());
    const auto at = std::find(ids.begin(), ids.end(), pid);
    const int cur = at == ids.end() ? 0 : static_cast<int>(at - ids.begin()) + 1;
    const std::string name = text_of(product->value("name", Record("")));

    const auto move = [this, pid](std::string where) {
        return [this, pid, where] { host_._quick_move(pid, where); };
    };
    std::vector<std::optional<PopupItem>> items;
    items.push_back(PopupItem{cut_chars(name, HEADER_NAME_CHARS) + "  —  " + std::to_string(cur) +
                                  "-ci yer",
                              {}, "", false});
    items.push_back(std::nullopt);
    items.push_back(PopupItem{"⏮  Birinci et", move("0"), "", cur > 1});
    items.push_back(PopupItem{"◀  Sola (bir yer)", move("left"), "", cur > 1});
    items.push_back(PopupItem{"▶  Sağa (bir yer)", move("right"), "", cur < n});
    items.push_back(PopupItem{"⏭  Sonuncu et", move(std::to_string(n - 1)), "", cur < n});
    items.push_back(PopupItem{"🔢  Yerini yaz…",
                              [this, pid, name, n, cur] { _tile_menu_to_pos(pid, name, n, cur); }, ""});
    items.push_back(std::nullopt);
    items.push_back(PopupItem{"☆  Tez seçimdən çıxar", [this, pid] { host_._pos_toggle_quick(pid); }, ""});
    ui::Toplevel* win = ctx_.kits().popups()._popup_menu(&till_host_.till_window(), items, TILE_MENU_WIDTH);
    place_at_pointer(win, e.x_root, e.y_root);
}

void TileGrid::_tile_menu_to_pos(const std::string& pid, const std::string& name, int n, int cur) {
    const std::optional<std::string> typed = ctx_.dialogs().ask_secret(
        "Yeri",
        "«" + cut_chars(name, QUESTION_NAME_CHARS) + "» neçənci yerdə olsun? (1–" + std::to_string(n) +
            ", soldan sağa)",
        "", std::to_string(cur));
    const std::string digits = typed ? trim(*typed) : "";
    if (!only_digits(digits)) {
        host_._focus_search();
        return;
    }
    // A long run of digits names a place past the end: the move puts it last.
    const std::string place = digits.size() > 9 ? std::to_string(n) : std::to_string(std::stoll(digits) - 1);
    host_._quick_move(pid, place);
}

}  // namespace varokan::app
