/*
 * Puts together the data of a sale or refund document from register lines that are already
 * prepared. Both builders first reduce the lines to an array and add up their `itemSum`. They then
 * have `pay_split` divide what is to be paid, fill the shared keys through `data_head`, append
 * their own keys and wrap the result under its document type. The sale takes its prepaid part off
 * before the split, while the refund splits the whole sum and needs a registered parent.
 */
#include "devices/fiscal/v2_documents.h"

#include <algorithm>

#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_error.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::fiscal {

namespace {

std::string cashier_of(const Record& cashier) {
    const std::string name = text_of(cashier);
    return name.empty() ? "Kassir" : cut_chars(name, 60);
}

// Rounds once, after the last line, so no rounding differences build up between lines. A line
// without `itemSum` throws instead of counting as zero; an empty list gives the sum of nothing.
double lines_sum(const Record& items) {
    double sum = 0.0;
    for (const Record& l : items) sum += l.at("itemSum").get<double>();
    return money(sum);
}

// The first keys that sale and refund data share.
Record data_head(const Record& items, const Record& cashier, double sum, const PaySplit& split,
                 double prepaid) {
    Record data = Record::object();
    data["cashier"] = cashier_of(cashier);
    data["currency"] = "AZN";
    data["items"] = items.is_array() ? items : Record::array();
    data["sum"] = sum;
    data["cashSum"] = split.cash;
    data["cashlessSum"] = split.card;
    data["prepaymentSum"] = prepaid;
    data["creditSum"] = split.credit;
    data["bonusSum"] = 0.0;
    return data;
}

Record document(const char* doc_type, Record data) {
    Record doc = Record::object();
    doc["doc_type"] = doc_type;
    doc["data"] = std::move(data);
    return doc;
}

// Anything but an array becomes an empty array, so `lines_sum` can loop over it and the document
// still carries a list.
Record lines_of(const Record& items) { return items.is_array() ? items : Record::array(); }

}  // namespace

Record build_sale(const Record& items_in, const Record& /*total*/, const Record& cash,
                  const Record& card, const Record& credit, const Record& cashier,
                  const Record& prepaid) {
    const Record items = lines_of(items_in);
    const double sum = lines_sum(items);
    // `std::clamp` needs its upper bound at or above the lower one, hence the inner `max` for a
    // negative sum. With a sum of 50, a prepaid 80 becomes 50 and leaves 0 to split.
    const double prepayment = std::clamp(_r2(prepaid), 0.0, std::max(sum, 0.0));
    // Rounded because the subtraction can leave a binary tail: 0.3 - 0.1 gives
    // 0.19999999999999998, not 0.2.
    const PaySplit split = pay_split(py_round(sum - prepayment, 2), cash, card, credit);
    Record data = data_head(items, cashier, sum, split, prepayment);
    // Credit and prepayment stay out: a sum of 100 with 20 prepaid, 30 on credit, 10 cash and 40
    // by card gives 50.
    data["incomingSum"] = money(split.cash + split.card);
    data["vatAmounts"] = vat_amounts(items);
    return document("sale", std::move(data));
}

Record build_refund(const Record& items_in, const Record& cash, const Record& card,
                    const Record& credit, const Record& cashier, const Record& parent) {
    const std::string long_id = text_of(member(parent, "long_id"));
    // Checked before anything is built, and `long_id` is the one parent field that is required;
    // the number and short id below are copied as they come.
    if (long_id.empty())
        throw FiscalError(
            "Satışın fiskal sənədi vergi kassasında qeydiyyatda deyil — qaytarma "
            "vergi kassasına göndərilə bilməz");
    const Record items = lines_of(items_in);
    const double sum = lines_sum(items);
    const PaySplit split = pay_split(sum, cash, card, credit);
    Record data = data_head(items, cashier, sum, split, 0.0);
    data["vatAmounts"] = vat_amounts(items);
    data["firstOperationAtUtc"] = "";
    data["lastOperationAtUtc"] = "";
    data["parentDocument"] = long_id;
    data["refund_document_number"] = text_of(member(parent, "doc_number"));
    data["refund_short_document_id"] = text_of(member(parent, "short_id"));
    return document("money_back", std::move(data));
}

// `host` is a bare host name, since the scheme and the path are added here.
std::string monitoring_url(const Record& short_id, const std::string& host) {
    const std::string id = text_of(short_id);
    if (id.empty()) return "";
    return "https://" + host + "/#/index?doc=" + id;
}

}  // namespace varokan::fiscal
