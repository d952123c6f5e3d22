// The block that invites the customer to follow the shop on its social networks, under
// the receipt's footer: a heading and a line per network, each with its profile link as
// a QR code unless the shop switched the codes off.
#include <string>
#include <vector>

#include "app/receipts/receipt_layout.h"
#include "app/receipts/receipt_printer.h"
#include "store/shop_settings.h"
#include "store/text_fold.h"

namespace varokan::app {

std::vector<devices::EscposLine> receipt_social_lines(const Record& settings, int w, bool qr) {
    const Record shop = settings.is_object() ? settings : Record::object();
    const std::vector<SocialLink> links = social_links(shop);
    if (links.empty()) return {};
    std::vector<devices::EscposLine> lines{{"", ""}, {"Bizi izləyin:", "CB"}};
    // The codes are on until the owner switches them off.
    const bool with_qr = qr && text_of(member(shop, "social_qr")) != "0";
    const size_t width = w > 0 ? static_cast<size_t>(w) : 0;
    for (const SocialLink& link : links) {
        lines.push_back({cut_chars(link.network + ": " + link.shown, width), "C"});
        if (with_qr) lines.push_back({link.link, "QR"});
    }
    return lines;
}

std::vector<devices::EscposLine> ReceiptPrinter::_receipt_social_lines(int w, bool qr) {
    return receipt_social_lines(settings_, w, qr);
}

}  // namespace varokan::app
