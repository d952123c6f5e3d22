// The receipt of a recorded sale, laid out two ways: as plain fixed-width text (saved,
// sent, or printed as text) and as styled lines for an ESC/POS receipt printer. Both are
// pure functions of the sale record, the shop settings and what `ReceiptSources` answers
// about the customer; they keep nothing and write nothing. Widths count characters (code
// points), which is also what a receipt printer prints in either of its character sets:
// one character each, an unknown one as "?" (devices/charsets.h).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "devices/escpos.h"
#include "store/record.h"
#include "store/shop_settings.h"

namespace varokan::app {

// One line under a receipt's total: a label and an amount text ("12.50").
struct PayLine {
    std::string label;
    std::string amount;
    bool operator==(const PayLine&) const = default;
};

// The payment lines of a sale, in printing order: the gift-card part, the paid-now parts
// beside a gift card or a credit, both parts of a mixed payment, the part put on the
// customer's debt, and the cash handed over with its change (only on the record checkout
// hands over: a sale read back from the store has no `given`). Possibly empty.
std::vector<PayLine> pay_lines(const Record& sale);

// The customer a receipt shows for the sale: what `get_customer` answers for the sale's
// `customer_id` (null when no customer has that id); when the lookup fails (a till whose
// server is away), a record of the sale's own customer id and name, an empty phone and a
// bonus of 0. Never throws.
Record safe_customer(const std::function<Record(const Record& cid)>& get_customer,
                     const Record& sale);

// The block that invites the customer to follow the shop: empty when the shop has no
// social network set; else an empty line, "Bizi izləyin:" and a centred line per network
// (cut to `w` characters), each followed by its profile link as a QR code when `qr` is
// true and the setting `social_qr` is not "0".
std::vector<devices::EscposLine> receipt_social_lines(const Record& settings, int w, bool qr = true);

// What the layouts ask beyond the sale: the shop settings and the customer's bonus facts.
// A missing function answers "nothing".
struct ReceiptSources {
    Record settings = Record::object();
    // The sale's customer record (`safe_customer`'s answer); null: no such customer.
    std::function<Record(const Record& sale)> customer;
    // The customer's four-digit code for the bonus page, "" when the customer has none.
    std::function<std::string(const Record& customer)> bonus_code;
    // The salted hash the bonus page knows a phone by, "" for a phone without nine digits.
    // A failure here only leaves the bonus QR code off the styled receipt.
    std::function<std::string(const Record& phone)> phone_hash;
    // The bonus page's base address (scheme and host).
    std::string bonus_site;
    // Notes printed under one sale line, and text blocks printed after the refund block.
    std::function<Texts(const Record& sale, const Record& item)> item_notes;
    std::function<Texts(const Record& sale)> sale_notes;
};

// Appends to `out` one line `w` characters wide: `label` on the left and `val` ending at
// the right edge, with at least one space between them (the label is cut to make room; a
// value that leaves no room keeps the label's first character and runs over).
void pair_line(std::vector<devices::EscposLine>& out, int w, const std::string& label,
               const std::string& val, const std::string& style = "");

// Styled lines as plain text `cols` characters wide: barcodes and QR codes left out,
// centred lines centred, every other line as it stands; lines joined by "\n".
std::string lines_text(const std::vector<devices::EscposLine>& lines, int cols);

// The plain-text receipt in the width of `tpl` (its detailed form for the detailed
// template): lines joined by "\n", none after the last. A sale that lacks what every
// receipt shows (id, date, items, total, a line's name, quantity or price) is refused with
// a ValidationError.
std::string receipt_text(const Record& sale, const ReceiptTemplate& tpl,
                         const ReceiptSources& sources);

// The styled receipt for a printer of `w` normal-font columns; every line holds at most
// w − 1 characters, as the printer prints them. The same refusals as `receipt_text`.
std::vector<devices::EscposLine> receipt_escpos(const Record& sale, int w,
                                                const ReceiptSources& sources);

}  // namespace varokan::app
