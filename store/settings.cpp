// Shop settings: the shop's identity and receipt choices, kept as texts in the meta
// table under their own keys; the receipt layouts; the social-network receipt lines.
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "store/data_store.h"
#include "store/shop_settings.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// get_settings gives this footer whenever the stored one is empty, so clearing the footer brings
// the default back instead of printing none.
constexpr const char* kDefaultFooter = "Təşəkkür edirik!";
// Has to stay a key of RECEIPT_TEMPLATES: receipt_templates and receipt_template hand it out
// without looking it up there.
constexpr const char* kDefaultTemplate = "standart";
constexpr const char* kTemplatesFeature = "receipt_templates";
// The refusal text in business_name_refusal spells this number out, so the two change together.
constexpr size_t kMaxBusinessName = 40;

// `setting` is the key the profile is saved under and has to be in SETTINGS_KEYS too; `link_base`
// ends right where the bare profile name is appended.
struct Network {
    const char* name;
    const char* setting;
    const char* link_base;
};

constexpr std::array<Network, 2> kNetworks{{
    {"Instagram", "social_instagram", "https://www.instagram.com/"},
    {"TikTok", "social_tiktok", "https://www.tiktok.com/@"},
}};

// Cut once each, in this order, from what the earlier cuts left.
constexpr std::array<std::string_view, 6> kLinkPrefixes{
    "https://", "http://", "www.", "instagram.com/", "tiktok.com/", "m.tiktok.com/"};

// The casts to unsigned char matter: tolower is undefined for negative values, which bytes of
// UTF-8 letters can be where char is signed.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// When `c` is absent, find gives npos and min turns it into the full length, so the whole text
// comes back.
std::string_view before_first(std::string_view text, char c) {
    return text.substr(0, std::min(text.find(c), text.size()));
}

std::string_view strip_chars(std::string_view text, char c, bool end_too) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (end_too && !text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// The profile name inside a bare name, "@name" or a profile link; empty when none.
std::string profile_name(const Record& value) {
    // `rest` is a view into `text`, so `text` must outlive every cut; the result is copied into a
    // string of its own at the end.
    const std::string text = collapse_spaces(text_of(value));
    std::string_view rest = text;
    for (std::string_view prefix : kLinkPrefixes)
        if (starts_with_nocase(rest, prefix)) rest.remove_prefix(prefix.size());
    // Example: "@shop/video/7?x=1" loses "?x=1" here, then its "@", and the last cut at "/" leaves
    // "shop".
    rest = before_first(rest, '?');
    rest = strip_chars(rest, '/', true);
    rest = strip_chars(rest, '@', false);
    return std::string(before_first(rest, '/'));
}

// The refusal of a business name, or nothing when it may be saved.
std::optional<std::string> business_name_refusal(const std::string& name) {
    if (name.empty()) return "Biznesin adı boş ola bilməz";
    // Counted by char_count, since size() would count each byte of a letter such as "ə", which
    // takes two in UTF-8.
    if (char_count(name) > kMaxBusinessName) return "Biznesin adı ən çox 40 simvol ola bilər";
    return std::nullopt;
}

}  // namespace

const std::map<std::string, double> DataStore::LOGO_SIZES = {{"S", 0.5}, {"M", 0.75}, {"L", 1.0}};

// The one list both get_settings and save_settings walk: a key left out of it is neither returned
// nor saved, even when the caller sends it.
const Texts DataStore::SETTINGS_KEYS = {
    "business_name",   "business_address", "business_phone",  "business_voen",
    "receipt_footer",  "receipt_template", "receipt_printer", "receipt_print_mode",
    "receipt_charset", "cash_drawer",      "a4_docs",         "a4_sales",
    "pos_pay_key",     "social_instagram", "social_tiktok",   "social_qr",
};

const std::vector<ReceiptTemplate> RECEIPT_TEMPLATES = {
    {"standart", "Standart (40 simvol)", 40, false},
    {"58mm", "Kompakt — 58 mm printer (32 simvol)", 32, false},
    {"80mm", "Ətraflı — 80 mm printer (48 simvol)", 48, true},
};

// An unknown or empty key gets the first template, so the table must not be empty and its order
// matters. The reference points into the table itself.
const ReceiptTemplate& receipt_template_of(const std::string& key) {
    for (const ReceiptTemplate& t : RECEIPT_TEMPLATES)
        if (key == t.key) return t;
    return RECEIPT_TEMPLATES.front();
}

// Links come in the order of kNetworks, and a network without a profile name gives none. For
// "@shop" the shown text is "@shop", while the link gets the bare "shop".
std::vector<SocialLink> social_links(const Record& settings) {
    std::vector<SocialLink> links;
    for (const Network& net : kNetworks) {
        const std::string name = profile_name(member(settings, net.setting));
        if (name.empty()) continue;
        links.push_back({net.name, "@" + name, net.link_base + name});
    }
    return links;
}

// Every key of SETTINGS_KEYS is present in the result as text. Defaults are filled in on reading
// only and are not written to the meta table.
Record DataStore::get_settings() {
    Record settings = Record::object();
    for (const std::string& key : SETTINGS_KEYS) settings[key] = text_of(get_meta(key, ""));
    if (settings["receipt_footer"] == "") settings["receipt_footer"] = kDefaultFooter;
    if (settings["receipt_template"] == "") settings["receipt_template"] = kDefaultTemplate;
    return settings;
}

// Returns the refusal text, or nothing once saved. The business name is checked on every call,
// before any write, and trimmed as it will be stored, so a name of blanks counts as empty.
std::optional<std::string> DataStore::save_settings(const Record& data) {
    if (auto refusal = business_name_refusal(trim(text_of(member(data, "business_name")))))
        return refusal;
    // One transaction for all keys, so that a write that fails midway does not leave half of the
    // settings changed.
    conn().transaction([&] {
        for (const std::string& key : SETTINGS_KEYS) {
            // A key missing from `data` keeps its stored value; to clear a setting the caller has
            // to send it as an empty text.
            if (!data.contains(key)) continue;
            conn().run("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)",
                       {key, trim(text_of(data[key]))});
        }
    });
    return std::nullopt;
}

// The business name serves as the mark of a shop that has been set up, which works because
// save_settings refuses an empty one.
bool DataStore::is_configured() { return !text_of(get_meta("business_name", "")).empty(); }

Texts DataStore::receipt_templates() {
    if (!feature(kTemplatesFeature)) return {kDefaultTemplate};
    Texts keys;
    for (const ReceiptTemplate& t : RECEIPT_TEMPLATES) keys.emplace_back(t.key);
    return keys;
}

// The saved choice may no longer be offered: with "80mm" saved and the templates feature switched
// off, this gives "standart". The saved value is left alone, so it applies again once the feature
// is back on.
std::string DataStore::receipt_template() {
    const std::string chosen = text_of(get_settings()["receipt_template"]);
    const Texts offered = receipt_templates();
    if (std::find(offered.begin(), offered.end(), chosen) != offered.end()) return chosen;
    return kDefaultTemplate;
}

}  // namespace varokan
