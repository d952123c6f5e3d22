// "Eynisini yarat" of a receipt line: a new product modelled on the line's product, put
// into the receipt right below that line. In the retail shop ("market") the copy is made at
// once: every setting of the product as the catalogue holds it now, the name marked
// " (kopya)", no codes and no stock; its line takes the source line's quantity and prices,
// and the copy is written to the audit log. The other editions open a new product card with
// only the name filled in, and the product saved there joins the receipt below the line.
//
// Window thread only.
#pragma once

#include <string>

#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// The longest name a copy gets, in characters.
constexpr std::size_t CLONE_NAME_MAX = 120;

// The new product's fields for a copy of `source`: each product field as the source has it
// (null where it has none), the name followed by " (kopya)" and cut to 120 characters,
// empty barcodes and PLU, stock 0.
Record clone_record(const Record& source);
// The copy's line: a new line for `copy` with the source line's quantity ("1" when empty)
// and its cost and price (the copy's own where the source line's are empty).
ReceivingLine clone_line(const ReceivingLine& source, const Record& copy);
// Puts `line` right after the line keyed `after`, or at the end when that line is gone.
void insert_after(ReceivingLines& lines, const std::string& after, ReceivingLine line);

class ReceiptClone {
  public:
    ReceiptClone(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // Whether copying can be offered: always in the retail shop, elsewhere only while the
    // window has a product card.
    bool available() const;
    // Copies the product of `line` (a copy of it is taken: the lines change meanwhile).
    void _recv_clone_product(const ReceivingLine& line);

  private:
    bool direct() const;
    void copy_now(const ReceivingLine& source);
    void through_card(const ReceivingLine& source);
    // The new line made the only selected row, in view, with the focus on the table.
    void show_line(const std::string& key);

    AppContext& ctx_;
    ReceivingScreen& screen_;
};

}  // namespace varokan::app
