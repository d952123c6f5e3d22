// The chart above an answer's table: bars or a line of one value column against one label
// column, with a five-step scale that starts at the lowest value when that is below zero.
// `ai_chart_plan` works out every item from the answer alone (what the tests read);
// `draw_ai_chart` places the canvas and draws the plan on it.
//
// Window thread only for the drawing; the plan is a pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Look;

// One item on the canvas, in the chart's own pixels. `role` picks its colour: "grid",
// "scale" and "label" (muted), "header" (text), "bar", "line" and "dot" (the accent).
struct AiChartItem {
    std::string kind;  // "line", "rectangle", "oval" or "text"
    std::vector<double> xy;
    std::string role;
    std::string text;
    std::string anchor;
};

struct AiChartPlan {
    std::string type;  // "bar" or "line"
    double width = 400, vmin = 0, vmax = 0, step = 0;
    size_t points = 0, every = 1;
    std::vector<AiChartItem> items;
};

inline constexpr double AI_CHART_HEIGHT = 230;

// The plan of the chart `ch` ({type, x, y}) over the answer table `cols`/`rows` on a canvas
// `canvas_width` pixels wide; none when there is nothing to chart.
std::optional<AiChartPlan> ai_chart_plan(const Record& ch, const Record& cols, const Record& rows,
                                         double canvas_width);
// The label under a slot: at most 13 characters, else the first 12 and "…".
std::string ai_chart_label(const std::string& text);

// Clears and hides `canvas`; when the answer has a chart, packs it before `table_box`
// and draws it in `accent`.
void draw_ai_chart(Look& look, ui::Widget* canvas, ui::Widget* table_box, const std::string& accent,
                   const Record& ch, const Record& res);

}  // namespace varokan::app
