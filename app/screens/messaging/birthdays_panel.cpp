#include "app/screens/messaging/birthdays_panel.h"

#include <cmath>
#include <functional>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/birthday_greeting.h"
#include "app/screens/messaging/birthday_rules.h"
#include "app/screens/messaging/coupon_reuse.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/screens/reservations/window_frame.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int PANEL_WIDTH = 860;
constexpr int PANEL_HEIGHT = 560;
constexpr int PANEL_GRAB_MS = 120;
const char* const FIRST_PERIOD = "Bu həftə";

std::string when_cell(const Record& e) {
    const double in_days = number_of(member(e, "in_days"), -1.0);
    if (in_days == 0) return "Bu gün";
    if (in_days == 1) return "Sabah";
    return day_month(text_of(member(e, "next")));
}

std::string age_cell(const Record& e) {
    const Record& age = member(e, "age");
    if (!age.is_number()) return "";
    const double years = age.get<double>();
    return std::isfinite(years) && years > 0 ? std::to_string(long(years)) : "";
}

std::string sent_cell(const Record& e) {
    const std::string sent = text_of(member(e, "sent_on"));
    return sent.empty() ? "—" : "✓ " + day_month(sent.substr(0, 10));
}

std::string coupon_cell(const Record& e) {
    const Record& coupon = member(e, "coupon");
    if (!coupon.is_object()) return "—";
    if (!text_of(member(coupon, "used")).empty())
        return text_of(member(coupon, "kind")) == "gift" ? "✓ hədiyyə verilib" : "✓ istifadə olunub";
    return text_of(member(e, "coupon_code")) + " gözləyir";
}

// A button of the row in the page background colour, the border colour under the pointer.
ui::Button* page_button(Look& look, ui::Widget* row, const std::string& text, std::function<void()> command,
                        int width = 0) {
    Record options{{"text", text},           {"height", 42},
                   {"corner_radius", 12},    {"fg_color", look._bg()},
                   {"hover_color", look._border()}, {"text_color", look._text()}};
    if (width) options["width"] = width;
    return row->make<ui::Button>(options, std::move(command));
}

}  // namespace

const Texts& birthday_periods() {
    static const Texts periods{"Bu gün", "Sabah", FIRST_PERIOD, "Bu ay"};
    return periods;
}

long birthday_period_days(const std::string& label) {
    if (label == "Bu gün") return 0;
    if (label == "Sabah") return 1;
    if (label == "Bu ay") return 30;
    return 6;
}

ColumnDefs birthday_panel_columns() {
    return {{"d", "Tarix", 90, "w", false},  {"n", "Müştəri", 200, "w", true},  {"p", "Telefon", 130, "w", false},
            {"a", "Yaş", 50, "center", false}, {"s", "Göndərilib", 110, "w", false}, {"k", "Kupon", 150, "w", false}};
}

TableRow birthday_panel_row(const Record& entry) {
    TableRow row;
    row.iid = text_of(member(entry, "id"));
    row.values = Record::array({when_cell(entry), text_of(member(entry, "name")), text_of(member(entry, "phone")),
                                age_cell(entry), sent_cell(entry), coupon_cell(entry)});
    if (number_of(member(entry, "in_days"), -1.0) == 0) row.tags = {"today"};
    return row;
}

std::string birthday_panel_stats(size_t shown, size_t due, const Record& month) {
    auto count = [&month](const char* key) {
        const double n = number_of(member(month, key), 0.0);
        return std::to_string(std::isfinite(n) ? long(n) : 0);
    };
    return std::to_string(shown) + " müştəri  •  göndərilməli: " + std::to_string(due) + "   |   bu ay: " +
           count("sent") + " təbrik, " + count("used") + " kupon istifadə olunub, onların alışı " +
           fmt_money(member(month, "sales"));
}

std::weak_ptr<BirthdaysPanel> BirthdaysPanel::last;

std::shared_ptr<BirthdaysPanel> BirthdaysPanel::open(AppContext& ctx) {
    std::shared_ptr<BirthdaysPanel> p(new BirthdaysPanel(ctx));
    p->self_ = p;
    last = p;
    p->build();
    return p;
}

void BirthdaysPanel::build() {
    wa_ = _wa_on(ctx_);
    const WindowFrame frame = open_window_frame(ctx_, "Ad günləri", 16);
    win = frame.win;
    ui::Frame* card = frame.card;
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    header(card);
    Look& look = ctx_.look();
    stats = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                         {"anchor", "w"}, {"justify", "left"}});
    stats->pack(Record{{"fill", "x"}, {"padx", 18}});
    // The buttons go in from the bottom before the table, so that they keep their place
    // however many rows the table holds.
    buttons(card);
    auto* area = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 18}, {"pady", 8}});
    auto [holder, table] = ctx_.tables()._fast_table(area, birthday_panel_columns());
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    tree = table;
    tree->call("tag", {"configure", "today", "-foreground", COLOR_EMERALD});
    tree->bind("<Double-1>", [this](const ui::Event&) {
        send_sel();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
    fill();
    DialogKit::_center_dialog(win, PANEL_WIDTH, PANEL_HEIGHT);
    grab_after(win, PANEL_GRAB_MS);
}

void BirthdaysPanel::header(ui::Widget* card) {
    auto* head = card->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 4})}});
    head->make<ui::Label>(
            Record{{"text", "🎂  Ad günləri"}, {"font", font_spec(20, true)}, {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"side", "left"}});
    period = head->make<ui::SegmentedButton>(Record{{"values", birthday_periods()}, {"height", 34}},
                                             [this](const std::string&) { fill(); });
    period->set(FIRST_PERIOD);
    period->pack(Record{{"side", "right"}});
}

void BirthdaysPanel::buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", Record::array({4, 16})}});
    // "Bağla" goes in first, so that the left-hand buttons and the hint never squeeze it.
    page_button(look, row, "Bağla", [this] { close(); }, 100)->pack(Record{{"side", "right"}});
    next_button = row->make<ui::Button>(Record{{"text", "▶  Növbəti"},
                                               {"height", 42},
                                               {"corner_radius", 12},
                                               {"fg_color", WA_GREEN},
                                               {"hover_color", WA_GREEN_HOVER},
                                               {"font", font_spec(14, true)}},
                                        [this] { send_next(); });
    next_button->pack(Record{{"side", "left"}});
    sel_button = page_button(look, row, wa_ ? "📱  Seçilənə göndər" : "📋  Seçilənin mətnini köçür", [this] { send_sel(); });
    sel_button->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    const std::string help =
        wa_ ? "\"Növbəti\" — göndərilməmiş növbəti müştərinin WhatsApp-ı açılır, orada Enter basın."
            : "WhatsApp Servisdə açılmayıb — təbrik mətni köçürülür, SMS və ya mesaja yapışdırın.";
    // Narrower than the window's other hints: with "✓ Hamısına göndərilib" and "Bağla" the
    // row has no more room at the panel's width.
    hint = row->make<ui::Label>(Record{{"text", help}, {"font", font_spec(11)}, {"text_color", look._muted()},
                                       {"wraplength", 220}, {"justify", "left"}});
    hint->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
}

void BirthdaysPanel::fill() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !tree) return;
    const std::string chosen = period->get();
    const double days_ahead = double(birthday_period_days(chosen));
    const Records found = birthday_rows(ctx_, days_ahead);
    rows.clear();
    std::vector<TableRow> table;
    for (const Record& e : found) {
        // "Sabah" is tomorrow only: today's birthdays stay under "Bu gün".
        if (chosen == "Sabah" && number_of(member(e, "in_days"), -1.0) != 1) continue;
        rows[text_of(member(e, "id"))] = e;
        table.push_back(birthday_panel_row(e));
    }
    TableKit::_tree_fill(*tree, table);
    // The due count follows `bday_advance`, not the period: taken from the rows read when
    // they reach far enough, else read for itself.
    const double advance = bday_advance_days(ctx_);
    const size_t due = (days_ahead >= advance ? bday_due_of(found, advance) : _bday_due(ctx_)).size();
    const Record month = store->bday_stats(iso_text(month_start(local_today())));
    stats->configure(Record{{"text", birthday_panel_stats(table.size(), due, month)}});
    if (due > 0)
        next_button->configure(Record{{"state", "normal"}, {"text", "▶  Növbəti (" + std::to_string(due) + ")"}});
    else
        next_button->configure(Record{{"state", "disabled"}, {"text", "✓ Hamısına göndərilib"}});
}

void BirthdaysPanel::greet(const Record& c) {
    const std::shared_ptr<BirthdaysPanel> alive = self_;  // a box of the greeting may outlast a close
    if (_bday_send(ctx_, c, win) && win) fill();
}

void BirthdaysPanel::send_next() {
    const Records due = _bday_due(ctx_);
    if (!due.empty()) greet(due.front());
}

void BirthdaysPanel::send_sel() {
    const auto it = rows.find(tree->focus_item());
    if (it == rows.end()) return;
    const Record c = it->second;
    StoreInterface* store = ctx_.shop_store();
    const bool greeted = store && !text_of(store->bday_sent_on(member(c, "id"), member(c, "next"))).empty();
    if (greeted && !ctx_.dialogs().over(win).ask_yes_no(
                       "Ad günü", text_of(member(c, "name")) + " — artıq göndərilib. Yenidən göndərilsin?"))
        return;
    greet(c);
}

void BirthdaysPanel::close() { end_window(win, self_); }

void _birthdays_panel(AppContext& ctx) { BirthdaysPanel::open(ctx); }

void _birthday_reminder(AppContext& ctx, bool force) {
    (void)force;
    _birthdays_panel(ctx);
}

}  // namespace varokan::app
