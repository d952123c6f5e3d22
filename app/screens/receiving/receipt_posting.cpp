#include "app/screens/receiving/receipt_posting.h"
#include "app/screens/receiving/receiving_tabs.h"

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/busy_cursor.h"
#include "app/kits/form_keys.h"
#include "app/screens/receiving/receipt_drafts.h"
#include "app/till_port.h"
#include "net/client_store.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/store_interface.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

const char* const POSTING_TITLE = "Mal qəbulu";
const char* const ITEM_FIELDS[] = {"quantity", "cost", "sale_price", "gift"};

const char* const PEER_LOGIN_REFUSED = "istifadəçi adı və ya parol o mağazada səhvdir";

std::string quoted(const Record& peer) { return "\"" + text_of(member(peer, "name")) + "\""; }

// The sending itself, off the window thread: its outcome is one of `row` (the receipt
// written there), `refused` (the other store's own refusal), `unreachable` (no
// connection) or `failed` (anything else), each with its text. The other store checks its
// own login: the user signs in there with the password typed for it, and the receipt names
// the user that store knows.
Record send(const PeerConnector& connect, const Record& lines, const PostedHeader& h, const Record& user,
            const std::string& password, const std::string& ref) {
    std::unique_ptr<StoreInterface> there;
    try {
        there = connect();
    } catch (const std::exception& e) {
        return Record{{"unreachable", e.what()}};
    }
    try {
        const std::string username = text_of(member(user, "username"));
        const Record signed_in = there->authenticate(username, password);
        if (!signed_in.is_object() || signed_in.empty()) return Record{{"refused", PEER_LOGIN_REFUSED}};
        if (net::ClientLink* link = net::client_link(there.get())) link->set_user_name(username);
        return Record{{"row", there->receipt_external(lines, h.supplier, h.invoice_no, h.note,
                                                      member(signed_in, "full_name"),
                                                      member(signed_in, "username"), h.paid, ref)}};
    } catch (const ValidationError& e) {
        return Record{{"refused", e.what()}};
    } catch (const PermissionError& e) {
        return Record{{"refused", e.what()}};
    } catch (const std::exception& e) {
        return Record{{"failed", e.what()}};
    }
}

}  // namespace

ReceiptPosting::ReceiptPosting(AppContext& ctx, ReceivingState& state, std::weak_ptr<int> life,
                               std::function<void()> show_list)
    : ctx_(ctx), state_(state), life_(std::move(life)), show_list_(std::move(show_list)) {}

Record ReceiptPosting::posted_lines(const Record& items, const ProductList& products) {
    std::map<std::string, const Record*> by_id;
    if (products)
        for (const Record& p : *products) by_id[text_of(member(p, "id"))] = &p;
    Record out = Record::array();
    for (const Record& item : items) {
        auto found = by_id.find(text_of(member(item, "product_id")));
        if (found == by_id.end()) throw std::invalid_argument(text_of(member(item, "product_id")));
        Record line = DataStore::product_snapshot(*found->second);
        // The free part travels too: the other store's total and supplier debt count it.
        for (const char* f : ITEM_FIELDS)
            if (item.contains(f)) line[f] = item[f];
        out.push_back(std::move(line));
    }
    return out;
}

void ReceiptPosting::_recv_confirm_external(const Record& peer, const Record& items, const PostedHeader& header) {
    Dialogs& ask = ctx_.dialogs();
    if (state_.posting.running) {
        ask.warning(POSTING_TITLE, "Qaimə " + quoted(peer) + " mağazasına hələ göndərilir — cavabı gözləyin.");
        return;
    }
    StoreInterface* store = ctx_.shop_store();
    Record lines;
    try {
        lines = posted_lines(items, store ? store->products() : nullptr);
    } catch (const std::invalid_argument& e) {
        ask.warning(POSTING_TITLE, std::string("Məhsul tapılmadı: ") + e.what() + "\n\nQaimə göndərilmədi.");
        return;
    }
    const Record user = ctx_.signed_in_user();
    const std::optional<std::string> password =
        ask.ask_secret(POSTING_TITLE, quoted(peer) + " mağazasında " + text_of(member(user, "username")) +
                                  " istifadəçisinin parolu:");
    if (!password) return;  // nothing is sent
    const std::string ref = reference_for(peer, lines, header);
    // The worker holds nothing of the window: the window may close while it waits.
    auto job = std::make_shared<BackgroundJob>(
        [connect = ctx_._peer_connector(peer), lines, header, user, password = *password, ref] {
            return send(connect, lines, header, user, password, ref);
        });
    state_.posting.running = true;
    busy(ctx_, true);
    // The poll outlives this screen: it holds the window's context and receiving state,
    // and rebuilds the screen only while it still exists.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(state_.posting.limit_ms);
    const Done done{&ctx_, &state_, life_, show_list_, peer, lines.size()};
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [job, deadline, poll, done] {
        if (job->running() && std::chrono::steady_clock::now() < deadline)
            return done.state->posting.poll.start(POLL_MS, *poll);
        const Record outcome = job->running() ? Record{{"late", true}} : job->result();
        *poll = nullptr;  // this run holds its own copy; the loop of references ends
        finish(done, outcome);
    };
    state_.posting.poll.start(POLL_MS, *poll);
}

// A new reference for a receipt not sent before; the kept one for the same receipt sent
// again to the same store.
std::string ReceiptPosting::reference_for(const Record& peer, const Record& lines, const PostedHeader& h) {
    const std::string sent = json_line(Record{{"peer", member(peer, "name")}, {"lines", lines},
                                              {"supplier", h.supplier}, {"invoice_no", h.invoice_no},
                                              {"note", h.note}, {"paid", h.paid}});
    if (state_.posting.ref.empty() || state_.posting.ref_of != sent) {
        state_.posting.ref = uid();
        state_.posting.ref_of = sent;
    }
    return state_.posting.ref;
}

void ReceiptPosting::finish(const Done& done, const Record& outcome) {
    AppContext& ctx = *done.ctx;
    ReceivingState& st = *done.state;
    const Record& peer = done.peer;
    st.posting.running = false;
    busy(ctx, false);
    Dialogs& ask = ctx.dialogs();
    if (outcome.contains("unreachable")) return ask.warning(POSTING_TITLE, text_of(outcome["unreachable"]));
    if (outcome.contains("refused")) return ask.warning(POSTING_TITLE, quoted(peer) + ": " + text_of(outcome["refused"]));
    if (outcome.contains("late"))
        return ask.error(POSTING_TITLE, quoted(peer) + " mağazasından vaxtında cavab gəlmədi.\n\nQaimənin o mağazada "
                                               "yazılıb-yazılmadığı bilinmir: yenidən göndərməzdən əvvəl orada "
                                               "Mal qəbulu → Qaimələr siyahısına baxın.");
    if (!outcome.contains("row"))
        return ask.error(POSTING_TITLE, quoted(peer) + " mağazasına yazılmadı:\n" +
                                    text_of(member(outcome, outcome.contains("failed") ? "failed" : "err")) +
                                    "\n\nQaimə yazılmayıb — yenidən cəhd edin.");
    st.posting.ref.clear();  // written there: the next receipt is a new one
    const Record& row = outcome["row"];
    const std::string no = text_of(member(row, "invoice_no"));
    const std::string total = fmt_money(member(row, "total").is_null() ? Record(0) : member(row, "total"));
    try {
        if (StoreInterface* store = ctx.shop_store())
            store->audit("Başqa mağazaya mal qəbulu", text_of(member(peer, "name")) + ": qaimə № " +
                                                          (no.empty() ? "—" : no) + ", " + std::to_string(done.lines) +
                                                          " mal, " + total);
    } catch (const std::exception&) {
        // The receipt is written there; a missing audit line here does not undo it.
    }
    st.recv_lines.clear();
    ReceiptDrafts::drop_saved(ctx);
    st.recv_tab = LIST_TAB;
    if (!done.life.expired()) done.show_list();
    ask.info(POSTING_TITLE, "✓ Qaimə " + quoted(peer) + " mağazasının bazasına yazıldı:\n" + std::to_string(done.lines) +
                        " mal, " + total + ".\n\nQaiməyə o mağazada (Mal qəbulu → Tarixçə) baxmaq və ləğv etmək olar.");
}

void ReceiptPosting::busy(AppContext& ctx, bool on) { set_busy_cursor(ctx, on); }

}  // namespace varokan::app
