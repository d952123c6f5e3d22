// Cancelling a stock document (its stock changes reversed) and restoring a cancelled one
// (applied again), each refused with a returned text when the stock cannot bear it. A
// restored transfer would move goods in this shop alone, the other shop's side staying as
// it is, so transfers are not restored, as moves are not: a new one is written instead.
#include <algorithm>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/pricing.h"
#include "store/roles.h"
#include "store/stock_docs.h"
#include "store/text_fold.h"
#include "store/wh_moves.h"

namespace varokan {
namespace {

bool is_one_of(const Texts& kinds, const Record& kind) {
    return std::find(kinds.begin(), kinds.end(), text_of(kind)) != kinds.end();
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The problem lines of a document whose lines, applied with `sign`, the stock cannot bear.
Texts stock_problems(const Record& doc, double sign, const ProductsById& products,
                     const char* needed) {
    Texts lines;
    for (const Record& line : doc["items"]) {
        const auto it = products.find(text_of(line["product_id"]));
        if (it == products.end()) continue;
        const double change = sign * number_of(line["delta"]);
        const double stock = number_of(member(it->second, "stock"));
        if (change >= 0 || stock + change >= -STOCK_TOLERANCE) continue;
        lines.push_back("• " + text_of(it->second["name"]) + needed + num_txt(-change) +
                        ", stokda " + num_txt(stock));
    }
    return lines;
}

// Applies the document's lines to stock with `sign` (+1 as posted, -1 reversed), the
// warehouse part with them for a stocktake of the warehouse.
void apply_lines(Database& db, const Record& doc, double sign) {
    const bool warehouse = doc["location"] == "wh";
    for (const Record& line : doc["items"]) {
        if (text_of(line["product_id"]).empty()) continue;
        const double change = sign * number_of(line["delta"]);
        db.run("UPDATE products SET stock = ROUND(stock + ?, 3) WHERE id = ?",
               {change, line["product_id"]});
        if (warehouse)
            db.run("UPDATE products SET wh_stock = MAX(0, ROUND(wh_stock + ?, 3)) WHERE id = ?",
                   {change, line["product_id"]});
    }
}

}  // namespace

Record DataStore::cancel_stock_doc(const Record& did, const Record& by_user) {
    check_admin_actor(*this);
    const Record doc = get_stock_doc(did);
    if (doc.is_null() || doc["status"] != "completed") return "Bu sənəd artıq ləğv edilib";
    const std::string by = acting_name(by_user);
    if (is_one_of(WH_KINDS, doc["kind"])) return cancel_wh_move(*this, doc, by);
    const Texts problems = stock_problems(doc, -1, all_products(conn()), ": artıq ");
    if (!problems.empty())
        return goods_refusal("Artıq çıxan malın bir hissəsi satılıb:\n", problems,
                             "\n\nSənədi ləğv etmək olmaz.");
    conn().transaction([&] {
        apply_lines(conn(), doc, -1);
        conn().run(
            "UPDATE stock_docs SET status = 'cancelled', cancelled_at = ?, "
            "cancelled_by = ? WHERE id = ?",
            {iso_micro(now()), by, doc["id"]});
    });
    reload_products();
    return nullptr;
}

Record DataStore::restore_stock_doc(const Record& did, const Record& by_user) {
    check_admin_actor(*this);
    const Record doc = get_stock_doc(did);
    if (doc.is_null() || doc["status"] != "cancelled") return "Bu sənəd ləğv edilməyib";
    if (ends_with(text_of(doc["cancelled_by"]), EDIT_MARK))
        return "Bu, düzəlişdən qalan köhnə versiyadır — yeni versiyası artıq aktivdir.";
    if (is_one_of(WH_KINDS, doc["kind"]))
        return "Anbar köçürməsini bərpa etmək olmur — yenisini yazın.";
    if (is_one_of(TRANSFER_KINDS, doc["kind"]))
        return "Mağazalar arası köçürməni bərpa etmək olmur — yenisini yazın.";
    if (text_of(get_meta("allow_negative_stock")) != "1") {
        const Texts problems = stock_problems(doc, 1, all_products(conn()), ": lazım ");
        if (!problems.empty())
            return goods_refusal("Stok çatmır:\n", problems,
                                 "\n\nParametrlərdə «Stok bitəndə satışa icazə ver» açıqdırsa, "
                                 "bərpa etmək olar.");
    }
    conn().transaction([&] {
        apply_lines(conn(), doc, 1);
        conn().run(
            "UPDATE stock_docs SET status = 'completed', cancelled_at = NULL, "
            "cancelled_by = NULL WHERE id = ?",
            {doc["id"]});
    });
    reload_products();
    audit("Sənəd yenidən aktiv edildi",
          text_of(doc["kind_title"]) + " № " + text_of(doc["doc_no"]) + " (" +
              plain_money(money(number_of(doc["total"]))) + " ₼) — " + acting_name(by_user));
    return nullptr;
}

}  // namespace varokan
