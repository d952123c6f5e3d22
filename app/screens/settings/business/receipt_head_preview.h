// The head of a receipt as the business page previews it while the user types: the
// business name (or "BİZNESİN ADI"), address, phone, tax number, a sample sale line between
// two rules, the footer, the shop's social profiles and the return barcode's place.
//
// No window and no store: any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

// The preview's text, one line each, joined by line breaks. `fields` maps the settings
// keys `business_name`, `business_address`, `business_phone`, `business_voen`,
// `receipt_footer`, `social_instagram` and `social_tiktok` to the texts as typed (a
// missing key counts as empty); each is trimmed first. With `qr` every profile's line is
// marked "  [QR]". Empty lines are left out; the one-blank separator lines stay.
std::string receipt_head_preview(const Record& fields, bool qr);

}  // namespace varokan::app
