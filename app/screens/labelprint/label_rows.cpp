/*
 * Decides which products the label list shows and builds their rows, captions and category
 * choices. It also checks typed label counts. All of it works on values passed in and touches no
 * widget; the selection is only read.
 */
#include "app/screens/labelprint/label_rows.h"

#include <algorithm>
#include <cmath>

#include "app/screens/stockdocs/typed_number.h"
#include "store/money.h"
#include "store/product_fields.h"

namespace varokan::app {

const Texts LP_FILTERS = {"Hamısı", "Seçilənlər", "Çəki malları", "Son 7 gündə qəbul edilən", "Barkodu olmayan"};
const std::string LP_ALL_CATS = "Bütün kateqoriyalar";

namespace {

constexpr double MOST_TYPED = 9999;

// Whether the lower-case query `q` occurs in `codes` in any letter case; codes are mostly
// digits, which need no lower-casing.
bool lp_codes_hold(const std::string& codes, const std::string& q) {
    // Bytes from 0x80 up belong to non-ASCII letters, which may be upper case, so such codes take
    // the slower path through pylower.
    const bool plain = std::none_of(codes.begin(), codes.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || c >= 0x80;
    });
    return (plain ? codes : pylower(codes)).find(q) != std::string::npos;
}

}  // namespace

// Category, search and filter must all pass. With a fold, its prepared name and codes are
// searched; with null, they are taken from the record.
bool lp_shows(const Record& p, const LabelListQuery& q, const LabelSelection& sel, const ProductFold* fold) {
    if (q.category != LP_ALL_CATS && field(p, "category") != q.category) return false;
    if (!q.search.empty()) {
        const bool named = fold ? q.name.finds(fold->name) : nmatch(q.search, member(p, "name"));
        if (!named && !lp_codes_hold(fold ? fold->codes : bc_text(p), q.search)) return false;
    }
    const std::string id = field(p, "id");
    if (q.filter == "Seçilənlər") return sel.has(id);
    if (q.filter == "Çəki malları") return truth_of(member(p, "weighed"));
    if (q.filter == "Barkodu olmayan") return field(p, "barcode").empty();
    if (q.filter == "Son 7 gündə qəbul edilən") return q.recent.count(id) > 0;
    return true;
}

TableRow lp_row(const Record& p, const LabelSelection& sel) {
    const std::string id = field(p, "id");
    const std::optional<long long> n = sel.count(id);
    std::string code = field(p, "barcode");
    // The dash also serves as a mark: below, an unticked product with neither barcode nor PLU is
    // tagged red by it.
    if (code.empty()) code = field(p, "plu").empty() ? "—" : "PLU " + field(p, "plu");
    TableRow row;
    row.iid = id;
    row.values = Record::array({n ? "☑" : "☐", field(p, "name"), field(p, "category"), code,
                                fmt_money(member(p, "price")), n ? std::to_string(*n) : ""});
    // Being ticked wins over the missing code, so a row gets at most one of the two tags.
    if (n)
        row.tags = {"sel"};
    else if (code == "—")
        row.tags = {"red"};
    return row;
}

std::string lp_info_text(std::size_t shown, const LabelSelection& sel) {
    return std::to_string(shown) + " mal  •  seçilib: " + std::to_string(sel.size()) + " mal, " +
           std::to_string(sel.total()) + " etiket";
}

std::string lp_print_caption(const LabelSelection& sel) {
    return "🏷  Seçilənləri çap et (" + std::to_string(sel.total()) + ")";
}

Texts lp_categories(const Records& products) {
    // The set drops duplicates and sorts by plain bytes; the entry for all categories is put in
    // front afterwards.
    std::set<std::string> cats;
    for (const Record& p : products) cats.insert(field(p, "category"));
    Texts out{LP_ALL_CATS};
    out.insert(out.end(), cats.begin(), cats.end());
    return out;
}

// Empty text means 0, while none means the input is refused. The limit is checked before the
// fraction is cut: 2.9 gives 2, but 9999.5 is refused.
std::optional<long long> lp_typed_count(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return 0;
    const std::optional<double> n = _sd_num(t, std::nullopt);
    // The range check must precede the cast, since converting a non-finite or too large double to
    // an integer is undefined.
    if (!n || !std::isfinite(*n) || *n < 0 || *n > MOST_TYPED) return std::nullopt;
    return static_cast<long long>(std::trunc(*n));
}

}  // namespace varokan::app
