// The cash-desk section's reads of the window.
#include "app/screens/dashboard/cash_desk_section.h"

#include "app/app_context.h"
#include "app/lifecycle/known_servers.h"
#include "app/shell/screen_memory.h"

namespace varokan::app {

ReturnCounts today_return_counts(AppContext& ctx) {
    return returns_by_desk(ctx.memory().dash.page.today_returns);
}

DeskSection today_desk_section(AppContext& ctx, const Record& today_sales, std::size_t shown) {
    // Anything that is not a list counts as a day without lines, just as an empty list does, so
    // both look up this computer's desk name.
    const bool no_lines = !today_sales.is_array() || today_sales.empty();
    const std::string own =
        no_lines ? KnownServers::_terminal_name(ctx.shop_store(), ctx.signed_in_user()) : "";
    // The return counts are taken from memory on each call, not kept.
    return desk_section(today_sales, today_return_counts(ctx), own, shown);
}

}  // namespace varokan::app
