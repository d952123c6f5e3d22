#include "restaurant/screens/products/rs_product_columns.h"

#include <algorithm>
#include <set>


namespace varokan::restaurant {

namespace {

const char* const NO_VALUE = "—";
const int NAME_AT_LEAST = 150;
const int NAME_SQUEEZED = 110;
const int CATEGORY_SQUEEZED = 80;
// Texts of a column measured for its width: a few of the longest are enough.
const size_t MEASURED = 8;
const size_t NEAR_BYTES = 4;

// The text of cell `i` of `r`; a cell that is no text is written into `buf`. The lists run
// to many thousand rows: a text cell is not copied.
const std::string& cell(const app::TableRow& r, size_t i, std::string& buf) {
    if (i < r.values.size() && r.values[i].is_string())
        return r.values[i].get_ref<const std::string&>();
    buf = i < r.values.size() ? text_of(r.values[i]) : std::string();
    return buf;
}

}  // namespace

app::ColumnDefs rsp_columns() {
    return {{"name", "Ad", 260, "w", true},         {"kind", "Növ", 120, "w", false},
            {"cat", "Kateqoriya", 140, "w", false}, {"price", "Qiymət", 90, "e", false},
            {"cost", "Maya", 90, "e", false},       {"stock", "Qalıq", 110, "e", false}};
}

Texts rsp_idle_columns(const std::vector<app::TableRow>& rows) {
    // The kind goes first: the rail, the order of the rows and the editor name it already.
    Texts idle{"kind"};
    if (rows.empty()) return idle;
    const app::ColumnDefs cols = rsp_columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].stretch || cols[i].id == "kind") continue;
        std::string buf;
        const bool dashes = std::all_of(rows.begin(), rows.end(), [&](const app::TableRow& r) {
            return cell(r, i, buf) == NO_VALUE;
        });
        if (dashes) idle.push_back(cols[i].id);
    }
    return idle;
}

std::map<std::string, Texts> rsp_widest_texts(const std::vector<app::TableRow>& rows) {
    const app::ColumnDefs cols = rsp_columns();
    std::map<std::string, Texts> out;
    std::string buf;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].stretch) continue;  // the name takes what is left whatever it holds
        // Lengths in bytes (a letter of two is about as wide as two narrow ones); letters
        // differ in width, so the texts a little shorter than the longest are measured too.
        size_t longest = 0;
        for (const app::TableRow& r : rows) longest = std::max(longest, cell(r, i, buf).size());
        const size_t near = longest > NEAR_BYTES ? longest - NEAR_BYTES : 0;
        Texts texts{cols[i].heading};
        for (const app::TableRow& r : rows) {
            if (texts.size() > MEASURED) break;
            const std::string& text = cell(r, i, buf);
            if (text.size() >= near &&
                std::find(texts.begin(), texts.end(), text) == texts.end())
                texts.push_back(text);
        }
        out[cols[i].id] = texts;
    }
    return out;
}

RspColumnPlan rsp_fit_columns(const std::map<std::string, int>& need, const Texts& idle,
                              int table) {
    const app::ColumnDefs cols = rsp_columns();
    RspColumnPlan plan;
    int own = 0;
    for (const app::ColumnDef& c : cols) own += c.width;
    const int room = table - 4;
    if (own <= room) {
        for (const app::ColumnDef& c : cols) {
            plan.shown.push_back(c.id);
            plan.width[c.id] = c.width;
        }
        return plan;
    }
    std::map<std::string, int> width;
    for (const app::ColumnDef& c : cols) {
        const auto it = need.find(c.id);
        width[c.id] = c.stretch ? 0 : std::min(c.width, it == need.end() ? c.width : it->second);
    }
    std::set<std::string> hidden;
    auto others = [&] {
        int sum = 0;
        for (const app::ColumnDef& c : cols)
            if (!c.stretch && !hidden.count(c.id)) sum += width[c.id];
        return sum;
    };
    for (const std::string& id : idle) {
        if (room - others() >= NAME_AT_LEAST) break;
        hidden.insert(id);
    }
    if (const int short_by = NAME_AT_LEAST - (room - others());
        short_by > 0 && !hidden.count("cat")) {
        const int cat = width["cat"];
        width["cat"] = std::max({CATEGORY_SQUEEZED, cat / 2, cat - short_by});
        if (width["cat"] > cat) width["cat"] = cat;
    }
    width["name"] = std::max(NAME_SQUEEZED, room - others());
    for (const app::ColumnDef& c : cols)
        if (!hidden.count(c.id)) {
            plan.shown.push_back(c.id);
            plan.width[c.id] = width[c.id];
        }
    return plan;
}

}  // namespace varokan::restaurant
