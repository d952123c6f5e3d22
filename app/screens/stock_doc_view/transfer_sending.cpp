#include "app/screens/stock_doc_view/transfer_sending.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/lifecycle/known_servers.h"
#include "app/screens/stock_doc_view/peer_busy.h"
#include "app/screens/stock_doc_view/peer_job.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

const char* state_name(DeliveryState s) {
    switch (s) {
        case DeliveryState::Booked:
            return "booked";
        case DeliveryState::NotBooked:
            return "not_booked";
        case DeliveryState::Unknown:
            break;
    }
    return "unknown";
}

// The user's name and password for the other shop, or none when the question was closed.
struct PeerLogin {
    std::string username, password;
};
std::optional<PeerLogin> peer_login(AppContext& ctx, const Record& peer) {
    std::optional<std::string> password = ask_peer_password(ctx, peer);
    if (!password) return std::nullopt;
    return PeerLogin{field(ctx.signed_in_user(), "username"), std::move(*password)};
}

}  // namespace

std::string new_transfer_ref() { return hex_of(random_bytes(6)); }

std::string ref_in_note(const std::string& note) {
    const size_t at = note.rfind("[#");
    if (at == std::string::npos) return "";
    const size_t end = note.find(']', at);
    return end == std::string::npos ? "" : note.substr(at + 2, end - at - 2);
}

std::string transfer_target(const Record& doc) {
    std::string to = trim(field(doc, "supplier"));
    const std::string arrow = "→";
    if (to.rfind(arrow, 0) == 0) to = trim(to.substr(arrow.size()));
    return to;
}

Record peer_named(const Records& peers, const std::string& name) {
    for (const Record& p : peers)
        if (field(p, "name") == name) return p;
    return nullptr;
}

Record TransferInput::record() const {
    return Record{{"lines", lines}, {"doc_no", doc_no}, {"from_store", from_store}, {"ref", ref},
                  {"note", note},   {"user", user},     {"username", username}};
}

Record resent_lines(const Record& doc, const Records& products) {
    std::map<std::string, const Record*> by_id;
    for (const Record& p : products) by_id[field(p, "id")] = &p;
    Record lines = Record::array();
    const Record& items = member(doc, "items");
    if (!items.is_array()) return lines;
    for (const Record& item : items) {
        const auto found = by_id.find(field(item, "product_id"));
        if (found == by_id.end()) throw std::invalid_argument(field(item, "name"));
        Record line = DataStore::product_snapshot(*found->second);
        line["quantity"] = member(item, "quantity");
        line["cost"] = member(item, "cost");
        lines.push_back(std::move(line));
    }
    return lines;
}

Record deliver_on(StoreInterface& there, const Record& input) {
    StorePeer peer(there);
    TransferDelivery d;
    d.sent = Record{{"lines", member(input, "lines")}, {"doc_no", member(input, "doc_no")}};
    d.from_store = field(input, "from_store");
    d.ref = field(input, "ref");
    d.note = field(input, "note");
    d.user = field(input, "user");
    d.username = field(input, "username");
    const DeliveryResult r = deliver_transfer(peer, d);
    return Record{{"state", state_name(r.state)}, {"doc_id", r.doc_id}, {"error", r.error}};
}

SendingEnd sending_end(const Record& outcome) {
    const std::string state = field(outcome, "state");
    SendingEnd end;
    end.error = field(outcome, "error");
    if (state == "booked") end.state = DeliveryState::Booked;
    if (state == "not_booked") end.state = DeliveryState::NotBooked;
    if (outcome.contains("late")) end.error = "vaxtında cavab gəlmədi";
    if (outcome.contains("err")) end.error = field(outcome, "err");
    return end;
}

void check_may_book(StoreInterface& there, const std::string& ref) { there.transfer_booked(ref); }

std::optional<std::string> not_reached(const Record& outcome, const std::string& shop) {
    if (outcome.contains("unreachable")) return field(outcome, "unreachable");
    if (outcome.contains("login"))
        return "\"" + shop + "\" mağazasında giriş alınmadı: " + field(outcome, "login");
    if (outcome.contains("rights"))
        return "\"" + shop + "\" mağazası malı qəbul etmədi: " + field(outcome, "rights") +
               "\n\nMalı qəbul etmək üçün bu istifadəçi o mağazada Admin olmalıdır. Heç nə yazılmadı.";
    if (outcome.contains("unchecked"))
        return "\"" + shop + "\" mağazasından cavab gəlmədi: " + field(outcome, "unchecked") + "\n\nHeç nə yazılmadı.";
    if (outcome.contains("no_answer"))
        return "\"" + shop + "\" mağazası vaxtında cavab vermədi.\n\nMağaza kompüteri açıqdır, "
                             "Varokan işləyir və Tailscale qoşuludur?";
    return std::nullopt;
}

std::optional<std::string> ask_peer_password(AppContext& ctx, const Record& peer) {
    return ctx.dialogs().ask_secret(TRANSFER_TITLE, "\"" + field(peer, "name") + "\" mağazasında \"" +
                                                        field(ctx.signed_in_user(), "username") +
                                                        "\" istifadəçisinin parolu:");
}

void ask_transfer_booked(AppContext& ctx, const Record& doc, const ui::Widget* over,
                         std::function<void(DeliveryState, const std::string&)> on_answer) {
    const std::string shop = transfer_target(doc);
    const std::string ref = ref_in_note(field(doc, "note"));
    const Record peer = peer_named(KnownServers::_store_peers(ctx.shop_store()).second, shop);
    if (peer.is_null() || ref.empty()) {
        on_answer(DeliveryState::Unknown,
                  "\"" + shop + "\" mağazası bu kompüterin mağazalar siyahısında yoxdur.");
        return;
    }
    const std::optional<PeerLogin> login = peer_login(ctx, peer);
    if (!login) return on_answer(DeliveryState::Unknown, "sual bağlandı");
    auto busy = std::make_shared<PeerBusy>(ctx, shop, over);
    PeerJob::start(
        ctx._peer_connector(peer), login->username, login->password,
        [ref] { return std::optional<Record>(Record{{"ref", ref}}); },
        [](StoreInterface& there, const Record& input) {
            return Record{{"booked", there.transfer_booked(member(input, "ref"))}};
        },
        [shop, on_answer, busy](const Record& outcome) mutable {
            busy.reset();
            if (const auto why = not_reached(outcome, shop)) return on_answer(DeliveryState::Unknown, *why);
            if (!outcome.contains("booked"))
                return on_answer(DeliveryState::Unknown,
                                 outcome.contains("late") ? "vaxtında cavab gəlmədi" : field(outcome, "err"));
            on_answer(member(outcome, "booked").is_null() ? DeliveryState::NotBooked : DeliveryState::Booked, "");
        });
}

void send_transfer_again(AppContext& ctx, const Record& doc, const ui::Widget* over,
                         std::function<void(DeliveryState)> on_end) {
    Dialogs& ask = ctx.dialogs();
    StoreInterface* store = ctx.shop_store();
    const std::string shop = transfer_target(doc);
    const std::string ref = ref_in_note(field(doc, "note"));
    const auto [me, peers] = KnownServers::_store_peers(store);
    const Record peer = peer_named(peers, shop);
    if (!store || peer.is_null() || ref.empty()) {
        ask.warning(TRANSFER_TITLE, "\"" + shop + "\" mağazası bu kompüterin mağazalar siyahısında yoxdur.");
        return;
    }
    TransferInput input;
    try {
        input.lines = resent_lines(doc, store->products() ? *store->products() : Records{});
    } catch (const std::invalid_argument& e) {
        ask.warning(TRANSFER_TITLE, std::string("Məhsul tapılmadı: ") + e.what() + "\n\nSənəd göndərilmədi.");
        return;
    }
    const std::optional<PeerLogin> login = peer_login(ctx, peer);
    if (!login) return;
    input.doc_no = member(doc, "doc_no");
    input.from_store = me;
    input.ref = ref;
    // The note without its marker: the receiving shop adds the marker of `ref` itself.
    std::string note = field(doc, "note");
    if (const size_t at = note.rfind(" [#"); at != std::string::npos) note.erase(at);
    else if (note.rfind("[#", 0) == 0) note.clear();
    input.note = note;
    input.user = field(ctx.signed_in_user(), "full_name");
    input.username = login->username;
    auto busy = std::make_shared<PeerBusy>(ctx, shop, over);
    PeerJob::start(
        ctx._peer_connector(peer), login->username, login->password,
        [input] { return std::optional<Record>(input.record()); }, deliver_on,
        [&ctx, shop, doc, on_end, busy](const Record& outcome) mutable {
            busy.reset();
            Dialogs& ask = ctx.dialogs();
            if (const auto why = not_reached(outcome, shop)) {
                ask.warning(TRANSFER_TITLE, *why);
                if (on_end) on_end(DeliveryState::Unknown);
                return;
            }
            const SendingEnd end = sending_end(outcome);
            const std::string no = field(doc, "doc_no");
            if (end.state == DeliveryState::Booked)
                ask.info(TRANSFER_TITLE, "✓ Sənəd № " + no + " \"" + shop +
                                             "\" mağazasına çatdı — orada «Mağazadan qəbul» sənədi var.");
            else if (end.state == DeliveryState::NotBooked)
                ask.error(TRANSFER_TITLE, "\"" + shop + "\" mağazasına yazılmadı:\n" + end.error +
                                              "\n\nSənəd № " + no + " bu mağazada qalır; lazım olsa onu ləğv edin.");
            else
                ask.error(TRANSFER_TITLE, "\"" + shop + "\" mağazasından cavab gəlmədi: " + end.error +
                                              "\n\nSənəd № " + no + " bu mağazada qalır — sonra yenidən göndərin.");
            if (on_end) on_end(end.state);
        },
        [ref](StoreInterface& there) { check_may_book(there, ref); });
}

}  // namespace varokan::app
