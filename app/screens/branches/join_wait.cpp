// The join waiting window "Təsdiq gözlənilir": the check digits of this computer's join
// request, once the centre's value is in, and a look at the relay every three seconds (on a
// worker) until the centre approves or refuses, the request is gone, or the window closes.
#include <memory>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Counted from the end of one look to the start of the next, so a slow reply stretches the
// interval instead of piling up requests.
constexpr int AGAIN_MS = 3000;
// Stands in the digits' place until a reply brings a check value.
constexpr const char* NO_DIGITS = "…";

// Alternates between poll(), which starts a look, and done(), which waits for it and decides
// whether to go on. It owns itself through `self`, and holds the branches window weakly because
// that window may go first.
struct JoinWait : std::enable_shared_from_this<JoinWait> {
    BranchesContext ctx;
    std::weak_ptr<BranchesWindow> parent;
    ui::Toplevel* win = nullptr;
    ui::Label* digits = nullptr;
    ui::Label* stl = nullptr;
    // True while a look is on its way, so that a second one is not started beside it.
    bool busy = false;
    std::shared_ptr<JoinWait> self;

    // Timer that runs `fn` if this window is still open when it fires; the pointer locked there
    // keeps the object alive for the whole call, even when `fn` closes the window.
    void after(int ms, std::function<void(JoinWait&)> fn) {
        if (!win) return;
        std::weak_ptr<JoinWait> me = weak_from_this();
        win->after(ms, [me, fn] {
            if (auto j = me.lock(); j && j->win) fn(*j);
        });
    }
    void poll();
    void done(std::shared_ptr<BackgroundJob> job, Record pend);
    void approved(const Record& r);
    void end_with(const std::string& warning);
    void close();
};

void JoinWait::poll() {
    if (busy) {
        after(1000, [](JoinWait& j) { j.poll(); });
        return;
    }
    // Read afresh for each look. When the pending request is gone, the window closes without a
    // message.
    const Record pend = filial::join_pending(*ctx.store);
    if (!pend.is_object()) {
        close();
        return;
    }
    busy = true;
    auto job = std::make_shared<BackgroundJob>([pend] { return filial::join_poll_net(pend); });
    after(BranchesWindow::POLL_MS, [job, pend](JoinWait& j) { j.done(job, pend); });
}

void JoinWait::done(std::shared_ptr<BackgroundJob> job, Record pend) {
    if (job->running()) {
        after(BranchesWindow::POLL_MS, [job, pend](JoinWait& j) { j.done(job, pend); });
        return;
    }
    busy = false;
    const Record& n = job->result();
    Record r;
    try {
        // A job that failed with "err" is handed on as a "net" error, so a lost connection is
        // handled like any other network failure and the waiting goes on.
        r = filial::join_poll(*ctx.store, member(n, "err").is_null() ? n : filial::error_reply("net"), pend);
    } catch (const std::exception& e) {
        // The centre's answer did not hold: the request is dropped, and the user is told.
        end_with(e.what());
        return;
    }
    const bool ok = member(r, "ok") == true;
    const std::string status = field(r, "status"), error = field(r, "error");
    if (ok && status == "approved") return approved(r);
    if (ok && status == "rejected") return end_with("Mərkəz sorğunu rədd etdi.");
    // "net" and "busy" are taken as passing troubles and lead to another look; any other error
    // ends the wait with its text.
    if (!ok && error != "net" && error != "busy") return end_with(filial::err_text(r));
    // Changed just when a value came, so a reply without one, such as a network error, leaves the
    // digits already shown in place.
    if (!field(r, "check").empty()) digits->configure(Record{{"text", field(r, "check")}});
    stl->configure(Record{{"text", "son yoxlama " + format_local(now(), "%H:%M:%S")}});
    after(AGAIN_MS, [](JoinWait& j) { j.poll(); });
}

void JoinWait::approved(const Record& r) {
    ctx.store->audit(BR_TITLE, "Şəbəkəyə qoşuldu (dəvət kodu): " + field(r, "net"));
    // The parent is locked before close() and held to the end, as it carries the message and is
    // closed afterwards.
    auto p = parent.lock();
    close();
    // This window is gone by now, so the message stands over the branches window, or over none if
    // that is closed too.
    ctx.dialogs->over(p && p->win ? p->win : nullptr).info(BR_TITLE, "✓ Mərkəz təsdiqlədi — filial şəbəkəyə qoşuldu.");
    if (ctx.sync) ctx.sync(nullptr);
    // The old window is closed and a new one opened on the settings tab, so it is built after the
    // join took effect.
    if (p) p->close();
    BranchesWindow::open(ctx, BR_TAB_SETTINGS);
}

// Ends the wait with a warning. The window closes first, which also silences its timers while the
// message is up.
void JoinWait::end_with(const std::string& warning) {
    auto p = parent.lock();
    close();
    ctx.dialogs->over(p && p->win ? p->win : nullptr).warning(BR_TITLE, warning);
}

void JoinWait::close() {
    if (!win) return;
    ui::Toplevel* w = win;
    win = nullptr;
    // Releases the self-ownership, but not before the window is destroyed and this method returns.
    std::shared_ptr<JoinWait> keep = std::move(self);
    w->release_and_destroy();
}

}  // namespace

// Opens the window and starts the first look at once. `check` may be empty, when the centre's
// value has not come yet; the placeholder then stands until done() gets the digits.
void open_join_wait(BranchesWindow& bw, const std::string& check) {
    auto j = std::make_shared<JoinWait>();
    j->self = j;
    j->ctx = bw.ctx;
    j->parent = bw.weak_from_this();
    Look& look = *bw.ctx.look;
    j->win = bw.win->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    j->win->title("Təsdiq gözlənilir");
    j->win->transient(*bw.win);
    if (bw.ctx.remember) bw.ctx.remember(j->win, "br_wait", "440x320");
    j->win->make<ui::Label>(
              Record{{"text", "Mərkəzin təsdiqi gözlənilir…"}, {"font", font_spec(16, true)}, {"text_color", look._text()}})
        ->pack(Record{{"pady", Record::array({22, 8})}});
    j->win->make<ui::Label>(Record{{"text", "Yoxlama rəqəmləri"}, {"text_color", look._muted()}})->pack();
    j->digits = j->win->make<ui::Label>(
        Record{{"text", check.empty() ? NO_DIGITS : check}, {"font", font_spec(44, true)}, {"text_color", COLOR_EMERALD}});
    j->digits->pack();
    j->win->make<ui::Label>(Record{{"text", "Mərkəzin ekranında da eyni rəqəmlər görünməlidir.\nSahibkara deyin: «təsdiqlə»."},
                                   {"text_color", look._muted()},
                                   {"justify", "center"}})
        ->pack(Record{{"pady", 8}});
    j->stl = j->win->make<ui::Label>(Record{{"text", ""}, {"text_color", look._muted()}});
    j->stl->pack();
    std::weak_ptr<JoinWait> wj = j;
    j->win->protocol_close([wj] {
        if (auto x = wj.lock()) x->close();
    });
    j->poll();
}

}  // namespace varokan::app
