#include "app/screens/shifts/shifts_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/cash_desk/cash_desk.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/stat_tiles.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/shifts/shift_closing.h"
#include "app/screens/shifts/shift_host.h"
#include "app/screens/shifts/shift_texts.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/scrollbar.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

const char* const RED_HOVER = "#dc2626";
constexpr int PAGE_MARGIN = 24;
constexpr int LIST_LIMIT = 100;
constexpr int TABLE_ROWS_MAX = 14;

ColumnDefs closed_columns() {
    return {{"o", "Açılış", 120, "w", false},   {"c", "Bağlanış", 120, "w", false},
            {"k", "Kassir", 200, "w", true},    {"n", "Satış", 70, "e", false},
            {"t", "Dövriyyə", 120, "e", false}, {"d", "Fərq", 110, "e", false},
            {"r", "", 60, "center", false}};
}

std::string whole(const Record& v) {
    return std::to_string(static_cast<long long>(number_of(v.is_null() ? Record(0) : v)));
}

// One closed shift as a table row: its times, cashier, stored figures and difference.
TableRow closed_row(const Record& shift) {
    const Record stored = shift.value("summary", Record()).is_object() ? shift["summary"] : Record::object();
    const double d = number_of(stored.value("difference", Record(0)));
    TableRow row;
    row.iid = text_of(shift["id"]);
    row.values = Record::array({shift_time(shift.value("opened_at", Record(""))),
                                shift_time(shift.value("closed_at", Record(""))),
                                text_of(shift.value("full_name", Record(""))),
                                whole(stored.value("sales_count", Record(0))),
                                fmt_money(stored.value("total", Record(0))), difference_text(d),
                                "📄 bax"});
    if (const std::string tag = difference_tag(d); !tag.empty()) row.tags = {tag};
    return row;
}

ui::Frame* card_frame(Look& look, ui::Widget* page) {
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 16})}});
    return card;
}

void header(Look& look, ui::Widget* page, const std::string& text) {
    page->make<ui::Label>(Record{{"text", text}, {"font", font_spec(16, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 8})}});
}

}  // namespace

ShiftsScreen::ShiftsScreen(AppContext& ctx) : ShiftsScreen(ctx, shift_host_of(ctx)) {}

ShiftsScreen::ShiftsScreen(AppContext& ctx, std::shared_ptr<ShiftHost> host)
    : Screen(ctx), host_(std::move(host)) {}

void ShiftsScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_shifts();
}

Record ShiftsScreen::_my_shift() const {
    const Record& user = ctx_.signed_in_user();
    StoreInterface* store = ctx_.shop_store();
    if (!store || !user.is_object() || user.empty()) return nullptr;
    Record shift = store->open_shift_for(user.value("username", Record("")));
    return shift.is_object() && !shift.empty() ? shift : Record();
}

void ShiftsScreen::show_shifts() {
    ctx_._clear_content();
    my_shift_ = _my_shift();
    my_summary_ = nullptr;
    closed_by_id_.clear();
    closed_table_ = nullptr;
    if (!area_) return;
    Look& look = ctx_.look();
    auto* page = area_->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", PAGE_MARGIN},
                      {"pady", PAGE_MARGIN}});
    page_ = page;
    page->make<ui::Label>(Record{{"text", "Növbələr"}, {"font", font_spec(26, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    page->make<ui::Label>(Record{{"text", "Növbə açılışı, X və Z hesabatlar"},
                                 {"font", font_spec(14)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 14})}});
    // Before the store is open there are no shifts to show.
    if (!ctx_.shop_store()) return;
    if (host_->_fiscal_on()) _fiscal_button(page);
    _current_shift_card(page);
    if (sees_all(ctx_._role())) _other_open_shifts(page);
    _closed_shifts(page);
}

void ShiftsScreen::_fiscal_button(ui::Widget* page) {
    Look& look = ctx_.look();
    const size_t unsent = host_->fiscal_unsent();
    const bool waiting = unsent != 0;
    page->make<ui::Button>(Record{{"text", fiscal_button_text(unsent)},
                                  {"height", 38},
                                  {"corner_radius", 12},
                                  {"fg_color", waiting ? COLOR_RED : look._card()},
                                  {"text_color", waiting ? std::string("#fff") : look._text()},
                                  {"hover_color", look._border()}},
                           [host = host_] { host->_fiscal_panel(); })
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 14})}});
}

void ShiftsScreen::_current_shift_card(ui::Widget* page) {
    ui::Frame* card = card_frame(ctx_.look(), page);
    if (my_shift_.is_null())
        _open_shift_row(card);
    else
        _running_shift(card);
}

void ShiftsScreen::_open_shift_row(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 18}});
    row->make<ui::Label>(Record{{"text", "⚪  Hazırda açıq növbəniz yoxdur"},
                                {"font", font_spec(15, true)},
                                {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    row->make<ui::Button>(Record{{"text", "▶  Növbə aç"},
                                 {"font", font_spec(14, true)},
                                 {"height", 40},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { _open_shift_panel(); })
        ->pack(Record{{"side", "right"}});
}

void ShiftsScreen::_open_shift_panel() {
    const std::vector<std::string> views = ctx_._allowed_views();
    const bool pos = std::find(views.begin(), views.end(), "pos") != views.end();
    std::shared_ptr<ShiftHost> host = host_;  // the panel takes the page area, and this screen's page
    ctx_._clear_content();
    host->_show_open_shift_panel(pos ? "pos" : "shifts");
}

void ShiftsScreen::_running_shift(ui::Widget* card) {
    Look& look = ctx_.look();
    my_summary_ = ctx_.shop_store()->shift_summary(my_shift_);
    const Record& s = my_summary_;

    auto* top = card->make<ui::Frame>(TRANSPARENT);
    top->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({18, 10})}});
    top->make<ui::Label>(Record{{"text", "●  Cari növbə — " + text_of(my_shift_.value("full_name", Record("")))},
                                {"font", font_spec(16, true)},
                                {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    const Record opened = my_shift_.value("opened_at", Record(""));
    top->make<ui::Label>(Record{{"text", "Açılıb: " + shift_time(opened) + "  •  " + shift_duration(opened, now())},
                                {"font", font_spec(12)},
                                {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}});

    auto* stats = card->make<ui::Frame>(TRANSPARENT);
    stats->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 4}});
    for (int col = 0; col < 4; ++col)
        stats->columnconfigure(col, Record{{"weight", 1}, {"uniform", "shift_stats"}});
    _mini_stat(look, stats, 0, "📄  Satış", whole(s.value("sales_count", Record(0))));
    _mini_stat(look, stats, 1, "💰  Dövriyyə", fmt_money(s.value("total", Record(0))), COLOR_EMERALD);
    _mini_stat(look, stats, 2, "💵  Kassada olmalı", fmt_money(s.value("expected_cash", Record(0))),
               COLOR_BLUE);
    _mini_stat(look, stats, 3, "↩  Qaytarma", fmt_money(s.value("refund_total", Record(0))), COLOR_RED);
    // The tiles stand out from the card in the page's own colour.
    for (const auto& tile : stats->children()) tile->configure(Record{{"fg_color", look._bg()}});

    if (const std::string cash = shift_cash_line(s); !cash.empty())
        card->make<ui::Label>(Record{{"text", cash}, {"font", font_spec(12, true)}, {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({6, 0})}});

    auto* buttons = card->make<ui::Frame>(TRANSPARENT);
    buttons->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({12, 18})}});
    buttons
        ->make<ui::Button>(Record{{"text", "📄  X hesabat"},
                                  {"font", font_spec(14)},
                                  {"height", 42},
                                  {"corner_radius", 12},
                                  {"fg_color", COLOR_BLUE}},
                           [this] { ctx_.desk()._show_shift_report(my_shift_, my_summary_, false); })
        ->pack(Record{{"side", "left"}});
    buttons
        ->make<ui::Button>(Record{{"text", "⏹  Növbəni bağla (Z hesabat)"},
                                  {"font", font_spec(14, true)},
                                  {"height", 42},
                                  {"corner_radius", 12},
                                  {"fg_color", COLOR_RED},
                                  {"hover_color", RED_HOVER}},
                           [this] { _close_shift_dialog(my_shift_); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

void ShiftsScreen::_other_open_shifts(ui::Widget* page) {
    Look& look = ctx_.look();
    StoreInterface& store = *ctx_.shop_store();
    const std::string me = text_of(ctx_.signed_in_user().value("username", Record("")));
    Records others;
    for (Record& shift : store.list_shifts("open", nullptr, LIST_LIMIT))
        if (text_of(shift.value("username", Record(""))) != me) others.push_back(std::move(shift));
    if (others.empty()) return;
    header(look, page, "Digər açıq növbələr");
    ui::Frame* card = card_frame(look, page);
    for (const Record& shift : others) {
        const Record summ = store.shift_summary(shift);
        auto* row = card->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 6}});
        const std::string text = "●  " + text_of(shift.value("full_name", Record(""))) + "  •  açılıb " +
                                 shift_time(shift.value("opened_at", Record(""))) + "  •  " +
                                 whole(summ.value("sales_count", Record(0))) + " satış, " +
                                 fmt_money(summ.value("total", Record(0)));
        row->make<ui::Label>(Record{{"text", text}, {"font", font_spec(13)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}});
        row->make<ui::Button>(Record{{"text", "⏹  Bağla"},
                                     {"height", 32},
                                     {"width", 90},
                                     {"corner_radius", 10},
                                     {"fg_color", COLOR_RED},
                                     {"hover_color", RED_HOVER}},
                              [this, shift] { _close_shift_dialog(shift); })
            ->pack(Record{{"side", "right"}});
        row->make<ui::Button>(Record{{"text", "📄 X"},
                                     {"height", 32},
                                     {"width", 60},
                                     {"corner_radius", 10},
                                     {"fg_color", COLOR_BLUE}},
                              [this, shift, summ] { ctx_.desk()._show_shift_report(shift, summ, false); })
            ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 8})}});
    }
}

void ShiftsScreen::_closed_shifts(ui::Widget* page) {
    Look& look = ctx_.look();
    header(look, page, "Bağlanmış növbələr");
    ui::Frame* card = card_frame(look, page);
    const Record user = sees_all(ctx_._role()) ? Record()
                                               : ctx_.signed_in_user().value("username", Record(""));
    const Records closed = ctx_.shop_store()->list_shifts("closed", user, LIST_LIMIT);
    if (closed.empty()) {
        card->make<ui::Label>(Record{{"text", "Hələ bağlanmış növbə yoxdur"},
                                     {"font", font_spec(14)},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"pady", 24}});
        return;
    }
    auto [frame, table] = ctx_.tables()._fast_table(card, closed_columns());
    frame->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 6})}});
    closed_table_ = table;
    table->call("tag", {"configure", "plus", "-foreground", COLOR_BLUE});
    table->call("tag", {"configure", "minus", "-foreground", COLOR_RED});
    try {
        table->call("configure", {"-height", std::to_string(std::min<size_t>(closed.size(), TABLE_ROWS_MAX))});
        // The scroll bar's own length would hold a short list taller than its rows.
        for (const auto& child : frame->children())
            if (auto* bar = dynamic_cast<ui::Scrollbar*>(child.get())) bar->configure(Record{{"height", 24}});
    } catch (const std::exception&) {
        // The table keeps its own height.
    }
    std::vector<TableRow> rows;
    rows.reserve(closed.size());
    for (const Record& shift : closed) {
        closed_by_id_[text_of(shift["id"])] = shift;
        rows.push_back(closed_row(shift));
    }
    TableKit::_tree_fill(*table, rows);
    table->bind("<Double-1>", [this, table](const ui::Event& e) {
        // Only a double click on the rows opens a report, not one on the headings.
        if (table->identify("region", e.x, e.y) == "heading") return ui::Flow::Go;
        open_rep();
        return ui::Flow::Break;
    });
    table->bind("<Return>", [this](const ui::Event&) {
        open_rep();
        return ui::Flow::Break;
    });
    card->make<ui::Label>(Record{{"text", "İki klik və ya Enter — Z hesabatı"},
                                 {"font", font_spec(11)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({0, 12})}});
}

void ShiftsScreen::open_rep() {
    if (!closed_table_) return;
    const Texts selected = closed_table_->selection();
    if (selected.empty()) return;
    const auto it = closed_by_id_.find(selected.front());
    if (it == closed_by_id_.end()) return;
    const Record& shift = it->second;
    Record stored = shift.value("summary", Record());
    // A shift closed without a stored summary (an older database) gets its figures now,
    // so that its Z report still shows what the shift took.
    if (!stored.is_object() || stored.empty()) stored = ctx_.shop_store()->shift_summary(shift);
    ctx_.desk()._show_shift_report(shift, stored, true);
}

void ShiftsScreen::_close_shift_dialog(const Record& shift) { close_shift_dialog(ctx_, host_, shift); }

}  // namespace varokan::app
