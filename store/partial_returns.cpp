#include "store/partial_returns.h"

#include "store/money.h"
#include "store/note_text.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

bool id_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

Record kept_sale_by_id(Database& db, const std::string& id) {
    if (id.empty()) return nullptr;
    return db.query_one("SELECT id, total, cash_part, card_part, credit_part FROM sales WHERE id = ?",
                        {pylower(id)});
}

}  // namespace

std::string reason_with_kept_sale(const std::string& reason, const std::string& kept_id) {
    return reason + KEPT_SALE_SEPARATOR + KEPT_SALE_MARK + upper_ascii(kept_id);
}

std::string kept_sale_named(const std::string& refund_reason) {
    // Only the mark that the partial return appended counts, the last one: a reason the
    // cashier typed may hold the same words and another sale's id.
    const std::string appended = std::string(KEPT_SALE_SEPARATOR) + KEPT_SALE_MARK;
    const size_t at = refund_reason.rfind(appended);
    if (at == std::string::npos) return "";
    const size_t first = at + appended.size();
    size_t end = first;
    while (end < refund_reason.size() && id_char(refund_reason[end])) ++end;
    return refund_reason.substr(first, end - first);
}

Record kept_sale_of(Database& db, const Record& sale) {
    return kept_sale_by_id(db, kept_sale_named(text_of(member(sale, "refund_reason"))));
}

double returned_amount(Database& db, const Record& sale) {
    const double total = number_of(member(sale, "total"));
    const Record kept = kept_sale_of(db, sale);
    return round2(kept.is_null() ? total : total - number_of(member(kept, "total")));
}

KeptShare kept_share(Database& db, const std::string& where, const Params& params) {
    // Only a refund reason that holds the mark can name a kept sale; the rest are not read.
    const std::string sql = "SELECT refund_reason FROM sales" +
                            (where.empty() ? std::string(" WHERE ") : where + " AND ") +
                            "status = 'refunded' AND instr(refund_reason, ?) > 0";
    Params values = params;
    values.push_back(KEPT_SALE_MARK);
    KeptShare share;
    for (const Record& row : db.query(sql, values)) {
        const Record kept = kept_sale_of(db, row);
        if (kept.is_null()) continue;
        share.total += number_of(member(kept, "total"));
        share.cash += number_of(member(kept, "cash_part"));
        share.card += number_of(member(kept, "card_part"));
        share.credit += number_of(member(kept, "credit_part"));
    }
    return share;
}

}  // namespace varokan
