// The program's own pieces of the start pages.
#include "app/screens/home/home_parts.h"

#include <exception>

#include "app/app_context.h"
#include "app/look/look.h"
#include "app/screens/home/blank_search.h"
#include "app/screens/home/calculator.h"
#include "app/screens/home/home_fetch.h"
#include "app/screens/home/fx_window.h"
#include "app/screens/home/home_chips.h"
#include "app/screens/home/home_city.h"
#include "app/screens/home/home_info.h"
#include "app/screens/home/home_openers.h"
#include "app/screens/home/weather_window.h"
#include "app/screens/home/notes_card.h"
#include "app/list_tables/list_tables.h"
#include "app/shell/screen_memory.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Reads the home figures in one go and hands on the two parts the tiles page uses. Both are moved,
// not copied, as `info` ends with this call. A null dashboard record passes through as null, and
// the page then leaves out today's summary.
HomeFigures parts_home_info(AppContext& ctx) {
    HomeInfo info = _home_info(ctx);
    HomeFigures out;
    out.texts = std::move(info.figures);
    out.dd = std::move(info._home_dd);
    return out;
}

// The chips holder `holder` as the fetch's target: its chips drawn from the cache, the
// weather chip opening the weekly window (whose city button reloads this holder), a
// currency chip the converter (whose star repaints it).
HomeInfoTarget parts_chips_target(AppContext& ctx, ui::Widget* holder);

void parts_info_load(AppContext& ctx, ui::Widget* holder) { _home_info_load(ctx, parts_chips_target(ctx, holder)); }

// The holder `ref` while it lives, else null.
ui::Widget* parts_live(AppContext& ctx, const WidgetRef& ref) {
    ui::Widget* w = ui::find_live_widget(ctx.tables().root(), ref.path);
    // Another widget may since have taken the same path, so the one found must also be the very
    // widget remembered. `ref.page` is only compared here, not followed, so it may point at a
    // widget that is gone.
    return w == ref.page ? w : nullptr;
}

HomeInfoTarget parts_chips_target(AppContext& ctx, ui::Widget* holder) {
    AppContext* c = &ctx;
    HomeChipOpeners open;
    open.weather = [c](ui::Widget* host) {
        _home_weather_window(*c, host, [c](ui::Widget* chips) {
            // The city may be picked long after the chips were drawn, so the callback keeps
            // pointer and path and looks the holder up again. If the page has been left meanwhile,
            // nothing is reloaded.
            _home_city_pick(*c, chips, [c, ref = WidgetRef{chips, chips->path()}] {
                if (ui::Widget* live = parts_live(*c, ref)) parts_info_load(*c, live);
            });
        });
    };
    open.fx = [c](ui::Widget* host) {
        FxWindowHooks hooks;
        hooks.home_currs = [c] { return _home_currs(*c); };
        hooks.repaint = [c, ref = WidgetRef{host, host->path()}] {
            // A fresh target is made for the live holder, so the repainted chips get openers of
            // their own. This only sets the chips, while a new city goes through the full load.
            if (ui::Widget* live = parts_live(*c, ref)) _home_info_set(*c, parts_chips_target(*c, live));
        };
        _home_fx_window(*c, host, std::move(hooks));
    };
    HomeInfoTarget target;
    target.holder = WidgetRef{holder, holder->path()};
    // The openers are copied into the closure, because the local set ends with this call.
    target.rebuild_chips = [c, holder, open] { _home_chips(*c, holder, open); };
    return target;
}

HomeParts own_parts() {
    HomeParts parts;
    parts.home_info = parts_home_info;
    parts.info_load = parts_info_load;
    parts.notes_card = [](AppContext& ctx, ui::Widget* parent) -> ui::Widget* {
        return _home_notes_card(ctx, parent);
    };
    parts.calculator = _home_calculator;
    parts.open_stock = _home_open_stock;
    parts.reminder_open = _home_reminder_open;
    parts.qs_build = _qs_build;
    parts.branch_incoming = [](AppContext&) { return size_t{0}; };
    return parts;
}

}  // namespace

HomeParts& home_parts() {
    static HomeParts parts = own_parts();
    return parts;
}

// Assigns into the same object, so a reference taken from `home_parts()` earlier stays valid and
// sees the program's own pieces again.
void reset_home_parts() { home_parts() = own_parts(); }

}  // namespace varokan::app
