#include "app/screens/branches/branches_window.h"

#include <algorithm>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/branches/panel_tab.h"
#include "app/screens/branches/transfers_tab.h"
#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

std::weak_ptr<BranchesWindow>& open_now() {
    static std::weak_ptr<BranchesWindow> w;
    return w;
}

// The tabs that a later screen fills; until then they say so.
void build_empty_tab(BranchesWindow& w, ui::Frame* body) {
    body->make<ui::Label>(Record{{"text", "Bu bölmə hazırlanır."}, {"text_color", w.ctx.look->_muted()}})
        ->pack(Record{{"pady", 40}});
}

// Looks every POLL_MS on the main window's timers until `job` has ended, then works its reply
// in with `finish` and hands the outcome to `then`.
void await_reply(ui::Widget* root, std::shared_ptr<BackgroundJob> job,
                 std::function<Record(const Record&)> finish, std::function<void(const Record&)> then) {
    root->after(BranchesWindow::POLL_MS, [root, job, finish, then] {
        if (job->running()) return await_reply(root, job, finish, then);
        const Record& got = job->result();
        Record r;
        try {
            r = finish(member(got, "err").is_null() ? got : filial::error_reply("net"));
        } catch (const std::exception& e) {
            r = filial::error_reply(e.what());
        }
        then(r);
    });
}

}  // namespace

std::vector<std::string> BranchesWindow::tabs_for(const Record& c) {
    if (!filial::linked(c)) return {BR_TAB_SETTINGS};
    std::vector<std::string> t{BR_TAB_PANEL, BR_TAB_TRANSFERS, BR_TAB_BACKUP};
    if (filial::is_centre(c)) t.push_back(BR_TAB_DEVICES);
    t.push_back(BR_TAB_SETTINGS);
    return t;
}

std::shared_ptr<BranchesWindow> BranchesWindow::current() {
    auto w = open_now().lock();
    return w && w->win ? w : nullptr;
}

std::shared_ptr<BranchesWindow> BranchesWindow::open(BranchesContext ctx, const std::string& tab) {
    if (!ctx.admin) {
        ctx.dialogs->info(BR_TITLE, "Filiallar bölməsi yalnız Admin üçündür.");
        return nullptr;
    }
    // Before a shop database is open (or after it was closed) there is no network to show.
    if (!ctx.store) {
        ctx.dialogs->info(BR_TITLE, "Mağazanın bazası açılmayıb.");
        return nullptr;
    }
    if (auto old = current()) old->close();
    const std::vector<std::string> names = tabs_for(filial::cfg(*ctx.store));
    const std::string first = first_tab(names, tab);
    std::shared_ptr<BranchesWindow> w(new BranchesWindow(std::move(ctx)));
    w->self_ = w;
    open_now() = w;
    w->build(names);
    w->seg->set(first);
    w->show(first);
    return w;
}

std::string BranchesWindow::first_tab(const std::vector<std::string>& names, const std::string& asked) {
    const std::string want = asked == "Ümumi hesabat" ? BR_TAB_PANEL : asked;
    return std::find(names.begin(), names.end(), want) != names.end() ? want : names.front();
}

std::string BranchesWindow::header_text(const Record& c) {
    const std::string name = field(c, "name");
    return name.empty() ? "🏬  Filiallar" : "🏬  Filiallar — " + name;
}

void BranchesWindow::build(const std::vector<std::string>& names) {
    Look& look = *ctx.look;
    win = ctx.root->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(BR_TITLE);
    win->transient(*ctx.root);
    if (ctx.remember) ctx.remember(win, "branches", "1240x780");
    auto* head = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 6})}});
    head->make<ui::Label>(Record{{"text", header_text(filial::cfg(*ctx.store))}, {"font", font_spec(20, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    Record values = Record::array();
    for (const std::string& n : names) values.push_back(n);
    seg = win->make<ui::SegmentedButton>(Record{{"values", values}, {"height", 34}}, [this](const std::string& t) { show(t); });
    seg->pack(Record{{"fill", "x"}, {"padx", 16}});
    make_body();
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
}

void BranchesWindow::make_body() {
    body = win->make<ui::Frame>(Record{{"fg_color", ctx.look->_card()}, {"corner_radius", 14}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({8, 16})}});
}

// Every tab is built afresh: nothing typed, switched or revealed on the last one survives.
void BranchesWindow::show(const std::string& tab) {
    if (!win) return;
    tab_ = tab;
    seg->set(tab);  // a tab shown by a caller is the one marked on the bar too
    tab_state.reset();
    body->destroy();
    make_body();
    if (tab == BR_TAB_SETTINGS) build_settings_tab(*this, body);
    else if (tab == BR_TAB_DEVICES) build_devices_tab(*this, body);
    else if (tab == BR_TAB_BACKUP) build_backup_tab(*this, body);
    else if (tab == BR_TAB_PANEL) build_panel_tab(*this, body);
    else if (tab == BR_TAB_TRANSFERS) build_transfers_tab(*this, body);
    else build_empty_tab(*this, body);
}

void BranchesWindow::later(int ms, std::function<void()> fn) {
    if (!win) return;
    std::weak_ptr<BranchesWindow> me = weak_from_this();
    win->after(ms, [me, fn = std::move(fn)] {
        if (auto w = me.lock(); w && w->win) fn();
    });
}

void BranchesWindow::relay(filial::RelayStep step, std::function<void(const Record&)> then) {
    auto job = std::make_shared<BackgroundJob>([q = step.request] { return filial::answer_send(q); });
    std::weak_ptr<BranchesWindow> me = weak_from_this();
    await_reply(ctx.root, job, std::move(step.finish), [me, then = std::move(then)](const Record& r) {
        if (auto w = me.lock(); w && w->win) then(r);
    });
}

void BranchesWindow::close() {
    if (!win) return;
    ui::Toplevel* w = win;
    win = nullptr;
    seg = nullptr;
    body = nullptr;
    tab_state.reset();
    std::shared_ptr<BranchesWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
