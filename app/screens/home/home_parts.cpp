// The program's own pieces of the start pages.
#include "app/screens/home/home_parts.h"

#include <exception>

#include "app/app_context.h"
#include "app/look/look.h"
#include "app/screens/home/blank_search.h"
#include "app/shell/screen_memory.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// The dashboard record behind the tiles' figures; null when it cannot be read.
HomeFigures parts_home_info(AppContext& ctx) {
    HomeFigures out;
    StoreInterface* store = ctx.shop_store();
    if (!store) return out;
    try {
        out.dd = store->dashboard_data();
    } catch (const std::exception& e) {
        log_unread("home dashboard_data", e);
        out.dd = nullptr;
    }
    return out;
}

void parts_notes_heading(AppContext& ctx, ui::Widget* card) {
    while (!card->children().empty()) card->children().back()->destroy();
    card->make<ui::Label>(Record{{"text", "📝  Qeydlər"},
                                 {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                 {"text_color", ctx.look()._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 12}});
}

void parts_open_stock(AppContext& ctx, const std::string& filter) {
    if (ctx._may_open("inventory")) {
        ctx.memory().inv_preset = filter;
        ctx._navigate("inventory");
    } else {
        ctx._navigate("products");
    }
}

void parts_reminder_open(AppContext& ctx, const Record& reminder) {
    const std::string key = text_of(reminder.value("key", Record("")));
    if (key == "cust_late") ctx._navigate("customers");
    if (key == "sup_late") ctx._navigate("suppliers");
    if (key == "shift_open") ctx._navigate("shifts");
}

HomeParts own_parts() {
    HomeParts parts;
    parts.home_info = parts_home_info;
    parts.info_load = [](AppContext&, ui::Widget*) {};
    parts.notes_fill = parts_notes_heading;
    parts.calculator = [](AppContext&) {};
    parts.open_stock = parts_open_stock;
    parts.reminder_open = parts_reminder_open;
    parts.qs_build = _qs_build;
    parts.branch_incoming = [](AppContext&) { return size_t{0}; };
    return parts;
}

}  // namespace

HomeParts& home_parts() {
    static HomeParts parts = own_parts();
    return parts;
}

void reset_home_parts() { home_parts() = own_parts(); }

}  // namespace varokan::app
