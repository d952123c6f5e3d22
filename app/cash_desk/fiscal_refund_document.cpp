/*
 * Turns the refunded lines into one register document and hands it to the fiscal manager to send.
 * The sale's own fiscal document is looked up first, then the lines are built in the form the
 * register takes, added up, and the sum is split into card and credit by shares_of. That sum comes
 * from the built lines and not from the sale, so the shares rest on the same amounts the document
 * carries. Nothing is kept between calls.
 */
#include "app/cash_desk/fiscal_refund_document.h"

#include <algorithm>
#include <cctype>

#include "devices/fiscal/azsmart_document.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/v2_documents.h"
#include "store/text_fold.h"

namespace varokan::app {

const char* const FISCAL_PARENT_MISSING =
    "Bu çek vergi kassasından keçməyib — qaytarma vergi kassasına göndərilmədi";

namespace {

bool card_method(const std::string& method) { return method == "Kart" || method == "Kartdan karta"; }

struct Shares {
    double card = 0.0;
    double credit = 0.0;
};

// The parent's card and credit parts in the refund's proportion of the parent (all of it at
// most); a parent stored without a card part pays back by its payment method.
Shares shares_of(const Record& parent, double refund_total) {
    double parent_total = fiscal::_num(member(parent, "total"));
    // A parent total of zero is replaced by the refund's, which gives a ratio of 1 and avoids
    // dividing by zero. Otherwise, for a parent of 100 with card 40 and credit 20, a refund of 25
    // has the ratio 0.25: card 10 and credit 5.
    if (parent_total == 0) parent_total = refund_total;
    const double ratio = parent_total == 0 ? 1.0 : std::min(1.0, refund_total / parent_total);
    Shares s;
    const Record& card = member(parent, "card_part");
    // Only a null card_part counts as not stored. A stored 0 means no card money, whatever the
    // payment method says.
    if (!card.is_null())
        s.card = fiscal::_num(card) * ratio;
    else if (card_method(text_of(member(parent, "payment_method"))))
        s.card = refund_total;
    s.credit = fiscal::_num(member(parent, "credit_part")) * ratio;
    return s;
}

// "ABC123-R" → "ABC123R": the register's document numbers take no dash.
std::string document_number(const std::string& refund_id) {
    std::string out;
    for (char c : refund_id)
        if (c != '-') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

Records lines_of(const Record& items) {
    return items.is_array() ? Records(items.begin(), items.end()) : Records{};
}

}  // namespace

fiscal::FiscalResult send_refund_receipt(fiscal::FiscalManager& fm, const std::string& refund_id,
                                         const Record& parent_sale, const Record& items,
                                         const Record& cfg, const std::string& cashier) {
    const std::string parent_id = text_of(member(parent_sale, "id"));
    const std::optional<Record> parent_doc = fm.journal().parent_of(parent_id);
    if (!parent_doc || text_of(member(*parent_doc, "long_id")).empty())
        return {false, FISCAL_PARENT_MISSING};
    const std::string who = cashier.empty() ? text_of(member(parent_sale, "cashier")) : cashier;

    if (fiscal::FiscalManager::is_azs(cfg)) {
        std::string tax = text_of(member(cfg, "fiscal_tax"));
        if (tax.empty()) tax = "edv";
        const Records lines = fiscal::azs_items(lines_of(items), tax);
        double qepik = 0;
        for (const Record& line : lines) qepik += fiscal::_num(member(line, "itemAmount"));
        // The line amounts are in qəpik here, so a sum of 1250 becomes a total of 12.5.
        const double total = qepik / 100.0;
        const Shares s = shares_of(parent_sale, total);
        const Record doc = fiscal::azs_doc(lines, nullptr, s.card, s.credit, 0,
                                           document_number(refund_id), who,
                                           text_of(member(cfg, "_dept")),
                                           text_of(member(*parent_doc, "long_id")));
        // The manager gets refund_id as it came; only the number inside the document has lost its
        // dashes.
        return fm.send(refund_id, "refund", doc, cfg, parent_id, fiscal::_r2(total));
    }
    const Record lines = fiscal::doc_items(items, fm.vat(cfg), 0);
    double sum = 0;
    for (const Record& line : lines) sum += fiscal::_num(member(line, "itemSum"));
    const double total = fiscal::_r2(sum);
    const Shares s = shares_of(parent_sale, total);
    const Record doc = fiscal::build_refund(lines, nullptr, s.card, s.credit, who, *parent_doc);
    return fm.send(refund_id, "refund", doc, cfg, parent_id, total);
}

}  // namespace varokan::app
