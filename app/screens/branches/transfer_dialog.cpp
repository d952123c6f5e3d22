/*
 * Sends goods from this store to one other branch or to all of them, from a window where products
 * are searched, listed with quantities and confirmed. open_transfer_dialog() gathers the targets,
 * builds the dialog and fills in the presets. send() then copies the lines into a Round, and
 * send_next() and sent() take its targets one at a time: a document is prepared in the store, the
 * request runs on a worker, and a timer polls for the reply, which is worked back into the store.
 * finish() reports what went and asks for a sync. The dialog owns itself until close(), which does
 * nothing while a round is under way.
 */
#include "app/screens/branches/transfer_dialog.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/branches/branch_rows.h"
#include "app/screens/branches/branches_window.h"
#include "app/screens/branches/transfer_texts.h"
#include "app/screens/pos/font_spec.h"
#include "net/filial/branch_config.h"
#include "net/filial/transfers.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* TRANSFER_TITLE = "Köçürmə";

// Must be owned by a shared pointer before build() runs, because the widget handlers take weak
// pointers to it. A null `win` means the dialog is closed, and handlers test it before doing
// anything.
struct TransferDialog : std::enable_shared_from_this<TransferDialog> {
    BranchesContext ctx;
    ui::Toplevel* parent = nullptr;
    ui::Toplevel* win = nullptr;
    ui::OptionMenu* dest = nullptr;
    ui::Entry* search_box = nullptr;
    ui::ScrollableFrame* results = nullptr;
    ui::ScrollableFrame* lines_area = nullptr;
    ui::Entry* note = nullptr;
    ui::Button* send_btn = nullptr;
    std::vector<BranchTarget> targets;
    // The label of the "all branches" choice; empty when there is only one target, which build()
    // and send() take as no such choice.
    std::string all_label;
    // One entry per product, in the order added. The quantity stays as typed until send(), so a
    // half-typed number raises no error.
    std::vector<std::pair<std::string, std::string>> lines;  // product id, quantity text
    // A round of sending is under way: the dialog stays until every reply is worked in,
    // so that no outgoing document is left without its answer.
    bool sending = false;
    std::function<void()> on_done;
    // The dialog's hold on itself, which keeps it alive after open_transfer_dialog() returns.
    // close() gives it up; without that the object would never be freed.
    std::shared_ptr<TransferDialog> self;

    // One round of sending: what is left to go and what went.
    struct Round {
        Record items, user;
        std::string note;
        // Targets still to be handled. The front one is in progress and is taken off only when its
        // reply has come.
        std::vector<BranchTarget> left;
        std::vector<std::string> sent;
    };

    void build();
    void search();
    void paint();
    void add_line(const std::string& id);
    void remove_line(const std::string& id);
    void set_qty(const std::string& id, const std::string& text);
    void send();
    void send_next(std::shared_ptr<Round> round);
    void sent(std::shared_ptr<Round> round, Record doc, Record payload, std::shared_ptr<BackgroundJob> job);
    void finish(std::shared_ptr<Round> round);
    void busy(bool on);
    void close();
    // Needs an open window, so finish() cannot use it after close() and goes through its copied
    // context instead.
    Dialogs& dialogs() { return ctx.dialogs->over(win); }
    // Runs `fn` only if the dialog still exists and is open when the time is up. The lock holds
    // the object during the call, which is why the functions passed in may capture a plain `this`.
    void later(int ms, std::function<void()> fn) {
        if (!win) return;
        std::weak_ptr<TransferDialog> me = weak_from_this();
        win->after(ms, [me, fn = std::move(fn)] {
            if (auto d = me.lock(); d && d->win) fn();
        });
    }
};

void TransferDialog::build() {
    Look& look = *ctx.look;
    win = parent->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Yeni köçürmə");
    win->transient(*parent);
    if (ctx.remember) ctx.remember(win, "br_tr", "760x620");
    std::weak_ptr<TransferDialog> me = weak_from_this();
    // Turns a method into a handler that does nothing once the dialog is gone or closed.
    auto with = [me](void (TransferDialog::*fn)()) {
        return [me, fn] {
            if (auto d = me.lock(); d && d->win) ((*d).*fn)();
        };
    };
    later(100, [this] { win->grab_set(); });

    auto* row = win->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 6})}});
    row->make<ui::Label>(Record{{"text", "Haraya:"}, {"text_color", look._text()}})->pack(Record{{"side", "left"}});
    Record values = Record::array();
    for (const BranchTarget& t : targets) values.push_back(t.label);
    if (!all_label.empty()) values.push_back(all_label);
    dest = row->make<ui::OptionMenu>(Record{{"values", values}, {"width", 260}});
    dest->pack(Record{{"side", "left"}, {"padx", 8}});
    row->make<ui::Label>(Record{{"text", "«Bütün filiallar» — hər filiala eyni say göndərilir"},
                                {"text_color", look._muted()},
                                {"font", font_spec(11)}})
        ->pack(Record{{"side", "left"}, {"padx", 6}});

    search_box = win->make<ui::Entry>(Record{{"placeholder_text", "🔍 Mal adı və ya barkod…"}, {"height", 38}});
    search_box->pack(Record{{"fill", "x"}, {"padx", 16}});
    // The search runs on key release only, so the results area is empty until the first key is
    // typed.
    search_box->bind("<KeyRelease>", [f = with(&TransferDialog::search)](const ui::Event&) {
        f();
        return ui::Flow::Go;
    });
    results = win->make<ui::ScrollableFrame>(Record{{"fg_color", look._card()}, {"height", 160}, {"corner_radius", 10}});
    results->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 6}});
    win->make<ui::Label>(Record{{"text", "Göndəriləcək mallar"}, {"font", font_spec(14, true)},
                                {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}});
    lines_area = win->make<ui::ScrollableFrame>(Record{{"fg_color", look._card()}, {"corner_radius", 10}});
    lines_area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 6}});
    note = win->make<ui::Entry>(Record{{"placeholder_text", "Qeyd (istəyə bağlı)"}, {"height", 34}});
    note->pack(Record{{"fill", "x"}, {"padx", 16}});
    send_btn = win->make<ui::Button>(Record{{"text", "📤  Göndər"}, {"height", 40}, {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     with(&TransferDialog::send));
    send_btn->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 12}});
    win->bind("<Escape>", [f = with(&TransferDialog::close)](const ui::Event&) {
        f();
        return ui::Flow::Break;
    });
    // The window's close button and Escape lead to the same close(), so both are held back while a
    // round is being sent.
    win->protocol_close(with(&TransferDialog::close));
    search_box->focus();
}

// Rebuilds the result buttons from the current product list. Each button keeps the product's id
// and not its record, so a click still works on a list that has been replaced in the meantime.
void TransferDialog::search() {
    empty_area(results);
    const ProductList list = ctx.store->products();
    if (!list) return;
    Look& look = *ctx.look;
    std::weak_ptr<TransferDialog> me = weak_from_this();
    for (const Record& p : search_goods(*list, search_box->get())) {
        const std::string id = field(p, "id");
        results
            ->make<ui::Button>(Record{{"text", field(p, "name") + "   ·   stok " + fmt_qty(member(p, "stock"))},
                                      {"anchor", "w"}, {"fg_color", "transparent"}, {"hover_color", look._border()},
                                      {"text_color", look._text()}},
                               [me, id] {
                                   if (auto d = me.lock(); d && d->win) d->add_line(id);
                               })
            ->pack(Record{{"fill", "x"}});
    }
}

void TransferDialog::add_line(const std::string& id) {
    // Adding a product a second time keeps its line and the quantity already typed: with "5"
    // entered, another click leaves "5", not "6" or "1".
    const bool known = std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == id; });
    if (!known) lines.emplace_back(id, "1");
    paint();
}

void TransferDialog::remove_line(const std::string& id) {
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == id; }), lines.end());
    paint();
}

// Only stores the text. Calling paint() here would destroy the entry the user is typing in.
void TransferDialog::set_qty(const std::string& id, const std::string& text) {
    for (auto& l : lines)
        if (l.first == id) l.second = text;
}

// A line whose goods left the catalogue since they were added stays visible, marked, so that
// it can be removed: sending it would only be refused.
void TransferDialog::paint() {
    empty_area(lines_area);
    // Points into the records of `list`, so `list` has to stay in scope for as long as the map is
    // read.
    std::map<std::string, const Record*> by_id;
    const ProductList list = ctx.store->products();
    if (list)
        for (const Record& p : *list) by_id[field(p, "id")] = &p;
    Look& look = *ctx.look;
    std::weak_ptr<TransferDialog> me = weak_from_this();
    for (const auto& [id, qty] : lines) {
        const auto it = by_id.find(id);
        // Also true for all lines when the store gives no product list.
        const bool gone = it == by_id.end();
        auto* r = lines_area->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        r->pack(Record{{"fill", "x"}, {"pady", 1}});
        const std::string text = gone ? "⚠ Mal artıq siyahıda yoxdur — silin"
                                      : field(*it->second, "name") + "  (stok " + fmt_qty(member(*it->second, "stock")) + ")";
        r->make<ui::Label>(Record{{"text", text}, {"text_color", gone ? COLOR_RED : look._text()}, {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 6}});
        r->make<ui::Button>(Record{{"text", "✕"}, {"width", 28}, {"fg_color", "transparent"},
                                   {"text_color", look._muted()}, {"hover_color", look._border()}},
                            [me, id = id] {
                                if (auto d = me.lock(); d && d->win) d->remove_line(id);
                            })
            ->pack(Record{{"side", "right"}});
        auto* q = r->make<ui::Entry>(Record{{"width", 80}, {"justify", "right"}});
        q->insert("0", qty);
        q->pack(Record{{"side", "right"}, {"padx", 4}});
        q->bind("<KeyRelease>", [me, id = id, q](const ui::Event&) {
            if (auto d = me.lock(); d && d->win) d->set_qty(id, q->get());
            return ui::Flow::Go;
        });
    }
}

void TransferDialog::send() {
    // No value means a quantity could not be used, an empty list means there is nothing to send;
    // the two get different warnings, and the first must be ruled out before `items` is read.
    const auto items = transfer_request_lines(lines);
    if (!items) {
        dialogs().warning(TRANSFER_TITLE, "Say düzgün deyil");
        return;
    }
    if (items->empty()) {
        dialogs().warning(TRANSFER_TITLE, "Mal əlavə edin");
        return;
    }
    auto round = std::make_shared<Round>();
    const std::string chosen = dest->get();
    if (!all_label.empty() && chosen == all_label) round->left = targets;
    else
        for (const BranchTarget& t : targets)
            if (t.label == chosen) round->left = {t};
    // The chosen label matched no target, so there is nobody to send to.
    if (round->left.empty()) return;
    if (!dialogs().ask_yes_no(TRANSFER_TITLE, transfer_question(items->size(), round->left))) return;
    // The round works on its own copy of the lines and the note, so typing in the window while it
    // runs does not change what the remaining branches get.
    round->items = *items;
    round->note = trim(note->get());
    round->user = ctx.user ? ctx.user() : Record();
    // Set before the first document is made, so that neither a second press nor closing the window
    // can cut into the round.
    busy(true);
    send_next(round);
}

// The outgoing document of the next target, then its request on a worker.
void TransferDialog::send_next(std::shared_ptr<Round> round) {
    if (round->left.empty()) return finish(round);
    const BranchTarget t = round->left.front();
    std::pair<Record, Record> prepared;
    try {
        prepared = filial::send_prepare(*ctx.store, t.bid, t.name, round->items, round->note,
                                        field(round->user, "full_name"), field(round->user, "username"));
    } catch (const std::exception& e) {
        dialogs().error(TRANSFER_TITLE, t.label + ": " + e.what());
        // A document that cannot be prepared ends the whole round: the remaining branches are
        // dropped, and finish() still reports those already served.
        round->left.clear();
        return finish(round);
    }
    const Record payload = prepared.second;
    // The worker gets only a copy of the payload and touches neither the dialog nor the store;
    // both are used again in sent(), which the timer calls.
    auto job = std::make_shared<BackgroundJob>([payload] { return filial::send_net(payload); });
    later(BranchesWindow::POLL_MS, [this, round, doc = prepared.first, payload, job] { sent(round, doc, payload, job); });
}

void TransferDialog::sent(std::shared_ptr<Round> round, Record doc, Record payload, std::shared_ptr<BackgroundJob> job) {
    if (job->running()) {
        later(BranchesWindow::POLL_MS, [this, round, doc, payload, job] { sent(round, doc, payload, job); });
        return;
    }
    // Copied before the erase, which would leave a reference to the front element dangling.
    const BranchTarget t = round->left.front();
    round->left.erase(round->left.begin());
    Record reply = job->result();
    // A request that failed on the worker is put into the form of a refused reply, so
    // send_finish() is called for it too and the document does not go without an answer. An `err`
    // of "timeout" becomes ok false, error "net", detail "timeout".
    if (reply.contains("err")) reply = Record{{"ok", false}, {"error", "net"}, {"detail", field(reply, "err")}};
    try {
        const Record out = filial::send_finish(*ctx.store, doc, payload, reply);
        round->sent.push_back(t.label + " — № " + field(out, "doc_no"));
    } catch (const std::exception& e) {
        dialogs().error(TRANSFER_TITLE, t.label + ": " + e.what());
        round->left.clear();
    }
    // Goes on to the next target or, with none left, to finish(). With targets A, B and C, a throw
    // while finishing B clears C as well: C gets no document, and the closing message lists A
    // alone.
    send_next(round);
}

void TransferDialog::finish(std::shared_ptr<Round> round) {
    // Nothing went out, so the dialog stays open with its lines and can be sent again.
    if (round->sent.empty()) {
        busy(false);
        return;
    }
    std::string text = "Göndərildi:";
    for (const std::string& s : round->sent) text += "\n" + s;
    text += "\n\nFilial qəbul edəndə vəziyyət «qəbul edilib» olacaq.";
    // Copied before close(), which gives up the dialog's hold on itself: the message and the
    // sync's callback must not depend on the dialog still being there.
    BranchesContext c = ctx;
    ui::Toplevel* owner = parent;
    std::function<void()> done = on_done;
    // Has to come before close(), which returns at once while `sending` is set.
    busy(false);
    close();
    c.dialogs->over(owner).info(TRANSFER_TITLE, text);
    // The caller's `on_done` runs after the sync, or straight away when the context has none; it
    // is not called when nothing was sent.
    auto after_sync = [done](const Record&) {
        if (done) done();
    };
    if (c.sync) c.sync(after_sync);
    else after_sync(Record());
}

void TransferDialog::busy(bool on) {
    sending = on;
    if (send_btn) send_btn->configure(Record{{"state", on ? "disabled" : "normal"}});
}

void TransferDialog::close() {
    if (!win || sending) return;
    ui::Toplevel* w = win;
    // Cleared before the window is destroyed, so that handlers firing during the destruction find
    // the dialog closed and a second close() returns at once.
    win = nullptr;
    // Takes over the last hold for the rest of this function; resetting `self` directly could
    // delete the object while its own method is running.
    std::shared_ptr<TransferDialog> keep = std::move(self);
    w->release_and_destroy();
}

}  // namespace

// Opens the dialog for `args`, or only shows a message when the settings name no other branch.
void open_transfer_dialog(BranchesWindow& bw, TransferDialogArgs args) {
    auto d = std::make_shared<TransferDialog>();
    d->ctx = bw.ctx;
    d->parent = bw.win;
    d->targets = transfer_targets(filial::cfg(*bw.ctx.store));
    if (d->targets.empty()) {
        bw.ctx.dialogs->over(bw.win).info(TRANSFER_TITLE, "Şəbəkədə başqa filial yoxdur (və ya hələ yenilənməyib — 🔄 basın).");
        return;
    }
    if (d->targets.size() >= 2) d->all_label = all_branches_label(d->targets.size());
    d->on_done = std::move(args.on_done);
    d->self = d;
    d->build();
    // The first target is the default. A preset matching a branch's id or label replaces it, and
    // `all_dest` overrides both, but only with two or more targets; with a single one `all_label`
    // is empty and the choice stays as it was.
    std::string first = d->targets.front().label;
    for (const BranchTarget& t : d->targets)
        if (!args.preset_dest.empty() && (t.bid == args.preset_dest || t.label == args.preset_dest)) {
            first = t.label;
            break;
        }
    if (args.all_dest && !d->all_label.empty()) first = d->all_label;
    d->dest->set(first);
    // A product preset twice keeps its first place in the list and takes the later quantity: 2 and
    // then 5 of the same id give one line of 5.
    for (const auto& [id, q] : args.preset_items) {
        const std::string text = q.is_number() ? fmt_qty(q.get<double>()) : text_of(q);
        auto it = std::find_if(d->lines.begin(), d->lines.end(), [&](const auto& l) { return l.first == id; });
        if (it != d->lines.end()) it->second = text;
        else d->lines.emplace_back(id, text);
    }
    // The lines were filled in after build(), which draws none, so they have to be painted here.
    if (!d->lines.empty()) d->paint();
}

}  // namespace varokan::app
