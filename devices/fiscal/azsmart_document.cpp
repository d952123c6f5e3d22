/*
 * Converts sale lines into the integer-valued records of a fiscal document. azs_items comes first:
 * it drops lines without a quantity and has register_line build the others from their id, name,
 * amount and tax. azs_doc then takes those results, sums their `itemAmount` and divides the sum
 * among the payment kinds. Since the total is added up from amounts that are already rounded, it
 * agrees with the lines to the qəpik. A line whose net amount contradicts its price is refused by
 * an exception while the lines are built.
 */
#include "devices/fiscal/azsmart_document.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_error.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::fiscal {
namespace {

constexpr size_t ITEM_ID_LEN = 30;
constexpr size_t ITEM_NAME_LEN = 120;
constexpr size_t DOC_NUMBER_LEN = 30;
constexpr size_t DEPARTMENT_LEN = 60;
constexpr size_t EMPLOYEE_LEN = 60;

// A value scaled to whole units (qəpik, thousandths), the halfway case to the even one.
int64_t whole(double v, double scale) { return static_cast<int64_t>(std::nearbyint(v * scale)); }

// Only the characters Unicode counts as letters or numbers, of any alphabet.
std::string letters_and_digits(const std::string& text) {
    std::string out;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        // U8_NEXT moves `i` past one whole UTF-8 character and makes `c` negative for a malformed
        // sequence. Broken bytes are therefore dropped, and a letter of several bytes is copied
        // whole from `start` to `i`.
        U8_NEXT(s, i, length, c);
        if (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)))
            out.append(text, start, i - start);
    }
    return out;
}

std::string first_text(const Record& line, const char* a, const char* b, const char* fallback) {
    // The keys are tried in the order given, and a key whose text is empty counts as missing.
    for (const char* key : {a, b}) {
        std::string v = text_of(member(line, key));
        if (!v.empty()) return v;
    }
    return fallback;
}

std::string item_id(const Record& line) {
    // Filtering comes before the cut, so that removed characters do not use up the length: "460-12
    // 3" becomes "460123".
    std::string id =
        cut_chars(letters_and_digits(first_text(line, "barcode", "product_id", "0")), ITEM_ID_LEN);
    // A code without a single letter or digit, such as "--", filters down to nothing and is sent
    // as "0".
    return id.empty() ? "0" : id;
}

std::string item_name(const Record& line) {
    std::string name = text_of(member(line, "name"));
    if (name.empty()) name = "Mal";
    // Quotes and backslashes go before the cut, so they do not count towards the length limit.
    std::erase_if(name, [](char c) { return c == '"' || c == '\\'; });
    return cut_chars(name, ITEM_NAME_LEN);
}

[[noreturn]] void refuse_line(const Record& line, const std::string& why) {
    std::string name = text_of(member(line, "name"));
    throw FiscalError("Vergi kassası üçün sətir düzgün deyil: \"" + (name.empty() ? "Mal" : name) +
                      "\" — " + why);
}

// The line's amount in manats after every discount: its `net`, or price × quantity when it
// has none. A net above the gross amount, or below zero, is refused.
double line_amount(const Record& line, double qty) {
    const Record& net = member(line, "net");
    // With price 2.50, quantity 3 and net 7.00, the gross is 7.50 and the result 7.00; without a
    // net the result is 7.50. The gross is rounded half up by _money, while the net goes through
    // _r2.
    const double gross = _money(_num(member(line, "price")) * qty);
    if (net.is_null()) return gross;
    const double amount = _r2(net);
    // The upper limit applies only when the line has a price. Without one the gross comes out as
    // 0, and every positive net would be refused.
    if (!member(line, "price").is_null() && amount > gross)
        refuse_line(line, "endirimli məbləğ (" + money_text(amount, {.manat = true}) + ") tam məbləğdən (" +
                              money_text(gross, {.manat = true}) + ") böyükdür");
    if (amount < 0) refuse_line(line, "məbləğ mənfidir (" + money_text(amount, {.manat = true}) + ")");
    return amount;
}

Record register_line(const Record& line, double qty, const std::string& mode) {
    const Record& vat = member(line, "vat");
    // Only a numeric 0 makes the line exempt. A missing `vat`, or the text "0", leaves VAT on.
    const bool vat_on = !(vat.is_number() && vat.get<double>() == 0);
    // `discount` stays 0 because `itemAmount` already has the discounts taken off; sending them
    // here as well would state them twice. For 1.5 units at 2.50 without a net, `itemQty` is 1500
    // and `itemAmount` is 375, from a gross of 3.75.
    return {{"itemId", item_id(line)},
            {"itemCodeType", 1},
            {"itemName", item_name(line)},
            {"itemAttr", 1},
            {"itemQRCode", ""},
            {"itemCode", 0},
            {"itemUnit", ""},
            {"itemBarcode", ""},
            {"itemQty", whole(qty, 1000)},
            {"itemAmount", whole(line_amount(line, qty), 100)},
            {"discount", 0},
            {"extraData", ""},
            {"itemTaxes", Record::array({azs_tax(vat_on, mode)})},
            {"itemMarginSum", ""},
            {"itemMarginPrice", ""}};
}

}  // namespace

Record azs_tax(bool vat_on, const std::string& mode) {
    // The mode is tested before the line's own flag, so an exempt line also gets this record in
    // mode "sade".
    if (mode == "sade")
        return {{"taxName", "Sadələşdirilmiş Vergi"},
                {"taxCode", "1"},
                {"taxPrc", 200},
                {"calcType", 3}};
    if (!vat_on) return {{"taxName", "ƏDV-siz"}, {"taxCode", "1"}, {"taxPrc", 0}, {"calcType", 1}};
    return {{"taxName", "ƏDV 18%"}, {"taxCode", "1"}, {"taxPrc", 1800}, {"calcType", 3}};
}

Records azs_items(const Records& items, const std::string& mode) {
    Records out;
    for (const Record& line : items) {
        const double qty = _num(member(line, "quantity"));
        // _num gives 0 for a missing or unreadable quantity, so such a line is skipped here and
        // does not raise an error.
        if (qty <= 0) continue;
        out.push_back(register_line(line, qty, mode));
    }
    return out;
}

Record azs_doc(const Records& items, const Record& /*cash*/, const Record& card,
               const Record& credit, const Record& prepaid, const Record& doc_number,
               const std::string& cashier, const std::string& dept,
               const std::string& parent_fiscal) {
    int64_t amount = 0;
    // `items` must be the output of azs_items: a line without a numeric `itemAmount` makes `get`
    // throw.
    for (const Record& line : items) amount += member(line, "itemAmount").get<int64_t>();
    // Each share takes at most what the shares before it leave; cash takes the rest.
    int64_t left = amount;
    // A share below zero counts as 0. With an amount of 1000, card 7.00, credit 5.00 and prepaid
    // 1.00 take 700, 300 and 0, which leaves 0 for cash.
    const auto share = [&left](const Record& v) {
        const int64_t taken = std::clamp<int64_t>(whole(_num(v), 100), 0, left);
        left -= taken;
        return taken;
    };
    // These calls must all run before `left` is read as `cashAmount` below, since each one lowers
    // it.
    const int64_t card_q = share(card);
    const int64_t credit_q = share(credit);
    const int64_t prepaid_q = share(prepaid);
    Record doc = {{"docTime", ""},
                  {"docNumber", cut_chars(text_of(doc_number), DOC_NUMBER_LEN)},
                  {"wsName", ""},
                  {"departmentName", cut_chars(dept, DEPARTMENT_LEN)},
                  {"departmentCode", ""},
                  {"employeeName", cut_chars(cashier.empty() ? "Kassir" : cashier, EMPLOYEE_LEN)},
                  {"amount", amount},
                  {"currency", "AZN"},
                  {"items", items},
                  {"payments",
                   {{"cashAmount", left},
                    {"cashlessAmount", card_q},
                    {"creditAmount", credit_q},
                    {"bonusesAmount", 0},
                    {"prepaymentAmount", prepaid_q}}},
                  {"fiscalID", ""},
                  {"printFooter", ""},
                  {"creditContract", ""}};
    // A sale leaves this field out altogether, while the other unused fields are sent as empty
    // text.
    if (!parent_fiscal.empty()) doc["parentDocID"] = parent_fiscal;
    doc["prepayDocID"] = "";
    doc["prepayDocNum"] = "";
    return doc;
}

}  // namespace varokan::fiscal
