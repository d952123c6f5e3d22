// The front office's print path: every document it prints is a list of styled lines that
// the window's receipt printer (app/receipts/receipt_printer.h) sends to the receipt
// printer, or to a preparation station's printer, as one job.
#include "app/receipts/receipt_printer.h"
#include "restaurant/zidezizadev.h"

namespace varokan::restaurant {

bool ZidezizaDev::_rs_print(const std::vector<devices::EscposLine>& lines, const std::string& name,
                            const std::string& printer) {
    return receipt_printer()._print_lines(lines, name, printer);
}

}  // namespace varokan::restaurant
