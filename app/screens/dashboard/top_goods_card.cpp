// The dashboard's top-selling goods card.
#include "app/screens/dashboard/top_goods_card.h"

#include <exception>
#include <stdexcept>

#include "app/app_context.h"
#include "app/kits/text_format.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/dash_card.h"
#include "app/screens/dashboard/dash_periods.h"
#include "app/screens/dashboard/dashboard_memory.h"
#include "app/shell/screen_memory.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

constexpr std::size_t TOP_LINE_CHARS = 34;
constexpr int TOP_PLAIN_ROWS = 10;  // more rows than this come in a scrolling frame
constexpr int TOP_SCROLL_HEIGHT = 300;
const char* const TOP_METRIC_QTY = "Say";

const Record TOP_CLEAR{{"fg_color", "transparent"}};

Record top_font(int size, bool bold = false) {
    return Record{{"size", size}, {"weight", bold ? "bold" : "normal"}};
}

// The count switch's label as a row count; an empty label is 10.
int top_row_count(const std::string& label) {
    try {
        return label.empty() ? TOP_PLAIN_ROWS : std::stoi(label);
    } catch (const std::exception&) {
        return TOP_PLAIN_ROWS;
    }
}

Record top_list(const Record& ex, const char* key) {
    const Record v = ex.is_object() ? ex.value(key, Record()) : Record();
    return v.is_array() ? v : Record::array();
}

// A figure of a row, or "—" when the store gave none.
std::string qty_text(const Record& v) { return v.is_number() ? fmt_qty(v) : "—"; }
std::string money_or_dash(const Record& v) { return v.is_number() ? fmt_money(v) : "—"; }

struct TopGoods {
    AppContext& ctx;
    Record ex;
    ui::SegmentedButton* metric;
    ui::SegmentedButton* period;
    ui::SegmentedButton* count;
    ui::Widget* box;
    std::shared_ptr<TopGoodsState> state;

    // Today's `n` goods from the page's read while it holds that many, else the store's.
    Record read(const std::string& key, int n) const {
        const Record ex_qty = top_list(ex, "top_qty");
        if (key == "day" && n <= static_cast<int>(ex_qty.size()))
            return Record{{"qty", ex_qty}, {"rev", top_list(ex, "top_rev")}};
        StoreInterface* store = ctx.shop_store();
        if (store == nullptr) throw std::runtime_error("mağaza açıq deyil");
        const Record got = store->dash_top(key, n);
        if (!got.is_object()) throw std::runtime_error("cavab gözlənən şəkildə deyil");
        return got;
    }

    void fetch(const std::string& key, int n) {
        TopGoodsState& s = *state;
        try {
            s.data = read(key, n);
            s.unread = false;
        } catch (const std::exception& e) {
            log_note(ctx.mode(), "Ən çox satılanlar (" + key + ", " + std::to_string(n) +
                                     ") oxunmadı: " + e.what());
            s.data = Record::object();
            s.unread = true;
        }
        s.fetched = std::make_pair(key, n);
    }

    ui::Widget* new_list(int n) {
        if (state->list != nullptr) state->list->destroy();
        ui::Widget* list = nullptr;
        if (n > TOP_PLAIN_ROWS)
            list = box->make<ui::ScrollableFrame>(
                Record{{"fg_color", "transparent"}, {"height", TOP_SCROLL_HEIGHT}});
        else
            list = box->make<ui::Frame>(TOP_CLEAR);
        list->pack(Record{{"fill", "both"}, {"expand", true}});
        state->list = list;
        return list;
    }

    void row(ui::Widget* list, int i, const Record& good, bool by_qty) {
        Look& look = ctx.look();
        const Record name = good.is_object() ? good.value("name", Record()) : Record();
        list->make<ui::Label>(Record{{"text", top_goods_line(i + 1, text_of(name))},
                                     {"font", top_font(13)},
                                     {"text_color", look._text()},
                                     {"anchor", "w"}})
            ->grid(Record{{"row", i}, {"column", 0}, {"sticky", "ew"}, {"pady", 3}});
        list->make<ui::Label>(Record{{"text", qty_text(good.value("qty", Record()))},
                                     {"font", top_font(13, by_qty)},
                                     {"text_color", look._text()},
                                     {"width", 50},
                                     {"anchor", "e"}})
            ->grid(Record{{"row", i}, {"column", 1}, {"sticky", "e"}});
        list->make<ui::Label>(Record{{"text", money_or_dash(good.value("revenue", Record()))},
                                     {"font", top_font(13, !by_qty)},
                                     {"text_color", look._text()},
                                     {"width", 90},
                                     {"anchor", "e"}})
            ->grid(Record{{"row", i}, {"column", 2}, {"sticky", "e"}});
    }

    void fill() {
        DashboardMemory& mem = ctx.memory().dash;
        mem.top_metric = metric->get();
        mem.top_period = period->get();
        mem.top_count = count->get();
        const std::string key = dash_period_key(mem.top_period);
        const int n = top_row_count(mem.top_count);
        if (state->fetched != std::make_pair(key, n)) fetch(key, n);

        ui::Widget* list = new_list(n);
        const bool by_qty = mem.top_metric == TOP_METRIC_QTY;
        const Record rows = top_list(state->data, by_qty ? "qty" : "rev");
        if (rows.empty()) {
            list->make<ui::Label>(
                    Record{{"text", state->unread ? TOP_GOODS_UNREAD : TOP_GOODS_EMPTY},
                           {"font", top_font(13)},
                           {"text_color", ctx.look()._muted()}})
                ->pack(Record{{"pady", 30}});
            return;
        }
        list->columnconfigure(0, Record{{"weight", 1}});
        for (std::size_t i = 0; i < rows.size(); ++i)
            row(list, static_cast<int>(i), rows[i], by_qty);
    }
};

Record top_switch(const std::vector<std::string>& values, bool emerald) {
    Record o{{"values", values}, {"height", 26}, {"font", 12}};
    if (emerald) {
        o["selected_color"] = COLOR_EMERALD;
        o["selected_hover_color"] = COLOR_EMERALD_HOVER;
    }
    return o;
}

}  // namespace

std::string top_goods_line(int rank, const std::string& name) {
    return cut_chars(std::to_string(rank) + ".  " + name, TOP_LINE_CHARS);
}

TopGoodsCard _top_goods_card(AppContext& ctx, ui::Widget* row, const Record& ex) {
    Look& look = ctx.look();
    DashboardMemory& mem = ctx.memory().dash;
    const DashCard dc = _dash_card(look, row, "Ən çox satılanlar");
    dc.card->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});

    auto* metric = dc.head->make<ui::SegmentedButton>(top_switch({"Say", "Satış"}, false));
    metric->set(mem.top_metric);
    metric->pack(Record{{"side", "right"}});

    auto* sub = dc.card->make<ui::Frame>(TOP_CLEAR);
    sub->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({0, 8})}});
    auto* period = sub->make<ui::SegmentedButton>(top_switch(dash_period_labels(), true));
    period->set(mem.top_period);
    period->pack(Record{{"side", "left"}});
    auto* count = sub->make<ui::SegmentedButton>(top_switch({"10", "30", "50"}, false));
    count->set(mem.top_count);
    count->pack(Record{{"side", "right"}});
    sub->make<ui::Label>(
           Record{{"text", "mal:"}, {"font", top_font(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 6})}});

    auto* box = dc.card->make<ui::Frame>(TOP_CLEAR);
    box->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({0, 14})}});

    auto top = std::make_shared<TopGoods>(
        TopGoods{ctx, ex, metric, period, count, box, std::make_shared<TopGoodsState>()});
    for (ui::SegmentedButton* s : {metric, period, count})
        s->set_command([top](const std::string&) { top->fill(); });
    top->fill();
    return TopGoodsCard{dc.card, metric, period, count, box, top->state};
}

}  // namespace varokan::app
