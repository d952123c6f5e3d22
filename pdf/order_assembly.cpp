#include "pdf/order_assembly.h"

#include <map>
#include <optional>

#include "pdf/document_facts.h"
#include "pdf/order_numbers.h"
#include "pdf/order_table.h"
#include "pdf/size_labels.h"
#include "pdf/text_units.h"
#include "store/rounding/money_rounding.h"

namespace varokan::pdf {

namespace {

struct Candidate {
    TableLine line;
    size_t table = 0;  // which header the line stands under, counted through the document
    bool struck = false;
};

std::string document_text(const std::vector<std::vector<Line>>& pages) {
    std::string text;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) text += '\n';
        for (const Line& line : pages[p]) {
            text += line.text();
            text += '\n';
        }
    }
    return text;
}

// "Total 240 5 400.00" and "Cəmi:" end a table; "TOTAL-1" (a code) does not.
bool total_line(const Line& line, const TableLine& t, bool& sub) {
    return folded_words(line.words.front().text).size() == 1 && is_total_line(t.words, sub);
}

void append_text(std::string& to, const std::string& text) {
    if (text.empty()) return;
    if (!to.empty()) to += ' ';
    to += text;
}

// Every line under a recognised header, up to the table's total line or the next header; a
// header stays in force over a page break. A line with text and no numbers right under a
// goods line continues its description and colour.
std::vector<Candidate> table_lines(const std::vector<std::vector<Line>>& pages) {
    std::vector<Candidate> out;
    std::optional<TableHeader> header;
    size_t tables = 0;
    bool ended = false;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<Line>& lines = pages[p];
        bool after_row = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line* next = i + 1 < lines.size() ? &lines[i + 1] : nullptr;
            if (auto h = read_header(lines[i], next)) {
                header = std::move(h);
                ++tables;
                ended = after_row = false;
                i += static_cast<size_t>(header->lines - 1);
                continue;
            }
            if (!header || ended) continue;
            TableLine t = read_table_line(*header, lines[i], p);
            bool sub = false;
            if (total_line(lines[i], t, sub)) {
                ended = !sub;
                after_row = false;
                continue;
            }
            const bool texts = !t.model.empty() || !t.description.empty() || !t.color.empty();
            if (!t.has_number && t.model.empty() && after_row &&
                t.box.y0 - out.back().line.box.y1 < t.box.height()) {
                append_text(out.back().line.description, t.description);
                append_text(out.back().line.color, t.color);
                continue;
            }
            after_row = t.has_number || texts;
            if (after_row) out.push_back({std::move(t), tables, false});
        }
    }
    return out;
}

void mark_struck(std::vector<Candidate>& lines, const StrikeProbe& probe) {
    std::map<size_t, std::vector<size_t>> by_page;
    for (size_t i = 0; i < lines.size(); ++i) by_page[lines[i].line.page].push_back(i);
    for (const auto& [page, which] : by_page) {
        std::vector<Box> boxes;
        for (size_t i : which) boxes.push_back(lines[i].line.box);
        const std::vector<bool> struck = probe(page, boxes);
        for (size_t k = 0; k < which.size() && k < struck.size(); ++k) lines[which[k]].struck = struck[k];
    }
}

// Names each line's model: its printed article, the article of its group (a line under a
// merged cell leaves it empty), or a made name for a group without one. A group without an
// article starts at a line whose description differs from the group's, or at a new table.
class ModelNamer {
  public:
    explicit ModelNamer(std::string doc_no) : prefix_(doc_no.empty() ? "PDF" : std::move(doc_no)) {}

    void name(const Candidate& c, PdfOrderRow& row) {
        const TableLine& t = c.line;
        const bool same_group = open_ && c.table == table_ && (t.description.empty() || t.description == desc_);
        if (!t.model.empty()) {
            model_ = t.model;
            auto_ = false;
            desc_ = t.description;
        } else if (!same_group) {
            model_ = prefix_ + "-" + std::to_string(++made_);
            auto_ = true;
            desc_ = t.description;
        }
        open_ = true;
        table_ = c.table;
        row.model = model_;
        row.auto_model = auto_;
    }

  private:
    std::string prefix_, model_, desc_;
    bool open_ = false, auto_ = false;
    size_t table_ = 0;
    int made_ = 0;
};

PdfOrderRow row_of(const TableLine& t) {
    PdfOrderRow row;
    row.description = t.description;
    row.color = t.color;
    row.sizes = t.sizes;
    double sum = 0;
    for (const auto& [label, q] : t.sizes) sum += q;
    row.qty = t.qty.value_or(0) > 0 ? *t.qty : sum;
    row.sum_sizes = t.sizes.empty() ? row.qty : sum;
    row.price = t.price.value_or(0);
    row.amount = t.amount.value_or(0);
    return row;
}

std::string struck_text(const PdfOrderRow& row) {
    std::string s = row.model;
    if (!row.color.empty()) s += " " + row.color;
    if (row.qty > 0) s += " — " + plain_number(row.qty) + " əd.";
    return s;
}

// A line without a price takes its amount over its quantity, else the price of another line
// of the same model.
void complete_prices(std::vector<PdfOrderRow>& rows) {
    std::map<std::string, double> model_price;
    for (PdfOrderRow& r : rows) {
        if (r.price <= 0 && r.amount > 0 && r.qty > 0) r.price = money(r.amount / r.qty);
        if (r.price > 0) model_price.emplace(r.model, r.price);
    }
    for (PdfOrderRow& r : rows)
        if (r.price <= 0)
            if (auto it = model_price.find(r.model); it != model_price.end()) r.price = it->second;
}

std::vector<std::string> order_sizes(const std::vector<PdfOrderRow>& rows) {
    std::vector<std::string> labels;
    for (const PdfOrderRow& r : rows)
        for (const auto& [label, q] : r.sizes) labels.push_back(label);
    return sorted_sizes(labels);
}

}  // namespace

PdfOrder order_from_pages(const std::vector<std::vector<Line>>& pages, const StrikeProbe& probe) {
    PdfOrder order;
    order.text = document_text(pages);
    order.currency = first_currency(order.text);
    order.doc_no = document_number(pages);
    std::vector<Candidate> lines = table_lines(pages);
    mark_struck(lines, probe);
    ModelNamer namer(order.doc_no);
    for (const Candidate& c : lines) {
        PdfOrderRow row = row_of(c.line);
        namer.name(c, row);
        if (c.struck) {
            order.struck.push_back(struck_text(row));
            continue;
        }
        if (row.qty <= 0 || names_sample_or_fee(c.line.words)) continue;
        order.rows.push_back(std::move(row));
    }
    complete_prices(order.rows);
    order.sizes = order_sizes(order.rows);
    return order;
}

}  // namespace varokan::pdf
