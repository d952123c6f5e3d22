// The label layouts: one item (a LabelItem record, devices/label_style.h) on a label W × H
// dots at 203 dpi, as the elements the TSPL and ZPL jobs write and the previews draw, with
// the flag that something did not fit. The same layout feeds every output, so the preview
// shows what prints. A layout never fails on an item: what does not fit is laid out all the
// same and flagged. Texts go through the printer's ASCII; a text that lost characters on
// the way (a Russian name) and a barcode whose code the bars cannot carry unchanged (no bars
// are drawn for it) are flagged too.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "devices/label_jobs.h"
#include "devices/label_style.h"
#include "store/record.h"

namespace varokan::devices {

// The barcode label: shop line (style `shop` above 0), product name on up to `name_lines`
// lines, price with the old price struck through, PLU of weighed goods, the barcode with its
// digits under the bars.
LabelLayout barcode_layout(const Record& it, int W, int H, const LabelStyle& style);

// The clothing label: shop line over a rule; title and the rows Model, Olcu, Reng, Brend on
// the left; the price in a black box (or on white) with "AZN" and the old price on the
// right; the barcode across the bottom.
LabelLayout geyim_layout(const Record& it, int W, int H, const LabelStyle& style = {});

// The gift-card label: shop name, a black band with "HEDIYYE KARTI", the amount in the
// largest font that fits, the card code as a barcode with the code under it.
LabelLayout gift_layout(const Record& it, int W, int H, const LabelStyle& style = {});

// The shelf price tag (kind "price"): shop, name, price, barcode and date in fixed places.
LabelLayout price_tag_layout(const Record& it, int W, int H);
// The weighed-goods tag (kind "weight"): name, price per kilogram and the PLU in fixed places.
LabelLayout weight_tag_layout(const Record& it, int W, int H);

// The layout of a label kind under the label settings `cfg` (their style keys): "geyim",
// "gift", "price" and "weight" their own, every other kind the barcode label. Fits
// LayoutChooser (devices/label_jobs.h).
LabelLayoutFn label_layout_for(const std::string& kind, const Record& cfg);
// The same under a style of the caller's (the label designer's settings not yet saved).
LabelLayoutFn label_layout_for(const std::string& kind, const LabelStyle& style);

}  // namespace varokan::devices
