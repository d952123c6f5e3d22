// The scale barcode card's sample: the 13 digits of a weighed good's barcode in a format,
// field by field with their captions, and the warning when the weight has fewer than five
// digits; and the text of a scanned code read in a format. Pure (the product look-up is
// handed in).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/record.h"
#include "store/scale_barcodes.h"

namespace varokan::app {

struct SampleField {
    std::string digits, caption;
    bool operator==(const SampleField&) const = default;
};

// The four fields (prefix, PLU, weight, check digit) of the sample barcode of PLU 12
// weighing 1.250 kg.
std::vector<SampleField> scale_sample(const ScaleFormat& f);
// "Çəki w rəqəmdir — ən çox … kq" when the weight has fewer than five digits; else "".
std::string scale_sample_warning(const ScaleFormat& f);

struct ScaleCheck {
    bool ok = false;
    std::string text;
};
// How the till reads `code` in the format `f`; `product_of` finds the product of a PLU
// (null when none).
ScaleCheck check_scale_code(const std::string& code, const ScaleFormat& f,
                            const std::function<Record(const std::string& plu)>& product_of);

// The prefixes of `f` joined by `sep` (", " to show, "," to store).
std::string joined_prefixes(const ScaleFormat& f, const char* sep);

// The audit details of a stored format: "prefiks 21, 22 · PLU 5 rəqəm".
std::string scale_format_details(const ScaleFormat& f);

}  // namespace varokan::app
