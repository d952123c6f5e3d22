// The transfers tab. Accepting books the goods here (window thread) and tells the relay on a
// worker; rejecting checks here and asks the relay on a worker, and only its yes changes the
// lists. While an answer is on its way every card's buttons are disabled; a reply that
// comes after the tab was left is still worked in, and touches no widget.
#include "app/screens/branches/transfers_tab.h"

#include <algorithm>
#include <memory>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branch_rows.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/branches/transfer_dialog.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/branch_config.h"
#include "net/filial/transfers.h"
#include "store/clock.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* TRANSFERS_TITLE = "Köçürmə";

// Holds the open tab's widgets and its waiting state. The window's tab_state owns it through a
// shared pointer, while button, sync and relay callbacks keep weak ones and look at w->win before
// they touch a widget. The widget pointers here are borrowed.
struct TransfersTab : std::enable_shared_from_this<TransfersTab> {
    BranchesWindow* w = nullptr;
    ui::ScrollableFrame* incoming = nullptr;
    ListTable* table = nullptr;
    // The last non-empty branch names seen; a refresh that finds none in the configuration goes on
    // with these.
    Record names = Record::object();
    std::vector<ui::Button*> buttons;
    // True from the start of an accept or reject until its reply; refresh reads it because the
    // buttons it makes are new and enabled.
    bool sending = false;

    // A hook that is not set, or an answer that is not an array, gives an empty list, so the
    // callers can loop over the result unchecked.
    Record list(const char* which) const {
        const Record r = w->ctx.transfer_list ? w->ctx.transfer_list(which) : Record::array();
        return r.is_array() ? r : Record::array();
    }
    // A branch's name on a card ("Filial" when unknown) and in the table ("?").
    std::string name_of(const std::string& bid) const {
        const std::string n = field(names, bid);
        return n.empty() ? "Filial" : n;
    }
    std::string table_name_of(const std::string& bid) const {
        const std::string n = field(names, bid);
        return n.empty() ? "?" : n;
    }
    void refresh();
    void accept(const Record& t);
    void reject(const Record& t);
    void lock(bool on);
    // A callback for the dialog and the sync, which may end after the tab is gone: it does not
    // keep the tab alive, and then does nothing.
    std::function<void()> again() {
        std::weak_ptr<TransfersTab> me = weak_from_this();
        return [me] {
            if (auto t = me.lock(); t && t->w->win) t->refresh();
        };
    }
};

// One relay answer on a worker, then `then` on the window thread with the reply, whether the
// tab is still there or not.
void on_worker(BranchesWindow& w, Record prepared, std::function<void(const Record&)> then) {
    auto job = std::make_shared<BackgroundJob>([prepared] { return filial::status_net(prepared); });
    // The function is shared because each tick has to schedule it again; it captures its own
    // pointer and so stays alive between ticks until the job is done.
    auto poll = std::make_shared<std::function<void()>>();
    ui::Widget* root = w.ctx.root;
    *poll = [job, then, poll, root] {
        if (job->running()) {
            root->after(BranchesWindow::POLL_MS, [poll] { (*poll)(); });
            return;
        }
        Record r = job->result();
        // A job that failed gets the shape of a refused request, so `then` reads one format only:
        // {"err": "timeout"} becomes ok false, error "net", detail "timeout".
        if (r.contains("err")) r = Record{{"ok", false}, {"error", "net"}, {"detail", field(r, "err")}};
        // Ends the cycle of the poll holding itself; this lambda goes with it, so only
        // locals are used after.
        std::function<void(const Record&)> done = then;
        std::shared_ptr<std::function<void()>> keep = poll;
        *keep = nullptr;
        done(r);
    };
    root->after(BranchesWindow::POLL_MS, [poll] { (*poll)(); });
}

// Draws the cards and the table anew from the two lists instead of changing single rows; accept
// and reject therefore settle a transfer first and call this afterwards.
void TransfersTab::refresh() {
    if (!w->win) return;
    const Record c = filial::cfg(*w->ctx.store);
    if (member(c, "names").is_object() && !member(c, "names").empty()) names = member(c, "names");
    Look& look = *w->ctx.look;
    empty_area(incoming);
    // These pointers belong to the cards of the previous drawing; left in, lock() would configure
    // buttons that are gone.
    buttons.clear();
    const Record in = list("incoming");
    if (in.empty())
        incoming->make<ui::Label>(Record{{"text", "Gözləyən köçürmə yoxdur."}, {"text_color", look._muted()}})
            ->pack(Record{{"pady", 12}});
    std::weak_ptr<TransfersTab> me = weak_from_this();
    for (const Record& t : in) {
        auto* card = incoming->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 10}});
        card->pack(Record{{"fill", "x"}, {"padx", 4}, {"pady", 3}});
        card->make<ui::Label>(Record{{"text", incoming_card_text(t, name_of(field(t, "from")))},
                                     {"font", font_spec(13)}, {"text_color", look._text()}, {"justify", "left"},
                                     {"anchor", "w"}, {"wraplength", 760}})
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 12}, {"pady", 8}});
        auto* no = card->make<ui::Button>(Record{{"text", "✗ Rədd et"}, {"width", 96}, {"fg_color", look._bg()},
                                                 {"text_color", COLOR_RED}, {"hover_color", look._border()}},
                                          [me, t] {
                                              if (auto x = me.lock(); x && x->w->win) x->reject(t);
                                          });
        no->pack(Record{{"side", "right"}, {"padx", Record::array({4, 10})}});
        auto* yes = card->make<ui::Button>(Record{{"text", "✓ Qəbul et"}, {"width", 110}, {"fg_color", COLOR_EMERALD},
                                                  {"hover_color", COLOR_EMERALD_HOVER}},
                                           [me, t] {
                                               if (auto x = me.lock(); x && x->w->win) x->accept(t);
                                           });
        yes->pack(Record{{"side", "right"}, {"padx", 4}});
        buttons.push_back(yes);
        buttons.push_back(no);
    }
    std::vector<Record> recent;
    for (const Record& t : list("transfers")) recent.push_back(t);
    // The times are compared as text, which puts year-first stamps in time order, newest on top:
    // "2024-03-05T09:07" comes before "2024-02-28T23:50". Equal times keep the order of the list.
    std::stable_sort(recent.begin(), recent.end(),
                     [](const Record& a, const Record& b) { return field(a, "at") > field(b, "at"); });
    // Cut only after the sort, so the 200 rows kept are the newest ones.
    if (recent.size() > 200) recent.resize(200);
    std::vector<TableRow> rows;
    for (const Record& t : recent)
        rows.push_back(TableRow{field(t, "ref"),
                                Record::array({transfer_moment_text(field(t, "at")), table_name_of(field(t, "from")),
                                               table_name_of(field(t, "to")), transfer_lines_text(member(t, "lines"), 5, false),
                                               transfer_state_label(field(t, "status"))}),
                                {}});
    TableKit::_tree_fill(*table, rows);
    // The buttons made above are enabled, so the lock of a request still under way is put on them
    // again.
    lock(sending);
}

// Sets the flag as well as the present buttons, so that cards drawn later follow it too.
void TransfersTab::lock(bool on) {
    sending = on;
    for (ui::Button* b : buttons) b->configure(Record{{"state", on ? "disabled" : "normal"}});
}

// Settles the transfer before the relay answers; the reply only goes to accept_finish and frees
// the buttons. A No to the question or an error from accept_prepare ends it with nothing locked or
// settled.
void TransfersTab::accept(const Record& t) {
    BranchesContext ctx = w->ctx;
    const Record c = filial::cfg(*ctx.store);
    const std::string from = text_of(member(member(c, "names"), field(t, "from")));
    const std::string sender = from.empty() ? "Filial" : from;
    Dialogs& dlg = ctx.dialogs->over(w->win);
    const Record& lines = member(t, "lines");
    if (!dlg.ask_yes_no(TRANSFERS_TITLE, sender + "-dən gələn " + std::to_string(lines.is_array() ? lines.size() : 0) +
                                             " mal qəbul edilsin?\nBu filialda stok artacaq."))
        return;
    const Record u = ctx.user ? ctx.user() : Record();
    Record prepared;
    try {
        prepared = filial::accept_prepare(*ctx.store, t, sender, field(u, "full_name"), field(u, "username"));
    } catch (const std::exception& e) {
        dlg.error(TRANSFERS_TITLE, e.what());
        return;
    }
    // Booked: the lists show it at once; the relay hears of it on a worker.
    const std::string ref = field(t, "ref");
    if (ctx.settle_transfer) ctx.settle_transfer(ref, "accepted");
    // The order matters: refresh ends with lock(sending), so the flag has to be up already or the
    // new cards could be clicked during the request.
    lock(true);
    refresh();
    std::weak_ptr<TransfersTab> me = weak_from_this();
    StoreInterface* st = ctx.store;
    on_worker(*w, prepared, [me, st, prepared](const Record& reply) {
        // Stands outside the tab check, with the store pointer and the prepared request captured
        // by the callback, since the goods are booked whether or not the tab is still there.
        filial::accept_finish(*st, prepared, reply);
        if (auto x = me.lock(); x && x->w->win) {
            x->lock(false);
            x->refresh();
        }
    });
}

// Unlike accept, nothing is settled before the reply: when reject_finish throws, the transfer
// stays among the waiting ones and can be tried again.
void TransfersTab::reject(const Record& t) {
    BranchesContext ctx = w->ctx;
    Dialogs& dlg = ctx.dialogs->over(w->win);
    const auto reason = dlg.ask_value("Rədd et", "Səbəb (istəyə bağlı):", "");
    // Only a dialog left without a value stops here; an empty reason is a value and goes on, as
    // the prompt calls it optional.
    if (!reason) return;
    const Record u = ctx.user ? ctx.user() : Record();
    Record prepared;
    try {
        prepared = filial::reject_prepare(*ctx.store, t, *reason, field(u, "full_name"));
    } catch (const std::exception& e) {
        dlg.error(TRANSFERS_TITLE, e.what());
        return;
    }
    lock(true);
    std::weak_ptr<TransfersTab> me = weak_from_this();
    const std::string ref = field(t, "ref");
    on_worker(*w, prepared, [me, ctx, ref](const Record& reply) {
        // The error is kept as text and shown only once the tab is known to stand; a throw from
        // reject_finish also skips the settling.
        std::string error;
        try {
            filial::reject_finish(reply);
            if (ctx.settle_transfer) ctx.settle_transfer(ref, "rejected");
        } catch (const std::exception& e) {
            error = e.what();
        }
        auto x = me.lock();
        if (!x || !x->w->win) return;
        x->lock(false);
        if (!error.empty()) x->w->ctx.dialogs->over(x->w->win).error(TRANSFERS_TITLE, error);
        x->refresh();
    });
}

}  // namespace

std::string transfer_line_text(const Record& line) {
    const Record& q = member(line, "quantity");
    return field(line, "name") + " × " + fmt_qty(q.is_null() ? Record(0) : q);
}

std::string transfer_lines_text(const Record& lines, std::size_t n, bool count_rest) {
    if (!lines.is_array()) return "";
    std::string s;
    // With 8 lines, n = 6 and count_rest, the first six are joined and " … (+2)" follows; without
    // count_rest the rest is cut with no mark.
    for (std::size_t i = 0; i < lines.size() && i < n; ++i) s += (i ? ", " : "") + transfer_line_text(lines[i]);
    if (count_rest && lines.size() > n) s += " … (+" + std::to_string(lines.size() - n) + ")";
    return s;
}

std::string transfer_state_label(const std::string& status) {
    if (status == "new") return "⏳ gözləyir";
    if (status == "accepted") return "✓ qəbul edilib";
    if (status == "rejected") return "✗ rədd edilib";
    if (status == "cancelled") return "✗ ləğv edilib";
    return status;
}

std::string transfer_moment_text(const std::string& at) {
    // Reads by fixed places: day at 8, month at 5, hour and minute at 11. The last piece ends at
    // 16, hence the least length accepted; substr throws when its start lies past the end.
    return at.size() >= 16 ? at.substr(8, 2) + "." + at.substr(5, 2) + " " + at.substr(11, 5) : at;
}

std::string incoming_card_text(const Record& t, const std::string& sender) {
    return sender + " → bura   ·   " + transfer_moment_text(field(t, "at")) + "   ·   " + field(t, "user") + "\n" +
           transfer_lines_text(member(t, "lines"), 6, true);
}

// Hands the state to the window first, then makes the widgets, and refreshes last, since refresh
// needs both `incoming` and `table`.
void build_transfers_tab(BranchesWindow& w, ui::Frame* body) {
    Look& look = *w.ctx.look;
    auto t = std::make_shared<TransfersTab>();
    t->w = &w;
    // This is the lasting owner; `t` ends with this function, and the weak pointers in the
    // callbacks would then find nothing.
    w.tab_state = t;
    auto* top = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    top->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({12, 4})}});
    top->make<ui::Label>(Record{{"text", "Gələn köçürmələr (qəbul gözləyir)"}, {"font", font_spec(15, true)},
                                {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    std::weak_ptr<TransfersTab> me = t;
    top->make<ui::Button>(Record{{"text", "＋  Yeni köçürmə"}, {"width", 150}, {"fg_color", look._accent()}},
                          [me] {
                              if (auto x = me.lock(); x && x->w->win)
                                  open_transfer_dialog(*x->w, TransferDialogArgs{x->again(), "", {}, false});
                          })
        ->pack(Record{{"side", "right"}});
    // Serves both the button and a first opening without transfers. With no sync hook the lists
    // are just read again. The sync gets `again` and not the tab, which may be gone before it
    // ends.
    auto sync_then_refresh = [me] {
        auto x = me.lock();
        if (!x || !x->w->win) return;
        auto again = x->again();
        if (x->w->ctx.sync) x->w->ctx.sync([again](const Record&) { again(); });
        else again();
    };
    top->make<ui::Button>(Record{{"text", "🔄"}, {"width", 40}, {"fg_color", "transparent"},
                                 {"hover_color", look._border()}, {"text_color", look._text()}},
                          sync_then_refresh)
        ->pack(Record{{"side", "right"}, {"padx", 6}});
    t->incoming = body->make<ui::ScrollableFrame>(Record{{"fg_color", look._bg()}, {"corner_radius", 10}, {"height", 200}});
    t->incoming->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 8})}});
    body->make<ui::Label>(Record{{"text", "Son köçürmələr"}, {"font", font_spec(15, true)}, {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 14}});
    const ColumnDefs cols{{"d", "Tarix", 120, "w", false},
                          {"f", "Haradan", 160, "w", false},
                          {"t", "Haraya", 160, "w", false},
                          {"n", "Mallar", 360, "w", true},
                          {"s", "Vəziyyət", 140, "w", false}};
    auto [frame, tree] = w.ctx.tables->_fast_table(body, cols);
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", Record::array({4, 12})}});
    t->table = tree;
    t->refresh();
    // With no transfers known yet, opening the tab starts a sync by itself; otherwise the lists at
    // hand are shown without one.
    if (t->list("transfers").empty()) sync_then_refresh();
}

}  // namespace varokan::app
