// The dashboard page: its kept page, its build order and its live check.
#include "app/screens/dashboard/dashboard_screen.h"

#include <exception>

#include "app/fixed_tables/tables.h"
#include "app/lifecycle/error_log.h"
#include "app/look/look.h"
#include "app/screens/dashboard/attention_card.h"
#include "app/screens/dashboard/cash_desk_row.h"
#include "app/screens/dashboard/category_card.h"
#include "app/screens/dashboard/computers_panel.h"
#include "app/screens/dashboard/dash_header.h"
#include "app/screens/dashboard/dash_texts.h"
#include "app/screens/dashboard/dashboard_host.h"
#include "app/screens/dashboard/kpi_row.h"
#include "app/screens/dashboard/quick_tiles.h"
#include "app/screens/dashboard/sales_card.h"
#include "app/screens/dashboard/top_goods_card.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "app/shell/screen_memory.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

// Shows the dashboard either by putting the kept page back or by reading everything first and then
// building a new page, and watches the day's signature on a timer to decide when to rebuild. The
// screen object holds the page area and the scrolled container; the signature, the kept page's key
// and age and the timer flag sit in the window's DashPageState and so outlast one screen. A build
// reads its inputs, drops the kept page, draws the sections and only then keeps the result. The
// timer chain runs in free functions that reach the screen through the host.
constexpr const char* DASHBOARD_VIEW = "dashboard";
constexpr int EXTRA_TOP_N = 10;

DashPageState& page_state(AppContext& ctx) { return ctx.memory().dash.page; }

// The same cell and padding serve a new page, a page put back and the failure notice, so a reused
// page returns exactly where it stood.
Record page_grid() {
    return Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 22}, {"pady", 18}};
}

// The store's value, or null (noted in the log) when it cannot be read.
template <class Read>
Record read_or_null(AppContext& ctx, const char* what, Read read) {
    try {
        return read();
    } catch (const std::exception& e) {
        log_note(ctx.mode(), std::string("İdarəetmə paneli: ") + what + " oxunmadı\n" + e.what());
        // Later steps test for this null: a null stored day signature never counts as a change,
        // and a null view signature keeps the page out of the cache.
        return nullptr;
    }
}

// A modal dialog holds the grab, the window is minimised, or the server is lost.
bool live_busy(AppContext& ctx, DashboardHost& host) {
    ui::Tk& tk = ui::Tk::get();
    // Tk answers "grab current" with an empty string when no window of the application holds a
    // grab.
    if (!tk.call({"grab", "current"}).empty() || host.net_down()) return true;
    const ui::Widget* area = ctx.content_parent();
    return area && tk.call({"wm", "state", tk.call({"winfo", "toplevel", area->path()})}) == "iconic";
}

bool live_changed(AppContext& ctx, DashboardHost& host) {
    // Leaves before the signature is read, so the stored one stays as it was and a change made
    // while a dialog was open is still found by the first check after it closes.
    if (live_busy(ctx, host)) return false;
    DashPageState& st = page_state(ctx);
    const Record sig = ctx.shop_store()->dashboard_signature();
    // A null stored signature gives nothing to compare with: this check only records a baseline,
    // and the next one can report a change.
    const bool moved = !st.sig.is_null() && sig != st.sig;
    st.sig = sig;
    return moved;
}

void schedule_live(AppContext& ctx, DashboardHost& host) {
    // The flag marks a check as pending and keeps arm_dash_live from starting a second chain. The
    // timer holds bare pointers, so the context and the host must outlive it.
    page_state(ctx).live_on = true;
    AppContext* c = &ctx;
    DashboardHost* h = &host;
    host.schedule("_dash_live", DASH_LIVE_MS, [c, h] { _dash_live(*c, *h); });
}

}  // namespace

DashInputs read_dash_inputs(AppContext& ctx) {
    StoreInterface& store = *ctx.shop_store();
    DashInputs in;
    // A failure here or in read_kpi leaves the function and stops the build; the two reads between
    // them only leave a null.
    in.data = store.dashboard_data();
    in.extra = read_or_null(ctx, "dashboard_extra", [&] { return store.dashboard_extra(EXTRA_TOP_N); });
    in.sig = read_or_null(ctx, "dashboard_signature", [&] { return store.dashboard_signature(); });
    // One clock reading serves both the key figures' day window and the header, so the two cannot
    // fall on different days when a build runs across midnight.
    in.now = now();
    in.kpi = read_kpi(ctx, in.now);
    return in;
}

void DashboardScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_dashboard(false);
}

bool DashboardScreen::reuse_kept(const Record& key, bool force) {
    ui::Widget* cached = host_.kept_page();
    if (!cached) return false;
    const DashPageState& st = page_state(ctx_);
    // A null view signature is refused even if the stored key equals it, since two failed reads do
    // not show that nothing changed.
    const bool ok = !force && !key[0].is_null() && st.vkey == key && dash_page_fresh(host_.seconds() - st.built);
    if (!ok) return false;
    // The area is emptied before the kept page goes back into its cell. Leaving the dashboard ends
    // the timer chain, so it is armed again here. The stored day signature is not renewed, so the
    // next check can also find a change made while the page was away.
    ctx_._clear_content();
    cached->grid(page_grid());
    arm_dash_live(ctx_, host_);
    return true;
}

void DashboardScreen::show_dashboard(bool force) {
    // Read before the data on purpose of order: if a change moves this signature between the two
    // reads, the page is kept under the older key and the next visit builds it anew.
    const Record vsig = read_or_null(ctx_, "dashboard_view_sig", [&] { return ctx_.shop_store()->dashboard_view_sig(); });
    const Record& user = ctx_.signed_in_user();
    // The user name is in the key so that a page built for one user is not shown to the next, even
    // with an equal signature.
    const Record key = Record::array({vsig, user.is_object() ? member(user, "username") : Record(nullptr)});
    if (reuse_kept(key, force)) return;
    DashInputs in;
    try {
        in = read_dash_inputs(ctx_);
    } catch (const std::exception& e) {
        // The page on screen stays as it is; an empty area says why it is empty.
        unread_notice(e.what());
        throw;
    }
    // Must come after the reads, so that a failed one leaves the kept page usable, and before the
    // build, whose emptying of the area then destroys the old page.
    host_.forget_kept_page();
    _show_dashboard_build(in);
    DashPageState& st = page_state(ctx_);
    if (!vsig.is_null() && container_ && container_->exists() && !host_.kiosk()) {
        host_.keep_page(container_);
        st.vkey = key;
        st.built = host_.seconds();
    }
}

void DashboardScreen::unread_notice(const std::string& why) {
    if (!area_) return;
    // Only a child with a geometry manager is on screen; a kept page taken off it still exists but
    // has none. An earlier notice counts as shown, so notices do not pile up.
    for (const auto& child : area_->children())
        if (child->exists() && !child->manager().empty()) return;  // a page is shown
    auto* notice = area_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    notice->grid(page_grid());
    notice->make<ui::Label>(Record{{"text", UNREAD_CARD},
                                   {"font", Record{{"size", 16}, {"weight", "bold"}}},
                                   {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"anchor", "w"}});
    notice->make<ui::Label>(Record{{"text", "İdarəetmə panelinin göstəriciləri oxunmadı: " + why},
                                   {"font", Record{{"size", 13}}},
                                   {"text_color", ctx_.look()._muted()},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 0})}});
}

void DashboardScreen::_show_dashboard_build(const DashInputs& in) {
    ctx_._clear_content();
    container_ = area_->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    container_->grid(page_grid());
    // Stored before the check is armed, so the first check compares with the signature read for
    // this build.
    page_state(ctx_).sig = in.sig;
    arm_dash_live(ctx_, host_);

    // The header's callbacks capture the host and not this screen, so they do not depend on this
    // object's life.
    DashboardHost* host = &host_;
    dash_header(ctx_, container_, in.extra, in.now, [host] { host->refresh_shown(); },
                [host](ui::Widget* row) { host->add_chat_button(row); });
    if (host_.shell() == "rail") _quick_tiles(ctx_, host_, container_);
    // Runs before the cash desk row, which takes its sales, change and yesterday's revenue from
    // this result.
    const KpiOutput kpi = kpi_row(ctx_, container_, in.data, in.extra, in.kpi);
    _kassa_row(ctx_, container_, kpi.today_sales, kpi.chg, kpi.yest);
    second_row(in);
    third_row(in);
}

void DashboardScreen::second_row(const DashInputs& in) {
    auto* row = container_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 14})}});
    // The shared uniform group holds the widths at 5 to 3 whatever the cards contain: 1600 pixels
    // split into 1000 and 600.
    row->columnconfigure(0, Record{{"weight", 5}, {"uniform", "r2"}});
    row->columnconfigure(1, Record{{"weight", 3}, {"uniform", "r2"}});
    _sales_card(ctx_, row, in.data);
    // The top goods card reads an empty object as extras that could not be read.
    _top_goods_card(ctx_, row, in.extra.is_object() ? in.extra : Record::object());
}

void DashboardScreen::third_row(const DashInputs& in) {
    auto* trio = container_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    trio->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});
    for (int c = 0; c < 3; ++c) trio->columnconfigure(c, Record{{"weight", 1}, {"uniform", "tr"}});
    app::computers_panel(ctx_, trio, in.data.value("today_sales", Record()));
    attention_card(ctx_, trio, in.extra);
    _category_card(ctx_, trio, in.data, ctx_.look()._accent());
}

void arm_dash_live(AppContext& ctx, DashboardHost& host) {
    // After leaving and returning within one interval the old timer is still pending, so nothing
    // is armed and that timer carries the chain on.
    if (page_state(ctx).live_on || !dash_meta_on(ctx, "dash_auto")) return;
    schedule_live(ctx, host);
}

void _dash_live(AppContext& ctx, DashboardHost& host) {
    DashPageState& st = page_state(ctx);
    // Cleared first, because this timer has fired: a rebuild below can then arm the next one, and
    // a return on the next line leaves the flag down for a later visit to arm.
    st.live_on = false;
    if (ctx.view_now() != DASHBOARD_VIEW || !ctx.signed_in_user().is_object()) return;
    try {
        // A rebuild arms the next check itself.
        if (live_changed(ctx, host)) host.refresh_shown();
    } catch (const std::exception& e) {
        // The page shown stays; the next check tries again.
        log_note(ctx.mode(), std::string("İdarəetmə paneli yenilənmədi\n") + e.what());
    }
    // The flag is up again when a rebuild has armed a check; scheduling here as well would double
    // the chain.
    if (!st.live_on) schedule_live(ctx, host);
}

std::unique_ptr<Screen> make_dashboard_screen(AppContext& ctx) {
    if (DashboardHost* host = ctx.dashboard_host()) return std::make_unique<DashboardScreen>(ctx, *host);
    return std::make_unique<PlaceholderScreen>(ctx, DASHBOARD_VIEW);
}

}  // namespace varokan::app
