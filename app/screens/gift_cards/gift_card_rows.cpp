/*
 * Turns card records into what the screen shows and prints: table cells, filter values, totals,
 * history text and slips. Records are read by key, money and dates go through shared formatters,
 * and empty fields become a dash, a fallback or a part left out. The two slip forms draw on one
 * set of prepared values, so the amount, dates and rows agree between them. Some parts are tied by
 * order or wording rather than by type: cells follow the column order, and row tags follow the
 * status text.
 */
#include "app/screens/gift_cards/gift_card_rows.h"

#include <map>

#include "app/look/colors.h"
#include "app/screens/gift_cards/gift_card_texts.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const NO_VALUE = "—";

std::string or_dash(const Record& v) {
    const std::string t = text_of(v);
    return t.empty() ? NO_VALUE : t;
}

// Cuts before raising the case, so the length applies to the original text: sale id "a1b2c3d4e5f6"
// cut to 8 shows as "A1B2C3D4".
std::string upper_prefix(const std::string& text, size_t n) { return pyupper(cut_chars(text, n)); }

// The label and sign of a move kind; an unknown kind shows its key with no sign.
std::pair<std::string, std::string> move_label(const std::string& kind) {
    // The sign shows the move's effect on the balance: a payment takes from it, a return adds to
    // it, and selling or refunding the card itself has none. The minus is the typographic
    // character U+2212, not a hyphen, so searching the text for "-" will not find it.
    static const std::map<std::string, std::pair<std::string, std::string>> labels = {
        {"sell", {"Satıldı", ""}},
        {"unsell", {"Pulu qaytarıldı", ""}},
        {"redeem", {"Ödəniş (mal alındı)", "\u2212"}},
        {"back", {"Qaytarma — karta geri", "+"}},
    };
    const auto it = labels.find(kind);
    return it == labels.end() ? std::pair<std::string, std::string>{kind, ""} : it->second;
}

// Time, label and amount are always written; method, receipt number and user follow in that order
// when present. A payment of sale "a1b2c3d4e5" without a method ends in "₼  çek A1B2C3D4", then
// the user if known.
std::string move_line(const Record& m) {
    const auto [label, sign] = move_label(text_of(member(m, "kind")));
    std::string line = dmy_hm_text(text_of(member(m, "created_at"))) + "  " + label + "  " +
                       sign + plain_money(number_of(member(m, "amount"))) + " ₼";
    if (const std::string method = text_of(member(m, "method")); !method.empty())
        line += "  (" + method + ")";
    if (const std::string sale = text_of(member(m, "sale_id")); !sale.empty())
        line += "  çek " + upper_prefix(sale, 8);
    if (const std::string user = text_of(member(m, "user")); !user.empty()) line += "  — " + user;
    return line;
}

// Joins `lines` with line breaks, none after the last.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

// What both slip forms print, worked out once.
struct SlipValues {
    int width;
    std::string shop, amount;
    std::vector<std::pair<std::string, std::string>> rows;
};

// Each element is printed as a line of its own in both forms, so the breaks between elements are
// the breaks on paper; the first sentence runs over two of them.
const char* const SLIP_TERMS[] = {"Kartla mağazada istənilən vaxt", "istədiyiniz malı ala bilərsiniz.",
                                  "Qalıq məbləğ növbəti alışa qalır.", "Kart nağd pula dəyişdirilmir."};

// Gathers the texts both forms share, so a new slip row added here appears in both.
SlipValues slip_values(const GiftSlip& slip) {
    SlipValues v;
    v.width = slip.width;
    std::string shop = text_of(member(slip.settings, "business_name"));
    // A shop without a stored name still gets a heading, from this fixed text.
    if (shop.empty()) shop = "Varokan";
    v.shop = trim(shop);
    v.amount = plain_money(number_of(member(slip.card, "nominal"))) + " AZN";
    const std::string expires = text_of(member(slip.card, "expires"));
    // A card without an expiry date is printed as "daimi" rather than with an empty value.
    const std::string valid = expires.empty() ? "daimi" : dmy_text(expires);
    std::string sold = text_of(member(slip.card, "sold_at"));
    if (sold.empty()) sold = slip.now_iso;
    v.rows = {{"Kart kodu:", text_of(member(slip.card, "code"))},
              {"Tarix:", dmy_hm_text(sold)},
              {"Etibarlıdır:", valid}};
    // Buyer and cashier are added only when known, so a slip has three to five rows.
    if (const std::string c = text_of(member(slip.card, "customer_name")); !c.empty())
        v.rows.emplace_back("Müştəri:", c);
    if (const std::string s = text_of(member(slip.card, "sold_by")); !s.empty())
        v.rows.emplace_back("Kassir:", s);
    return v;
}

// One column shorter than the paper: width 40 gives 39 characters. The max keeps a width of 0 from
// turning into -1 and then, as an unsigned size, into an enormous string.
std::string rule(int width, char c) { return std::string(static_cast<size_t>(std::max(0, width - 1)), c); }

}  // namespace

// The order here is the order of the cells in `gift_table_row`, which carry no keys; a column
// added or moved must be changed in both places.
ColumnDefs gift_columns() {
    return {{"c", "Kod", 130, "w", false},           {"n", "Nominal", 90, "e", false},
            {"b", "Qalıq", 90, "e", false},          {"s", "Status", 120, "w", false},
            {"d", "Satılıb", 130, "center", false},  {"m", "Ödəniş", 70, "center", false},
            {"cu", "Müştəri", 180, "w", true},       {"ph", "Telefon", 120, "w", false},
            {"u", "Son istifadə", 130, "center", false}, {"e", "Bitir", 95, "center", false}};
}

// These texts are also the keys looked up in `gift_filter_status`. A wording changed here alone
// would find no status there and list everything, like "Hamısı".
const Texts& gift_status_filters() {
    static const Texts filters = {"Hamısı", "Aktiv", "Satılmayıb", "İstifadə olunub", "Ləğv"};
    return filters;
}

// Works on the stored status, without a date, so the filter and the status cell can differ: the
// cell's text also depends on today.
Record gift_filter_status(const std::string& filter) {
    static const std::map<std::string, std::string> stored = {
        {"Aktiv", "sold"}, {"Satılmayıb", "new"}, {"İstifadə olunub", "used"}, {"Ləğv", "void"}};
    const auto it = stored.find(filter);
    return it == stored.end() ? Record(nullptr) : Record(it->second);
}

TableRow gift_table_row(const Record& g, const std::string& today) {
    // Decided by the stored status, not the displayed text. An unsold card shows a dash for
    // balance and expiry, whatever those fields hold.
    const bool unsold = text_of(member(g, "status")) == "new";
    const std::string status = gift_status_text(g, today);
    TableRow row{text_of(member(g, "code")), Record::array(), {}};
    row.values = Record::array({text_of(member(g, "code")), fmt_money(member(g, "nominal")),
                                unsold ? NO_VALUE : fmt_money(member(g, "balance")), status,
                                gift_time_cell(member(g, "sold_at")), or_dash(member(g, "sold_method")),
                                or_dash(member(g, "customer_name")), or_dash(member(g, "customer_phone")),
                                gift_time_cell(member(g, "last_used")),
                                unsold ? std::string(NO_VALUE) : gift_expiry_cell(member(g, "expires"))});
    // The tags compare whole display texts from `gift_status_text`, so a rewording there must be
    // repeated here or the row loses its colour. Any other status, leaves the row untagged.
    if (status == "Aktiv") row.tags = {"act"};
    if (status == "Ləğv edilib" || status == "İstifadə olunub" || status == "Müddəti bitib")
        row.tags = {"off"};
    return row;
}

// The first tile joins two totals, the sum and the number of cards sold, as in "…  •  12 kart";
// the others show one value each.
std::vector<GiftTile> gift_tiles(const Record& stats) {
    return {
        {"Satılıb (cəmi)",
         fmt_money(member(stats, "sold_sum")) + "  •  " + text_of(member(stats, "sold")) + " kart",
         COLOR_EMERALD},
        {"İstifadə olunub", fmt_money(member(stats, "used_sum")), COLOR_BLUE},
        {"Kartlarda qalıq (öhdəlik)", fmt_money(member(stats, "open_balance")), COLOR_AMBER},
        {"Satılmamış kart", text_of(member(stats, "unsold")), ""},
    };
}

// Builds a head of three lines (card, status, customer), a blank line, and then one line per move
// in the order given; nothing is sorted here.
std::string gift_history_text(const Record& g, const Record& moves, const std::string& today) {
    std::vector<std::string> lines;
    lines.push_back(text_of(member(g, "code")) + "  •  nominal " + fmt_money(member(g, "nominal")) +
                    "  •  qalıq " + fmt_money(member(g, "balance")));
    std::string status = "Status: " + gift_status_text(g, today);
    if (const std::string e = text_of(member(g, "expires")); !e.empty()) status += "  •  bitir: " + dmy_text(e);
    lines.push_back(status);
    const std::string name = text_of(member(g, "customer_name"));
    lines.push_back("Müştəri: " + (name.empty() ? std::string(NO_VALUE) : name) + "  " +
                    text_of(member(g, "customer_phone")));
    lines.emplace_back();
    if (moves.is_array())
        for (const Record& m : moves) lines.push_back(move_line(m));
    // Moves that are not an array and an empty array end in the same note, so the box never stops
    // at the blank line.
    if (!moves.is_array() || moves.empty()) lines.emplace_back("Hərəkət yoxdur.");
    return joined(lines);
}

// Zero is the marker for no expiry and chooses "Müddət: daimi"; 12 gives "Müddət: 12 ay (satış
// günündən)".
std::string gift_terms_line(int64_t months) {
    const std::string valid =
        months != 0 ? "Müddət: " + std::to_string(months) + " ay (satış günündən)" : "Müddət: daimi";
    return valid + "  •  pul kassaya girir, satış (dövriyyə) karta görə yox, mal alınanda yazılır.";
}

// Each line pairs a text with its style letters; an empty style is plain text. The code appears
// twice, as the barcode and in the "Kart kodu:" row, so it can still be typed if the barcode does
// not scan.
std::vector<devices::EscposLine> gift_slip_escpos(const GiftSlip& slip) {
    const SlipValues v = slip_values(slip);
    const int w = v.width;
    std::vector<devices::EscposLine> out;
    // Double-width letters take two columns each. On 40 columns the limit is 40 / 2 - 1 = 19
    // characters, or 38 columns; a name of 20 is printed bold at normal width. Characters are
    // counted, not bytes, since letters such as "Ə" take two bytes in UTF-8.
    const bool wide = static_cast<int>(char_count(v.shop)) <= w / 2 - 1;
    out.push_back({pyupper(v.shop), wide ? "CBW" : "CB"});
    if (const std::string addr = text_of(member(slip.settings, "business_address")); !addr.empty())
        out.push_back({addr, "CS"});
    out.push_back({rule(w, '='), ""});
    out.push_back({"HƏDİYYƏ KARTI", "CBH"});
    out.push_back({rule(w, '='), ""});
    out.push_back({"", ""});
    out.push_back({v.amount, "CBWH"});
    out.push_back({"", ""});
    out.push_back({text_of(member(slip.card, "code")), "BAR"});
    out.push_back({"", ""});
    out.push_back({rule(w, '-'), ""});
    // Rows are padded to the slip's width by `gift_slip_kv` and sent without a style, because a
    // wider style would break the alignment.
    for (const auto& [label, value] : v.rows) out.push_back({gift_slip_kv(label, value, w), ""});
    out.push_back({rule(w, '-'), ""});
    for (const char* t : SLIP_TERMS) out.push_back({t, "CS"});
    out.push_back({"", ""});
    out.push_back({"Təşəkkür edirik!", "CB"});
    return out;
}

// Text cannot carry styles or a barcode, so centring is done by `gift_slip_center` and the code
// stands just in its row. The shop's address is not part of this form.
std::string gift_slip_text(const GiftSlip& slip) {
    const SlipValues v = slip_values(slip);
    const int w = v.width;
    std::vector<std::string> lines{gift_slip_center(pyupper(v.shop), w), rule(w, '='),
                                   gift_slip_center("*  HƏDİYYƏ KARTI  *", w), rule(w, '='), "",
                                   gift_slip_center(v.amount, w), ""};
    for (const auto& [label, value] : v.rows) lines.push_back(gift_slip_kv(label, value, w));
    lines.push_back(rule(w, '-'));
    for (const char* t : SLIP_TERMS) lines.push_back(gift_slip_center(t, w));
    lines.emplace_back();
    lines.push_back(gift_slip_center("Təşəkkür edirik!", w));
    return joined(lines);
}

}  // namespace varokan::app
