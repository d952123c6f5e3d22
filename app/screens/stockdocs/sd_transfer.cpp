// The transfer to another shop: the goods leave this shop's store first, then the other
// shop books them over its server; when it definitely did not, the goods come back here.
// The other shop is reached off the window thread within a time limit (peer_job.h), so the
// window never freezes; this shop's store is written on the window thread as every other
// document is.
#include <memory>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/lifecycle/known_servers.h"
#include "app/screens/stock_doc_view/peer_busy.h"
#include "app/screens/stock_doc_view/peer_job.h"
#include "app/screens/stock_doc_view/transfer_sending.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/shell/screen_memory.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/option_menu.h"
#include "ui/entry.h"

namespace varokan::app {
namespace {

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// What the end of a transfer needs, whether or not the screen still exists.
struct TransferRun {
    AppContext* ctx;
    std::string target;
    size_t lines = 0;
    std::function<void()> rebuild;  // the editor's body again while the screen lives
    Record sent;                    // this shop's transfer-out once written
    std::unique_ptr<PeerBusy> busy;  // while the other shop is waited for
};

void succeeded(TransferRun& run) {
    AppContext& ctx = *run.ctx;
    const std::string n = std::to_string(run.lines);
    const std::string total = fmt_money(member(run.sent, "total"));
    try {
        ctx.shop_store()->audit(TRANSFER_TITLE, "№ " + text_of(member(run.sent, "doc_no")) + " → " + run.target +
                                                    ", " + n + " mal, " + total);
    } catch (const std::exception&) {
        // The goods are booked in both shops; a missing audit line undoes nothing.
    }
    ctx.memory().sd.sd_lines.clear();
    run.rebuild();
    ctx.dialogs().info(TRANSFER_TITLE, "✓ " + n + " mal " + in_quotes(run.target) + " mağazasına göndərildi (maya ilə " +
                                           total + ").\n\nO mağazada \"Mağazadan qəbul\" sənədi yarandı.");
    sd_show_doc(ctx, text_of(member(run.sent, "id")));
}

// The other shop definitely holds nothing: the goods come back here.
void undone(TransferRun& run, const std::string& error) {
    AppContext& ctx = *run.ctx;
    Record refusal;
    try {
        refusal = ctx.shop_store()->cancel_stock_doc(member(run.sent, "id"),
                                                     text_of(member(ctx.signed_in_user(), "full_name")));
    } catch (const std::exception& e) {
        refusal = e.what();
    }
    std::string text = in_quotes(run.target) + " mağazasına yazılmadı:\n" + error + "\n\n";
    if (refusal.is_null())
        text += "Bu mağazadakı çıxış ləğv edildi — stok əvvəlki kimidir.";
    else
        text += "DİQQƏT: çıxışı ləğv etmək alınmadı: " + text_of(refusal) + "\nSənəd № " +
                text_of(member(run.sent, "doc_no")) + " — Anbar sənədləri → Tarixçədən yoxlayın.";
    ctx.dialogs().error(TRANSFER_TITLE, text);
}

// No answer whether the other shop booked the goods: the transfer-out stays, so that goods
// are never counted in both shops; the editor is emptied (posting it again would send the
// goods twice) and the document opens, where it can be sent again under its reference.
void kept(TransferRun& run, const std::string& error) {
    AppContext& ctx = *run.ctx;
    ctx.memory().sd.sd_lines.clear();
    run.rebuild();
    ctx.dialogs().error(TRANSFER_TITLE,
                        in_quotes(run.target) + " mağazasından cavab gəlmədi: " + error + "\n\nMalın o mağazada " +
                            "yazılıb-yazılmadığı bilinmir, ona görə bu mağazadakı çıxış (Sənəd № " +
                            text_of(member(run.sent, "doc_no")) + ") saxlanıldı.\nSənəddə «" +
                            "⇄  Yenidən göndər» ilə eyni istinadla yenidən göndərin — mal iki dəfə yazılmaz.");
    sd_show_doc(ctx, text_of(member(run.sent, "id")));
}

void ended(const std::shared_ptr<TransferRun>& run, const Record& outcome) {
    AppContext& ctx = *run->ctx;
    ctx.memory().sd.transfer_running = false;
    run->busy.reset();
    if (const auto why = not_reached(outcome, run->target)) return ctx.dialogs().warning(TRANSFER_TITLE, *why);
    if (outcome.contains("stopped") || run->sent.is_null()) return;
    const SendingEnd end = sending_end(outcome);
    if (end.state == DeliveryState::Booked) return succeeded(*run);
    if (end.state == DeliveryState::NotBooked) return undone(*run, end.error);
    kept(*run, end.error);
}

}  // namespace

void StockDocsScreen::_sd_transfer(const Record& items) {
    const std::string chosen = alive(form_.target) ? form_.target->get() : "";
    Record peer;
    for (const auto& [name, entry] : _sd_peers)
        if (name == chosen) peer = entry;
    if (peer.is_null()) return;
    SdState& st = state();
    st._sd_last_target = chosen;
    Dialogs& ask = ctx_.dialogs();
    const size_t n = items.size();
    const std::string me = KnownServers::_store_peers(ctx_.shop_store()).first;
    if (!ask.ask_yes_no(TRANSFER_TITLE, std::to_string(n) + " mal " + in_quotes(me) + " mağazasından " +
                                            in_quotes(chosen) +
                                            " mağazasına göndərilsin?\n\nBu mağazada stok azalacaq, o mağazada "
                                            "artacaq."))
        return;
    if (st.transfer_running) {
        ask.warning(TRANSFER_TITLE, "Əvvəlki göndərmə hələ bitməyib — cavabı gözləyin.");
        return;
    }
    const std::optional<std::string> password = ask_peer_password(ctx_, peer);
    if (!password) return;
    const Record& user = ctx_.signed_in_user();
    const std::string full_name = text_of(member(user, "full_name"));
    const std::string username = text_of(member(user, "username"));
    const std::string note = alive(form_.note) ? form_.note->get() : "";
    // The proposed number goes as none, so that this store numbers the document itself.
    std::string no = alive(form_.no) ? form_.no->get() : "";
    if (trim(no) == form_.proposed_no) no.clear();

    auto run = std::make_shared<TransferRun>();
    run->ctx = &ctx_;
    run->target = chosen;
    run->lines = n;
    run->rebuild = while_alive([this] { _sd_render_body(); });
    AppContext& ctx = ctx_;
    // Once the other shop answers and lets the user book goods there: the goods leave this
    // shop, and the lines go there.
    const std::string ref = new_transfer_ref();
    auto ready = [&ctx, run, items, me, ref, no, note, full_name, username]() -> std::optional<Record> {
        try {
            run->sent = ctx.shop_store()->transfer_out(items, run->target, ref, no, note, full_name, username);
        } catch (const ValidationError& e) {
            ctx.dialogs().warning(TRANSFER_TITLE, e.what());
            return std::nullopt;
        } catch (const PermissionError& e) {
            ctx.dialogs().warning(TRANSFER_TITLE, e.what());
            return std::nullopt;
        }
        return TransferInput{member(run->sent, "lines"), member(run->sent, "doc_no"), me, ref, note, full_name,
                             username}
            .record();
    };
    st.transfer_running = true;
    run->busy = std::make_unique<PeerBusy>(ctx_, chosen);
    PeerJob::start(ctx_._peer_connector(peer), username, *password, std::move(ready), deliver_on,
                   [run](const Record& outcome) { ended(run, outcome); },
                   [ref](StoreInterface& there) { check_may_book(there, ref); });
}

}  // namespace varokan::app
