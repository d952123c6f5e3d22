// The dashboard's sales dynamics card.
#include "app/screens/dashboard/sales_card.h"

#include <exception>
#include <memory>

#include "app/app_context.h"
#include "app/kits/bar_chart.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/tk_font.h"
#include "app/screens/dashboard/dash_card.h"
#include "app/screens/dashboard/dash_periods.h"
#include "app/screens/dashboard/dashboard_memory.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/segmented_button.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

// Shows revenue as bars for a picked period, with reading and drawing kept apart. A pick goes
// through load, which remembers the label, asks the store and turns the answer into ChartPoints,
// or takes the page's own days when that throws; draw then paints whatever points are held. The
// card builder ties both to the widgets through one shared ChartView and ends with the first load.
constexpr int CANVAS_HEIGHT = 250;
constexpr std::size_t WEEK_DAYS = 7;

// The card's canvas and the bars it shows now: the size handler draws them again without
// asking the store.
struct ChartView {
    AppContext& ctx;
    ui::Widget* canvas;
    Record dd;
    ChartPoints shown;

    void draw() {
        if (!canvas->exists()) return;
        Look& look = ctx.look();
        _draw_bar_chart(look, canvas, shown.values, shown.labels);
        if (!shown.unread) return;
        auto& tk = ui::Tk::get();
        const BarLayout l = bar_layout(std::stoi(tk.call({"winfo", "width", canvas->path()})),
                                       std::stoi(tk.call({"winfo", "height", canvas->path()})), 0);
        tk.call({canvas->path(), "create", "text", l.w / 2, (l.top + l.base_y) / 2, "-text",
                 SALES_CHART_UNREAD, "-fill", look._muted(), "-font", tk_font_arg(look._tkfont(12)),
                 "-tags", "unread"});
    }

    // Reads the chart of the period `label` (and remembers the pick), then draws it.
    void load(const std::string& label) {
        // Stored before the read, so a period whose read fails is still the picked one when the
        // page is built again.
        ctx.memory().dash.chart_period = label;
        const std::string key = dash_period_key(label);
        try {
            StoreInterface* store = ctx.shop_store();
            // A shop that is not open takes the same way as a failed read: the throw lands in the
            // catch below, which logs it and chooses the fallback.
            if (store == nullptr) throw std::runtime_error("mağaza açıq deyil");
            shown = chart_points(store->dash_chart(key));
        } catch (const std::exception& e) {
            log_note(ctx.mode(),
                     std::string("Satış dinamikası (") + label + ") oxunmadı: " + e.what());
            shown = chart_fallback(key, dd);
        }
        draw();
    }
};

}  // namespace

ChartPoints chart_points(const Records& points) {
    ChartPoints out;
    for (const Record& p : points) {
        // An entry that is no pair is left out whole, so labels and values stay equally long and
        // each bar keeps its own label.
        if (!p.is_array() || p.size() < 2) continue;
        out.labels.push_back(text_of(p[0]));
        out.values.push_back(number_of(p[1]));
    }
    return out;
}

ChartPoints chart_fallback(const std::string& key, const Record& dd) {
    ChartPoints out;
    const Record days = dd.is_object() ? dd.value("days", Record()) : Record();
    if (key != "7" || !days.is_array() || days.size() != WEEK_DAYS) {
        out.unread = true;
        return out;
    }
    for (const Record& d : days) {
        // One bad day rejects the whole week, bars gathered so far included; skipping it would
        // show six bars as if they were the full seven days.
        if (!d.is_array() || d.size() < 2 || !d[0].is_number() || !d[1].is_number())
            return ChartPoints{{}, {}, true};
        out.labels.push_back(weekday_short_name(static_cast<int>(d[0].get<double>())));
        out.values.push_back(d[1].get<double>());
    }
    return out;
}

SalesCard _sales_card(AppContext& ctx, ui::Widget* row, const Record& dd) {
    Look& look = ctx.look();
    const DashCard dc = _dash_card(look, row, "Satış dinamikası");
    dc.card->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", Record::array({0, 14})}});

    auto* period =
        dc.head->make<ui::SegmentedButton>(Record{{"values", dash_period_labels()},
                                                  {"height", 26},
                                                  {"font", 12},
                                                  {"selected_color", COLOR_EMERALD},
                                                  {"selected_hover_color", COLOR_EMERALD_HOVER}});
    // Set before any command is attached, so this cannot start a load while the view does not
    // exist yet.
    period->set(ctx.memory().dash.chart_period);
    period->pack(Record{{"side", "right"}});

    auto* canvas = dc.card->make<ui::TkWidget>(
        "canvas", ui::Words{"-height", dc.card->px(CANVAS_HEIGHT), "-background", look._card(),
                            "-highlightthickness", 0});
    canvas->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({0, 16})}});

    // Both handlers hold a copy of this pointer, which keeps the view and its points alive after
    // the function returns.
    auto view = std::make_shared<ChartView>(ChartView{ctx, canvas, dd, {}});
    period->set_command([view](const std::string& label) { view->load(label); });
    // Tk also sends this event when the canvas first gets its real size, so a chart drawn before
    // the layout is drawn again to fit.
    canvas->bind("<Configure>", [view](const ui::Event&) {
        view->draw();
        return ui::Flow::Go;
    });
    view->load(period->get());
    return SalesCard{dc.card, period, canvas};
}

}  // namespace varokan::app
