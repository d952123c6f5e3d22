// The shop settings' module-level parts: the receipt layouts and the social-network
// lines printed on receipts.
//
// Threads: any thread; fixed tables and pure functions.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {

// One receipt layout.
struct ReceiptTemplate {
    const char* key;
    const char* title;  // what the template chooser shows
    int line_chars;     // characters per receipt line
    bool detailed;      // items printed as several detailed lines
};

// The receipt layouts, in the order the chooser lists them; "standart" first.
extern const std::vector<ReceiptTemplate> RECEIPT_TEMPLATES;

// The layout of `key`, or "standart" when the key is not in the table.
const ReceiptTemplate& receipt_template_of(const std::string& key);

// One social-network line of a receipt.
struct SocialLink {
    std::string network;  // "Instagram", "TikTok"
    std::string shown;    // "@" followed by the profile name
    std::string link;     // the profile's address
    bool operator==(const SocialLink&) const = default;
};

// The shop's profiles from `social_instagram` and `social_tiktok` of a settings record
// (null or missing keys give none). A value may be a bare name, "@name" or a profile
// link; the name keeps its letter case. Instagram first, then TikTok.
std::vector<SocialLink> social_links(const Record& settings);

}  // namespace varokan
