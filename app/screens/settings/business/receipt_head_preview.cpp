/*
 * Collects the receipt's lines in printed order, empty ones included, then joins those that have
 * text. A field left blank therefore needs no branch of its own, because its line simply drops out
 * at the end. A separator has to hold one blank, since a truly empty line would be dropped as
 * well.
 */
#include "app/screens/settings/business/receipt_head_preview.h"

#include <vector>

#include "store/shop_settings.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const RULE = "--------------------------------";  // 32 hyphens

// A `fields` that is no object reads as empty for each key.
std::string typed(const Record& fields, const char* key) {
    return fields.is_object() ? trim(text_of(fields.value(key, Record("")))) : std::string();
}

// A blank separator, "Bizi izləyin:" and a line per profile; nothing without any.
void add_social_lines(std::vector<std::string>& lines, const Record& fields, bool qr) {
    // The links are built from a fresh record with the two trimmed texts, so blanks around a typed
    // profile do not reach social_links.
    const std::vector<SocialLink> links =
        social_links(Record{{"social_instagram", typed(fields, "social_instagram")},
                            {"social_tiktok", typed(fields, "social_tiktok")}});
    if (links.empty()) return;
    lines.push_back(" ");
    lines.push_back("Bizi izləyin:");
    for (const SocialLink& link : links)
        lines.push_back(link.network + ": " + link.shown + (qr ? "  [QR]" : ""));
}

}  // namespace

std::string receipt_head_preview(const Record& fields, bool qr) {
    const std::string name = typed(fields, "business_name");
    const std::string voen = typed(fields, "business_voen");
    std::vector<std::string> lines = {
        name.empty() ? "BİZNESİN ADI" : name,
        typed(fields, "business_address"),
        typed(fields, "business_phone"),
        voen.empty() ? "" : "VÖEN: " + voen,
        RULE,
        "Mal ............... 1 x 2.50",
        RULE,
        typed(fields, "receipt_footer"),
    };
    add_social_lines(lines, fields, qr);
    lines.push_back(" ");
    lines.push_back("||| ||| qaytarma barkodu ||| |||");
    std::string text;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        // `text` is empty only before the first kept line, so no break leads or trails.
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

}  // namespace varokan::app
