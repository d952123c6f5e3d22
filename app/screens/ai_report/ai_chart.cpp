/*
 * Turns the table of a report into a bar or line chart on a Tk canvas. The work has two halves:
 * ai_chart_plan picks the columns and computes a list of shapes in unscaled units, with roles in
 * place of colours, and draw_ai_chart scales that list, gives the roles their colours and paints
 * it. The plan is made twice for one drawing, first to learn whether there is a chart, then again
 * for the width the canvas really received.
 */
#include "app/screens/ai_report/ai_chart.h"

#include <algorithm>

#include "app/look/look.h"
#include "app/screens/ai_report/ai_report_texts.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/fonts.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

constexpr double PAD_L = 70, PAD_R = 20, PAD_T = 14, PAD_B = 46;
constexpr size_t MAX_BARS = 30, LABELS = 12;

// Null passes as a number and is charted as 0 by value_of; booleans become 1 and 0.
bool number_or_none(const Record& v) { return v.is_null() || v.is_number() || v.is_boolean(); }

double value_of(const Record& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return v.is_number() ? v.get<double>() : 0;
}

std::optional<size_t> heading_at(const Record& cols, const Record& name) {
    if (!name.is_string()) return std::nullopt;
    // When two columns share a heading, the first one is taken.
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == name) return i;
    return std::nullopt;
}

Record cell(const Record& row, size_t i) {
    // A row that is too short yields null for the absent cell, which then counts as 0.
    return row.is_array() && i < row.size() ? row[i] : Record();
}

std::optional<size_t> value_column(const Record& ch, const Record& cols, const Record& rows, size_t xi) {
    // A column named by the chart is taken without looking at its cells. Otherwise the first
    // column beside the x one whose cells all pass number_or_none is used; a single text cell
    // rules a column out.
    if (auto named = heading_at(cols, member(ch, "y"))) return named;
    for (size_t j = 0; j < cols.size(); ++j) {
        if (j == xi) continue;
        bool all = true;
        for (const Record& row : rows) all = all && number_or_none(cell(row, j));
        if (all) return j;
    }
    return std::nullopt;
}

std::string label_text(const Record& v) { return v.is_string() ? v.get<std::string>() : _ai_fmt(v); }

}  // namespace

std::string ai_chart_label(const std::string& text) {
    // Up to 13 characters stay whole; from 14 on, the first 12 and an ellipsis remain, 13 in all.
    // Stepping by code point keeps the cut from splitting a multi-byte letter.
    if (char_count(text) <= 13) return text;
    size_t at = 0;
    for (int i = 0; i < 12; ++i) next_code_point(text, at);
    return text.substr(0, at) + "…";
}

std::optional<AiChartPlan> ai_chart_plan(const Record& ch, const Record& cols, const Record& rows,
                                         double canvas_width) {
    AiChartPlan plan;
    plan.type = pylower(text_of(member(ch, "type")));
    if (plan.type != "bar" && plan.type != "line") return std::nullopt;
    if (!cols.is_array() || !rows.is_array() || rows.size() < 2 || cols.size() < 2) return std::nullopt;
    const size_t xi = heading_at(cols, member(ch, "x")).value_or(0);
    const std::optional<size_t> yi = value_column(ch, cols, rows, xi);
    if (!yi) return std::nullopt;
    std::vector<std::pair<std::string, double>> pts;
    // Rows with text in the value column are left out, so a named column may yield fewer points
    // than there are rows; fewer than two make no chart.
    for (const Record& row : rows)
        if (number_or_none(cell(row, *yi))) pts.emplace_back(label_text(cell(row, xi)), value_of(cell(row, *yi)));
    if (pts.size() < 2) return std::nullopt;
    if (plan.type == "bar" && pts.size() > MAX_BARS) pts.resize(MAX_BARS);

    const double cw = std::max(400.0, canvas_width), chh = AI_CHART_HEIGHT;
    plan.width = cw;
    plan.vmax = pts.front().second;
    // Starting at 0 keeps the scale of positive data from being cut off below: values 20 and 50
    // give a range of 0 to 50.
    plan.vmin = 0;
    for (const auto& p : pts) {
        plan.vmax = std::max(plan.vmax, p.second);
        plan.vmin = std::min(plan.vmin, p.second);
    }
    // Values that are all 0 would give a span of 0 and a division by it in yv, so 1 stands in.
    const double span = plan.vmax - plan.vmin == 0 ? 1 : plan.vmax - plan.vmin;
    const double bottom = chh - PAD_B, high = chh - PAD_T - PAD_B;
    // Canvas y grows downwards, so the lowest value lies at `bottom` and the highest at PAD_T.
    const auto yv = [&](double v) { return bottom - high * (v - plan.vmin) / span; };
    auto& items = plan.items;
    // Five grid lines divide the span into quarters: a range of 0 to 50 is marked 0, 12.5, 25,
    // 37.5 and 50.
    for (int k = 0; k <= 4; ++k) {
        const double y = bottom - high * k / 4;
        items.push_back({"line", {PAD_L, y, cw - PAD_R, y}, "grid", "", ""});
        items.push_back({"text", {62, y}, "scale", _ai_fmt(money(plan.vmin + span * k / 4)), "e"});
    }
    const size_t n = pts.size();
    plan.points = n;
    // The 90 is PAD_L plus PAD_R. With a width of 400 and 4 points the step is 77.5, and the first
    // point is centred in its slot at 108.75.
    plan.step = (cw - 90) / static_cast<double>(n);
    // Below 12 points the division gives 0, hence the floor of 1. Rounding down lets the labels
    // exceed 12: 30 points give every second one, 15 labels.
    plan.every = std::max<size_t>(1, n / LABELS);
    std::optional<std::pair<double, double>> prev;
    for (size_t i = 0; i < n; ++i) {
        const double x = PAD_L + plan.step * (static_cast<double>(i) + 0.5), y = yv(pts[i].second);
        if (plan.type == "bar") {
            const double bw = std::max(4.0, 0.62 * plan.step);
            // A bar runs from its value to the zero line, so a negative value hangs below that
            // line.
            items.push_back({"rectangle", {x - bw / 2, y, x + bw / 2, yv(0)}, "bar", "", ""});
        } else {
            if (prev) items.push_back({"line", {prev->first, prev->second, x, y}, "line", "", ""});
            items.push_back({"oval", {x - 3, y - 3, x + 3, y + 3}, "dot", "", ""});
            prev = std::make_pair(x, y);
        }
        if (i % plan.every == 0)
            items.push_back({"text", {x, chh - PAD_B + 8}, "label", ai_chart_label(pts[i].first), "n"});
    }
    items.push_back({"text", {PAD_L, 2}, "header", text_of(cols[*yi]), "nw"});
    return plan;
}

void draw_ai_chart(Look& look, ui::Widget* canvas, ui::Widget* table_box, const std::string& accent,
                   const Record& ch, const Record& res) {
    if (!canvas || !canvas->exists()) return;
    ui::Tk& tk = ui::Tk::get();
    const std::string c = canvas->path();
    // The old chart is wiped and unpacked before anything is decided, so a result without a chart
    // does not leave the previous one standing.
    tk.call({c, "delete", "all"});
    tk.call({"pack", "forget", c});
    const Record cols = member(res, "cols"), rows = member(res, "rows");
    // Whether there is a chart at all is known before the canvas takes room.
    if (!ai_chart_plan(ch, cols, rows, 400)) return;
    tk.call({"pack", c, "-fill", "x", "-padx", canvas->px(16), "-pady", std::vector<std::string>{"0", std::to_string(canvas->px(6))}, "-before",
             table_box->path()});
    // Tk applies the packing only when idle; without this the width read below would not yet be
    // the new one.
    tk.update_idletasks();
    // Measuring 1000 units keeps the rounding of px small in the factor. The canvas width is
    // divided by it for the plan, and the coordinates are multiplied by it again when drawn.
    const double scale = canvas->px(1000) / 1000.0;
    const std::optional<AiChartPlan> plan = ai_chart_plan(ch, cols, rows, std::stod(tk.call({"winfo", "width", c})) / scale);
    const std::string fg = look._text(), mu = look._muted(), grid = look._border();
    const std::string font = ui::tk_font(ui::FontSpec{"Segoe UI", 9, false}, 1.0);
    const std::string bold = ui::tk_font(ui::FontSpec{"Segoe UI", 9, true}, 1.0);
    // The width shapes the geometry but does not decide whether a plan exists, so after the check
    // above this one is present.
    for (const AiChartItem& it : plan->items) {
        ui::Words w{c, "create", it.kind};
        for (double v : it.xy) w.push_back(v * scale);
        if (it.kind == "text") {
            w.insert(w.end(), {"-text", it.text, "-anchor", it.anchor, "-fill", it.role == "header" ? fg : mu,
                               "-font", it.role == "header" ? bold : font});
        } else if (it.kind == "line") {
            w.insert(w.end(), {"-fill", it.role == "grid" ? grid : accent, "-width", it.role == "grid" ? 1 : 3});
        } else {
            w.insert(w.end(), {"-fill", accent, "-outline", ""});
        }
        tk.call(w);
    }
}

}  // namespace varokan::app
