// The refund receipt of a fiscal register: the document of the refunded lines for the
// register the settings name (AzSmart, or the API v2 register otherwise), tied to the fiscal
// document of the sale it refunds, sent and journalled once. A refund of a sale whose own
// document is still unsent waits in the journal, and is built and sent by a resend once the
// sale is accepted. Runs on the fiscal worker: it reads only its arguments and the fiscal
// journal, never the shop's store.
#include <algorithm>
#include <cctype>

#include "devices/fiscal/azsmart_document.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_json.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/v2_documents.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::fiscal {

const char* const REFUND_PARENT_MISSING =
    "Bu çek vergi kassasından keçməyib — qaytarma vergi kassasına göndərilmədi";
const char* const REFUND_WAITS_FOR_SALE =
    "Satış çeki hələ vergi kassasına çatmayıb — qaytarma çeki satış çekindən sonra göndəriləcək";
const char* const REFUND_SALE_DROPPED =
    "Satış çeki göndərilməyən sənədlərdən silinib — bu qaytarma vergi kassasına göndərilə "
    "bilməz. Qaytarmanı vergi kassasının özündə yoxlayın, sonra sənədi silin";

namespace {

struct Shares {
    double card = 0.0;
    double credit = 0.0;
};

// The parent's card and credit parts in the refund's proportion of the parent (all of it at
// most), each rounded as money, so that with the cash that remains they add up to the
// refund's total; a parent stored without a card part pays back by its payment method.
Shares shares_of(const Record& parent, double refund_total) {
    double parent_total = _num(member(parent, "total"));
    if (parent_total == 0) parent_total = refund_total;
    const double ratio = parent_total == 0 ? 1.0 : std::min(1.0, refund_total / parent_total);
    Shares s;
    const Record& card = member(parent, "card_part");
    if (!card.is_null())
        s.card = money(_num(card) * ratio);
    else if (is_card_text(text_of(member(parent, "payment_method"))))
        s.card = refund_total;
    s.credit = money(_num(member(parent, "credit_part")) * ratio);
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

std::string tax_mode(const Record& cfg) {
    const std::string tax = text_of(member(cfg, "fiscal_tax"));
    return tax.empty() ? "edv" : tax;
}

// What a waiting refund keeps of its sale: the fields its shares are made of.
Record payment_of(const Record& parent_sale) {
    Record kept = Record::object();
    for (const char* key : {"id", "total", "card_part", "credit_part", "payment_method"})
        kept[key] = member(parent_sale, key);
    return kept;
}

// A refund recorded while its sale was unsent: no document yet, only what it is built from.
bool waits_for_sale(const Record& rec) {
    return member(rec, "kind") == "refund" && text_of(member(rec, "params")).empty() &&
           !text_of(member(rec, "refund_basis")).empty();
}

}  // namespace

std::pair<Record, double> FiscalManager::refund_document(const std::string& refund_id,
                                                         const Record& parent_sale,
                                                         const Record& items, const Record& cfg,
                                                         const std::string& cashier,
                                                         const Record& parent_doc) {
    if (is_azs(cfg)) {
        const Records lines = azs_items(lines_of(items), tax_mode(cfg));
        double qepik = 0;
        for (const Record& line : lines) qepik += _num(member(line, "itemAmount"));
        const double total = money(qepik / 100.0);
        if (parent_doc.is_null()) return {nullptr, total};
        const Shares s = shares_of(parent_sale, total);
        return {azs_doc(lines, nullptr, s.card, s.credit, 0, document_number(refund_id), cashier,
                        text_of(member(cfg, "_dept")), text_of(member(parent_doc, "long_id"))),
                total};
    }
    const Record lines = doc_items(items, vat(cfg), 0);
    double sum = 0;
    for (const Record& line : lines) sum += _num(member(line, "itemSum"));
    const double total = money(sum);
    if (parent_doc.is_null()) return {nullptr, total};
    const Shares s = shares_of(parent_sale, total);
    return {build_refund(lines, nullptr, s.card, s.credit, cashier, parent_doc), total};
}

FiscalResult FiscalManager::send_refund(const std::string& refund_id, const Record& parent_sale,
                                        const Record& items, const Record& cfg,
                                        const std::string& cashier) {
    // A refund the register holds already is answered from the journal, before anything
    // is built: the customer was paid back once.
    if (auto done = accepted(refund_id, "refund")) return *done;
    const std::string parent_id = text_of(member(parent_sale, "id"));
    const std::string who = cashier.empty() ? text_of(member(parent_sale, "cashier")) : cashier;
    std::optional<Record> parent_doc = journal_.parent_of(parent_id);
    if (!parent_doc) {
        // Its lines built now, so that lines no document can be made of are refused at once.
        const double total =
            refund_document(refund_id, parent_sale, items, cfg, who, nullptr).second;
        const Record basis{{"items", items}, {"cashier", who}, {"sale", payment_of(parent_sale)}};
        switch (journal_.hold_refund(refund_id, parent_id, basis, REFUND_WAITS_FOR_SALE, total)) {
            case ParentState::Unsent:
                return {false, REFUND_WAITS_FOR_SALE};
            case ParentState::None:
                return {false, REFUND_PARENT_MISSING};
            case ParentState::Accepted:
                parent_doc = journal_.parent_of(parent_id);
                break;
        }
    }
    if (!parent_doc || text_of(member(*parent_doc, "long_id")).empty())
        return {false, REFUND_PARENT_MISSING};
    const auto [doc, total] = refund_document(refund_id, parent_sale, items, cfg, who, *parent_doc);
    return send(refund_id, "refund", doc, cfg, parent_id, total);
}

std::optional<FiscalResult> FiscalManager::send_waiting_refund(const Record& rec,
                                                               const Record& cfg) {
    if (!waits_for_sale(rec)) return std::nullopt;
    const std::string parent_id = text_of(member(rec, "parent_sale_id"));
    const std::optional<Record> parent_doc = journal_.parent_of(parent_id);
    if (!parent_doc) {
        if (journal_.unsent(parent_id, "sale")) return FiscalResult{false, REFUND_WAITS_FOR_SALE};
        // The sale will never reach the register, so neither can its refund: it stays listed,
        // telling why, until it is dealt with at the register and deleted.
        journal_.note(member(rec, "id"), REFUND_SALE_DROPPED);
        return FiscalResult{false, REFUND_SALE_DROPPED};
    }
    if (text_of(member(*parent_doc, "long_id")).empty()) {
        journal_.note(member(rec, "id"), REFUND_PARENT_MISSING);
        return FiscalResult{false, REFUND_PARENT_MISSING};
    }
    const std::string refund_id = text_of(member(rec, "sale_id"));
    const Record basis = json_record(text_of(member(rec, "refund_basis")));
    const auto [doc, total] =
        refund_document(refund_id, member(basis, "sale"), member(basis, "items"), cfg,
                        text_of(member(basis, "cashier")), *parent_doc);
    return deliver(refund_id, "refund", doc, cfg, parent_id, total);
}

}  // namespace varokan::fiscal
