// The program's own pieces of the start pages.
#include "app/screens/home/home_parts.h"

#include <exception>

#include "app/app_context.h"
#include "app/look/look.h"
#include "app/screens/home/blank_search.h"
#include "app/screens/home/calculator.h"
#include "app/screens/home/home_fetch.h"
#include "app/screens/home/home_info_text.h"
#include "app/screens/home/notes_card.h"
#include "app/list_tables/list_tables.h"
#include "app/shell/screen_memory.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/frame.h"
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

// The weather and rates of the cache as one muted line in the chips holder `holder`.
void parts_info_line(AppContext& ctx, const WidgetRef& holder) {
    ui::Widget* host = ui::find_live_widget(ctx.tables().root(), holder.path);
    if (!host || host != holder.page) return;
    while (!host->children().empty()) host->children().back()->destroy();
    const HomeInfoText parts = _home_info_text(ctx, {"USD", "EUR", "RUB", "TRY"});
    host->make<ui::Label>(Record{{"text", parts.line()},
                                 {"font", Record{{"size", 13}}},
                                 {"text_color", ctx.look()._muted()}})
        ->pack();
}

void parts_info_load(AppContext& ctx, ui::Widget* holder) {
    HomeInfoTarget target;
    target.holder = WidgetRef{holder, holder->path()};
    AppContext* c = &ctx;
    target.rebuild_chips = [c, ref = target.holder] { parts_info_line(*c, ref); };
    _home_info_load(ctx, std::move(target));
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
    parts.info_load = parts_info_load;
    parts.notes_card = [](AppContext& ctx, ui::Widget* parent) -> ui::Widget* {
        return _home_notes_card(ctx, parent);
    };
    parts.calculator = _home_calculator;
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
