/*
 * Turns a click on the start screen into navigation or a window. The stock shortcut passes its
 * filter through the window's shared memory, and the reminder shortcut chooses its target by the
 * record's key.
 */
#include "app/screens/home/home_openers.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/branches/branches_open.h"
#include "app/screens/inventory/expiry_split_window.h"
#include "app/shell/screen_memory.h"

namespace varokan::app {

namespace {

constexpr int REMINDER_EXPIRY_DAYS = 7;

}  // namespace

void _home_open_stock(AppContext& ctx, const std::string& flt) {
    const std::vector<std::string> views = ctx._allowed_views();
    // Checked before the filter is set, so a user without the stock screen leaves no filter
    // behind.
    if (std::find(views.begin(), views.end(), "inventory") == views.end()) {
        ctx._navigate("products");
        return;
    }
    std::optional<std::string>& preset = ctx.memory().inv_preset;
    // Must be set before `_navigate`, because the stock screen reads it while being built.
    preset = flt;
    try {
        ctx._navigate("inventory");
    } catch (...) {
        // Clears the filter on failure too, then lets the caller see the error.
        preset.reset();
        throw;
    }
    // The stock screen took it while it was built; a refused or kept page leaves nothing.
    preset.reset();
}

void _home_reminder_open(AppContext& ctx, const Record& r) {
    const Record key = r.is_object() ? r.value("key", Record()) : Record();
    // Also covers a record that is not an object, whose key was read as null.
    if (!key.is_string()) return;
    const std::string k = key.get<std::string>();
    try {
        if (k == "expiry")
            ExpirySplitWindow::_expiry_split_window(ctx, REMINDER_EXPIRY_DAYS);
        else if (k == "cust_late")
            ctx._navigate("customers");
        else if (k == "sup_late")
            ctx._navigate("suppliers");
        else if (k == "shift_open")
            ctx._navigate("shifts");
        else if (k == "br_tr")
            open_branches_window(ctx, "Köçürmələr");
    } catch (const std::exception& e) {
        ctx.dialogs().error("Xatırlatma", e.what());
    }
}

}  // namespace varokan::app
