// The centre's devices tab "Cihazlar": the invitation button, the waiting join requests with
// their check digits (approve or refuse), and the network's devices with their last contact
// (remove one). The lists and every answer go to the relay on a worker thread; while an
// answer is on its way the tab's buttons are disabled.
#include <memory>
#include <optional>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// While a request waits for the joiner's value, the tab looks again this often.
constexpr int WAITING_RELOAD_MS = 3000;

// State behind the tab, owned by the window's `tab_state`. One round runs refresh(), then poll()
// until the worker is done, then the drawing and offer_new(). Button clicks go through send(), and
// the reply handlers of answer() and revoke() start a new round. Timers and buttons hold weak
// pointers, so they fall silent once the tab is replaced.
struct DevicesTab : std::enable_shared_from_this<DevicesTab> {
    BranchesWindow* w = nullptr;
    ui::Frame* req_area = nullptr;
    ui::ScrollableFrame* dev_area = nullptr;
    std::vector<ui::Button*> buttons;  // of the areas, disabled while an answer is sent
    ui::Button* invite_b = nullptr;    // disabled too
    // True from the start of send() until its reply arrives; poll() reads it to set the state of
    // freshly drawn buttons.
    bool sending = false;
    // Theme colours copied when the tab is built, so rows drawn later use those same values.
    std::string txt, mut, bg, cardc, border;

    void refresh();
    void poll(std::shared_ptr<BackgroundJob> job);
    void offer_new(const Record& items);
    void draw_requests(const Record& rq);
    void draw_devices(const Record& dv);
    void answer(const Record& it, bool ok);
    void revoke(const Record& d);
    void send(Record payload, std::function<void(const Record&)> then);
    void send(filial::RelayStep step, std::function<void(DevicesTab&, const Record&)> then);
    void invite();
    void lock(bool on);
};

// Empties an area from the back. The loop ends because destroy() takes the child out of the
// parent's list.
void clear(ui::Widget* area) {
    while (!area->children().empty()) area->children().back()->destroy();
}

// A request row stands 4 px apart from the next, a device row 3 px.
ui::Frame* row_card(ui::Widget* area, const std::string& color, int pady = 3) {
    auto* c = area->make<ui::Frame>(Record{{"fg_color", color}, {"corner_radius", 10}});
    c->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", pady}});
    return c;
}

// Starts a load of both lists on a worker and returns at once; the old rows stay until poll() has
// the result. Does nothing when the window is already closed.
void DevicesTab::refresh() {
    if (!w->win) return;
    StoreInterface& st = *w->ctx.store;
    // The store is read here, on the window thread, and the job gets copies, so the worker does
    // not touch the store.
    const Record cc = filial::cfg(st);
    const Record offers = filial::meta_json(st, filial::OFFERS_KEY, Record::object());
    auto job = std::make_shared<BackgroundJob>([cc, offers] {
        Record out;
        out["rq"] = filial::requests_pending_net(cc, offers);
        out["dv"] = filial::devices(cc);
        return out;
    });
    std::weak_ptr<DevicesTab> me = weak_from_this();
    w->later(BranchesWindow::POLL_MS, [me, job] {
        if (auto t = me.lock()) t->poll(job);
    });
}

// Looks at the job every POLL_MS without blocking the window, then redraws both areas from one
// result.
void DevicesTab::poll(std::shared_ptr<BackgroundJob> job) {
    std::weak_ptr<DevicesTab> me = weak_from_this();
    if (job->running()) {
        w->later(BranchesWindow::POLL_MS, [me, job] {
            if (auto t = me.lock()) t->poll(job);
        });
        return;
    }
    // The job may end after the areas were destroyed, and drawing into them would then use dead
    // widgets.
    if (!req_area || !req_area->exists()) return;
    const Record& r = job->result();
    // The pointers are dropped before the draw methods destroy the widgets they name; otherwise
    // lock() would configure destroyed buttons.
    buttons.clear();
    draw_requests(member(r, "rq"));
    draw_devices(member(r, "dv"));
    // New rows come with enabled buttons. When a load ends while an answer is still on its way,
    // this disables them again.
    lock(sending);
    offer_new(member(member(r, "rq"), "items"));
}

// Requests that got no value of ours yet get one (kept here, sent on a worker); requests
// still without the joiner's value are looked at again shortly.
void DevicesTab::offer_new(const Record& items) {
    // A failed load has no items array. Nothing is offered then, and no further look is scheduled
    // from here.
    if (!items.is_array()) return;
    Record payloads = Record::array();
    bool waiting = false;
    for (const Record& it : items) {
        const std::string state = field(it, "state");
        if (state == "new") {
            // Runs on the window thread because it works with the store; a null result means there
            // is nothing to send for this request.
            const Record p = filial::offer_prepare(*w->ctx.store, field(it, "rid"), field(it, "Ac"));
            if (!p.is_null()) payloads.push_back(p);
        }
        // Both states still lack something from the joiner. With one "new" and one "ready" request
        // the tab looks again once after 3000 ms; with "ready" and "bad" ones alone it does not.
        waiting = waiting || state == "new" || state == "waiting";
    }
    // All payloads go out one after another in a single job, and their replies are not used here:
    // the next load shows the new states.
    if (!payloads.empty())
        std::make_shared<BackgroundJob>([payloads] {
            for (const Record& p : payloads) filial::answer_send(p);
            return Record();
        });
    if (!waiting) return;
    std::weak_ptr<DevicesTab> me = weak_from_this();
    w->later(WAITING_RELOAD_MS, [me] {
        // The areas are tested before reloading, so the repeated looks stop once they are gone.
        if (auto t = me.lock(); t && t->req_area && t->req_area->exists()) t->refresh();
    });
}

// Rebuilds the request rows. A request in state "ready" gets both buttons, any other state gets
// just the refusal.
void DevicesTab::draw_requests(const Record& rq) {
    clear(req_area);
    const Record& items = member(rq, "items");
    if (!items.is_array() || items.empty()) {
        req_area->make<ui::Label>(Record{{"text", "Gözləyən sorğu yoxdur."}, {"text_color", mut}})
            ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", 10}});
        return;
    }
    for (const Record& it : items) {
        ui::Frame* c = row_card(req_area, cardc, 4);
        const std::string at = field(it, "at");
        const std::string state = field(it, "state");
        std::string second;
        std::string color = txt;
        if (state == "ready") {
            second = "Yoxlama rəqəmləri: " + field(it, "check") +
                     "  —  filialın ekranındakı rəqəmlərlə eynidirsə təsdiqləyin";
        } else if (state == "bad") {
            second = "Yoxlama alınmadı — bu sorğunu rədd edin";
            color = COLOR_RED;
        } else {
            second = "Yoxlama rəqəmləri gözlənilir…";
        }
        // The time is cut out by position: a stamp laid out as YYYY-MM-DD HH:MM:SS gives the five
        // characters HH:MM. The length test keeps substr from throwing on a shorter or empty
        // stamp, which shows no time.
        c->make<ui::Label>(Record{{"text", "«" + field(it, "name") + "» qoşulmaq istəyir · kompüter: " +
                                               field(it, "device") + " · " + (at.size() > 11 ? at.substr(11, 5) : "") +
                                               "\n" + second},
                                  {"text_color", color},
                                  {"justify", "left"},
                                  {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 12}, {"pady", 8}});
        std::weak_ptr<DevicesTab> me = weak_from_this();
        auto* no = c->make<ui::Button>(
            Record{{"text", "✗ Rədd et"}, {"width", 96}, {"fg_color", bg}, {"text_color", COLOR_RED}, {"hover_color", border}},
            [me, it] {
                if (auto t = me.lock()) t->answer(it, false);
            });
        no->pack(Record{{"side", "right"}, {"padx", Record::array({4, 10})}});
        buttons.push_back(no);
        if (state != "ready") continue;  // digits over both values first: nothing to approve yet
        auto* yes = c->make<ui::Button>(
            Record{{"text", "✓ Təsdiqlə"}, {"width", 110}, {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
            [me, it] {
                if (auto t = me.lock()) t->answer(it, true);
            });
        yes->pack(Record{{"side", "right"}, {"padx", 4}});
        buttons.push_back(yes);
    }
}

// Rebuilds the device rows, then adds a row for each branch in the reply's "legacy" list. A failed
// reply is shown as red text in place of the rows.
void DevicesTab::draw_devices(const Record& dv) {
    clear(dev_area);
    if (member(dv, "ok") != true) {
        dev_area->make<ui::Label>(Record{{"text", "✗ " + filial::err_text(dv)}, {"text_color", COLOR_RED}})
            ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", 10}});
        return;
    }
    const std::string me_id = field(filial::cfg(*w->ctx.store), "did");
    for (const Record& d : sorted_devices(member(dv, "items"))) {
        const bool revoked = member(d, "revoked") == true;
        // Without the test for an empty id, a computer that has no id would take a row lacking one
        // for itself, as two empty strings are equal.
        const bool mine = !me_id.empty() && field(d, "did") == me_id;
        ui::Frame* c = row_card(dev_area, cardc);
        const std::string branch = field(d, "branch");
        c->make<ui::Label>(Record{{"text", (branch.empty() ? "—" : branch) + "   ·   " + field(d, "name")},
                                  {"text_color", revoked ? mut : txt}, {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"padx", 12}, {"pady", 8}});
        // A removed device has nothing left to remove, and this computer cannot be removed from
        // its own list.
        if (!revoked && !mine) {
            std::weak_ptr<DevicesTab> wt = weak_from_this();
            auto* b = c->make<ui::Button>(Record{{"text", "🔑 Çıxar"}, {"width", 90}, {"fg_color", bg},
                                                 {"text_color", COLOR_RED}, {"hover_color", border}},
                                          [wt, d] {
                                              if (auto t = wt.lock()) t->revoke(d);
                                          });
            b->pack(Record{{"side", "right"}, {"padx", 8}});
            buttons.push_back(b);
        }
        const auto [ago, stale] = br_ago(field(d, "last_seen"));
        // Being removed outranks being this computer, and both outrank the last contact.
        const std::string state = revoked ? "çıxarılıb" : mine ? "bu kompüter" : ago;
        // This computer's row stays green however old its last contact is, unless it was removed.
        // Another device with a stale contact turns red while still showing how long ago it was.
        const bool red = revoked || (stale && !mine);
        c->make<ui::Label>(Record{{"text", state}, {"text_color", red ? COLOR_RED : COLOR_EMERALD}})
            ->pack(Record{{"side", "right"}, {"padx", 8}});
    }
    // One flag for all legacy rows: when set, the text says they are shut off and must join again;
    // otherwise it just advises a new join.
    const bool off = member(dv, "legacy_off") == true;
    const Record& legacy = member(dv, "legacy");
    if (!legacy.is_array()) return;
    for (const Record& l : legacy) {
        ui::Frame* c = row_card(dev_area, cardc);
        c->make<ui::Label>(Record{{"text", field(l, "branch") + "   ·   köhnə üsulla (ümumi açar) qoşulub"},
                                  {"text_color", off ? COLOR_RED : COLOR_AMBER}, {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"padx", 12}, {"pady", 8}});
        c->make<ui::Label>(Record{{"text", off ? "bağlıdır — dəvət kodu ilə yenidən qoşulmalıdır"
                                               : "dəvət kodu ilə yenidən qoşulması tövsiyə olunur"},
                                  {"text_color", mut}})
            ->pack(Record{{"side", "right"}, {"padx", 8}});
    }
}

// Switches the row buttons and the invitation button together. Each pointer in `buttons` must
// still name a living widget, which poll() ensures by clearing the list before it redraws.
void DevicesTab::lock(bool on) {
    const Record state{{"state", on ? "disabled" : "normal"}};
    for (ui::Button* b : buttons) b->configure(state);
    invite_b->configure(state);
}

// Asks for the branch's name, has the relay make the code on a worker, then shows it.
void DevicesTab::invite() {
    const std::optional<InviteAsk> ask = invite_ask(*w);
    if (!ask) return;
    // A failed reply is passed on too; open_invite_dialog reports it and opens nothing.
    send(ask->step, [name = ask->name](DevicesTab& t, const Record& r) {
        std::weak_ptr<DevicesTab> me = t.weak_from_this();
        // Called when the dialog sees the branch's request, so that the new row appears without a
        // manual reload.
        open_invite_dialog(*t.w, name, r, [me] {
            if (auto x = me.lock()) x->refresh();
        });
    });
}

// Sends `payload` on a worker with the tab's buttons disabled; `then` gets the reply on the
// window thread, while the tab still stands.
void DevicesTab::send(Record payload, std::function<void(const Record&)> then) {
    filial::RelayStep step;
    step.request = std::move(payload);
    // The reply passes through unchanged, as callers of this overload do their store work in
    // `then`.
    step.finish = [](const Record& r) { return r; };
    send(std::move(step), [then = std::move(then)](DevicesTab&, const Record& r) { then(r); });
}

// Both overloads end here. The tab is locked before the request leaves, so a second click cannot
// start another answer while one is under way.
void DevicesTab::send(filial::RelayStep step, std::function<void(DevicesTab&, const Record&)> then) {
    sending = true;
    lock(true);
    std::weak_ptr<DevicesTab> me = weak_from_this();
    w->relay(std::move(step), [me, then = std::move(then)](const Record& r) {
        auto t = me.lock();
        // The tab was replaced or its window closed: there are no buttons left to enable, and
        // `then` is not called.
        if (!t) return;
        // Unlocked before `then` runs, because `then` may open a dialog or start a refresh, and
        // poll() reads `sending`. Resetting it afterwards would also undo a send begun inside
        // `then`.
        t->sending = false;
        t->lock(false);
        then(*t, r);
    });
}

// Approves or refuses one request. Approval asks first and shows the check digits to compare with
// the branch's screen; refusal goes straight out.
void DevicesTab::answer(const Record& it, bool ok) {
    Dialogs& dlg = w->ctx.dialogs->over(w->win);
    if (ok && !dlg.ask_yes_no("Təsdiq", "«" + field(it, "name") + "» (" + field(it, "device") +
                                            ") şəbəkəyə qoşulsun?\n\nFilialın ekranında da " + field(it, "check") +
                                            " görünməlidir."))
        return;
    Record payload;
    try {
        // Preparation can throw, for instance before anything is sent. The user then sees the
        // reason, and the reload replaces rows that may be out of date.
        payload = filial::answer_prepare(*w->ctx.store, field(it, "rid"), field(it, "A"), ok);
    } catch (const std::exception& e) {
        dlg.error(BR_TITLE, e.what());
        refresh();
        return;
    }
    // Taken out as plain strings now, because the reply comes later, when the row may have been
    // redrawn.
    const std::string rid = field(it, "rid");
    const std::string who = field(it, "name") + " (" + field(it, "device") + ")";
    // The bare `this` holds here: send() calls the handler while it has a locked shared pointer to
    // the tab.
    send(payload, [this, rid, who, ok](const Record& r) {
        // Gets the reply whether it succeeded or not, and comes before the reload so that the
        // reload reads the store as it stands afterwards. The audit row is written on success
        // alone.
        filial::answer_finish(*w->ctx.store, rid, r);
        if (member(r, "ok") != true) {
            w->ctx.dialogs->over(w->win).error(BR_TITLE, filial::err_text(r));
        } else {
            w->ctx.store->audit(BR_TITLE, std::string(ok ? "Qoşulma təsdiqləndi: " : "Qoşulma rədd edildi: ") + who);
        }
        refresh();
    });
}

// Removes a device after a confirmation, which also warns that branches on the shared key are cut
// off.
void DevicesTab::revoke(const Record& d) {
    Dialogs& dlg = w->ctx.dialogs->over(w->win);
    const std::string who = field(d, "branch") + " · " + field(d, "name");
    if (!dlg.ask_yes_no("Cihazı çıxar",
                        "«" + who + "» şəbəkədən çıxarılsın?\n\nBu kompüter dərhal heç nə göndərə və görə "
                                    "bilməyəcək. Digər filiallara toxunulmur. Köhnə üsulla (ümumi açarla) "
                                    "qoşulanlar da bağlanır — onlar dəvət kodu ilə yenidən qoşulmalıdır."))
        return;
    send(filial::revoke_prepare(*w->ctx.store, field(d, "did")), [this, who](const Record& r) {
        if (member(r, "ok") != true) w->ctx.dialogs->over(w->win).error(BR_TITLE, filial::err_text(r));
        else w->ctx.store->audit(BR_TITLE, "Cihaz çıxarıldı: " + who);
        // Reloads after a failure as well, so the list shows what the relay now holds.
        refresh();
    });
}

ui::Label* heading(BranchesWindow& w, ui::Widget* body, const std::string& text) {
    auto* l = body->make<ui::Label>(
        Record{{"text", text}, {"font", font_spec(15, true)}, {"text_color", w.ctx.look->_text()}, {"anchor", "w"}});
    l->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({10, 4})}});
    return l;
}

}  // namespace

// Builds the fixed parts of the tab and starts the first load. Both areas stay empty until poll()
// draws into them.
void build_devices_tab(BranchesWindow& w, ui::Frame* body) {
    Look& look = *w.ctx.look;
    auto t = std::make_shared<DevicesTab>();
    t->w = &w;
    t->txt = look._text();
    t->mut = look._muted();
    t->bg = look._bg();
    t->cardc = look._card();
    t->border = look._border();
    auto* tools = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    tools->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({12, 0})}});
    // The buttons get a weak pointer: the state should end with the tab, not live on through its
    // widgets' callbacks.
    std::weak_ptr<DevicesTab> wt = t;
    t->invite_b = tools->make<ui::Button>(Record{{"text", "＋  Filial dəvət et"}, {"width", 170}, {"height", 38},
                                                {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                         [wt] {
                                             if (auto x = wt.lock()) x->invite();
                                         });
    t->invite_b->pack(Record{{"side", "left"}});
    // Not kept in `buttons` or `invite_b`, so lock() leaves it usable while an answer is being
    // sent; the rows it brings in are then drawn disabled.
    tools->make<ui::Button>(Record{{"text", "🔄"}, {"width", 40}, {"height", 38}, {"fg_color", "transparent"},
                                   {"hover_color", t->border}, {"text_color", t->txt}},
                            [wt] {
                                if (auto x = wt.lock()) x->refresh();
                            })
        ->pack(Record{{"side", "left"}, {"padx", 6}});
    heading(w, body, "Qoşulma sorğuları");
    t->req_area = body->make<ui::Frame>(Record{{"fg_color", t->bg}, {"corner_radius", 10}});
    t->req_area->pack(Record{{"fill", "x"}, {"padx", 12}});
    heading(w, body, "Qoşulu cihazlar");
    t->dev_area = body->make<ui::ScrollableFrame>(Record{{"fg_color", t->bg}, {"corner_radius", 10}});
    t->dev_area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", Record::array({0, 12})}});
    w.tab_state = t;  // the tab lives until the next tab or the window's end
    // Comes last, since the load draws into the areas and sets the state of the invitation button
    // made above.
    t->refresh();
}

}  // namespace varokan::app
