// A terminal's local copies of orders: taking in the server's copy, refreshing it after an
// online write, reading an order, the two lookups every offline write goes through, and the
// order view shown from a copy. The rules on the records themselves are
// in local_copies.h.
#include "net/terminal/local_copies.h"
#include "net/terminal/restoran_remote.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

constexpr double ORDER_READ_S = 8;
constexpr double REFRESH_S = 6;

const char* const NOT_HELD =
    "Oflayn rejim: bu hesabın məlumatı bu kompüterdə yoxdur — serverlə əlaqə lazımdır";
const char* const CLOSED = "Bu hesab artıq bağlanıb";
const char* const FOREIGN = "🔒 Oflayn — bu stol başqa kompüterdə açılıb, yalnız baxmaq olar";
const char* const LINE_NOT_HELD = "Oflayn rejim: sətir bu kompüterdə tapılmadı";

}  // namespace

Record RestoranRemote::_rs_keep(const Record& o) {
    if (!o.is_object() || o.empty()) return o;
    {
        std::lock_guard hold(_rs_lock);
        Record& orders = _rs["orders"];
        const std::string id = text_of(member(o, "id"));
        if (member(o, "status").is_string() && text_of(o["status"]) == "open")
            orders[id] = lo_kept(o, rs_term());
        else
            orders.erase(id);
    }
    _rs_save();
    return o;
}

void RestoranRemote::_rs_refresh(const std::string& oid) {
    {
        std::lock_guard hold(_rs_lock);
        if (oid.empty() || !_rs["orders"].contains(oid)) return;
    }
    try {
        (void)_rs_keep(call_within("rs_order", Record::array({oid}), Record::object(), REFRESH_S));
    } catch (const std::exception&) {
        // The older copy stays; the next read or write brings it up to date.
    }
}

Record RestoranRemote::rs_order(const std::string& oid) {
    if (!_rs_queue_mode()) {
        try {
            return _rs_keep(
                call_within("rs_order", Record::array({oid}), Record::object(), ORDER_READ_S));
        } catch (const ServerUnavailable&) {
            // Answered from the local copy below.
        }
    }
    std::lock_guard hold(_rs_lock);
    const Record& orders = _rs["orders"];
    if (!orders.contains(oid)) return nullptr;
    return _lo_view(orders.at(oid));
}

Record& RestoranRemote::_lo(const std::string& oid, bool write) {
    std::lock_guard hold(_rs_lock);
    Record& orders = _rs["orders"];
    if (!orders.contains(oid) || orders[oid].empty()) throw ValidationError(NOT_HELD);
    Record& o = orders[oid];
    if (write) {
        if (!lo_open(o)) throw ValidationError(CLOSED);
        if (!truth_of(member(o, "mine"))) throw ValidationError(FOREIGN);
    }
    return o;
}

RsLocalLine RestoranRemote::_lo_item(const std::string& item_id) {
    std::lock_guard hold(_rs_lock);
    const std::optional<std::string> oid = lo_order_of_line(_rs["orders"], item_id);
    if (!oid) throw ValidationError(LINE_NOT_HELD);
    Record& o = _lo(*oid);
    for (Record& line : o["items"])
        if (text_of(member(line, "id")) == item_id) return RsLocalLine{o, line};
    throw ValidationError(LINE_NOT_HELD);
}

std::optional<std::string> RestoranRemote::_rs_oid_of_item(const std::string& item_id) {
    std::lock_guard hold(_rs_lock);
    return lo_order_of_line(_rs["orders"], item_id);
}

Record RestoranRemote::_lo_view(const Record& o) { return lo_view(o); }

}  // namespace varokan::net
