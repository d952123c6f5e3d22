// The management dashboard: one scrollable page of the day's figures and lists, built from
// one read of the dashboard data. A page built a short while ago for the same user is shown
// again while nothing it shows has changed; with live refresh on, a change in the day's
// business rebuilds it within about five seconds. The data are read before anything on
// screen changes: a failed read leaves the page shown (and is logged), never a blank page.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screen.h"
#include "app/screens/dashboard/kpi_row.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::ui {
class ScrollableFrame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class DashboardHost;

// How often the live check looks at the day's signature.
inline constexpr int DASH_LIVE_MS = 5000;

// What one build reads before it draws: the day's figures, the extras (null when they
// could not be read), the day's signature (null likewise) and the key-figure row's reads.
struct DashInputs {
    Record data;
    Record extra = nullptr;
    Record sig = nullptr;
    TimePoint now;
    KpiReads kpi;
};

class DashboardScreen : public Screen {
  public:
    DashboardScreen(AppContext& ctx, DashboardHost& host) : Screen(ctx), host_(host) {}
    void build(ui::Widget* parent) override;
    // F5 on the dashboard builds it anew.
    void refresh() override { show_dashboard(true); }
    // Shows the dashboard: the kept page again unless `force`, the key (view signature,
    // user) changed or the page is DASH_REUSE_SEC old; else a page built anew.
    void show_dashboard(bool force = false);

    // The scrolled page of the latest build (tests look at it); null before one.
    ui::ScrollableFrame* container() const { return container_; }

  private:
    bool reuse_kept(const Record& key, bool force);
    void _show_dashboard_build(const DashInputs& in);
    // ----- The sections, in the page's order -----
    void second_row(const DashInputs& in);
    void third_row(const DashInputs& in);
    // Puts a notice in an empty page area after a failed read.
    void unread_notice(const std::string& why);

    DashboardHost& host_;
    ui::Widget* area_ = nullptr;  // the page area it was built into
    ui::ScrollableFrame* container_ = nullptr;
};

// Reads what one build draws from; throws when the day's figures cannot be read.
DashInputs read_dash_inputs(AppContext& ctx);

// Arms the live check when the shop switched live refresh on and none is pending.
void arm_dash_live(AppContext& ctx, DashboardHost& host);
// One live check: while the dashboard is on screen, rebuilds it when the day's signature
// moved (not while a dialog holds the grab, the window is minimised or the server is
// lost), then arms the next check; the chain ends when the dashboard is left.
void _dash_live(AppContext& ctx, DashboardHost& host);

// The dashboard of a window; the placeholder page where the context has no window.
std::unique_ptr<Screen> make_dashboard_screen(AppContext& ctx);

}  // namespace varokan::app
