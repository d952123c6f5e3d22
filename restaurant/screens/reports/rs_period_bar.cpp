/*
 * Lets the user choose a report's period by preset segment, typed dates or calendar, and hands it
 * to the owner's callback. All ways end in preset or custom, which record the choice in the shared
 * memory, clear the note and then call on_change_. A new bar starts from that memory, so the
 * memory must outlive it.
 */
#include "restaurant/screens/reports/rs_period_bar.h"

#include "app/app_context.h"
#include "app/kits/window_kits.h"
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/restaurant_tables.h"
#include "restaurant/shell/rs_widgets.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {

namespace {

bool is_rs_period(const std::string& name) {
    for (const std::string& p : RS_PERIODS())
        if (p == name) return true;
    return false;
}

}  // namespace

RsPeriodBar::RsPeriodBar(ui::Widget* tools, app::AppContext& ctx, RsReportMemory& memory,
                         OnChange on_change, std::function<void()> excel_action)
    : ctx_(ctx), memory_(memory), on_change_(std::move(on_change)) {
    const app::Look& look = ctx.look();
    const RsWidgets w(look);
    seg = tools->make<ui::SegmentedButton>(
        Record{{"values", RS_PERIODS()}, {"height", 34}, {"font", F(12)}},
        life_.pick([this](const std::string& name) { preset(name); }));
    seg->pack(Record{{"side", "left"}, {"padx", pad(0, 10)}});
    const Record entry_look{{"width", 116},
                            {"height", 34},
                            {"corner_radius", 17},
                            {"font", F(13)},
                            {"placeholder_text", "gg.aa.iiii"},
                            {"fg_color", look._card()},
                            {"border_color", look._border()},
                            {"border_width", 1},
                            {"text_color", look._text()}};
    e1 = tools->make<ui::Entry>(entry_look);
    e1->pack(Record{{"side", "left"}});
    tools->make<ui::Label>(Record{{"text", " \u2013 "}, {"font", F(13)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    e2 = tools->make<ui::Entry>(entry_look);
    e2->pack(Record{{"side", "left"}, {"padx", pad(0, 6)}});
    calendar = ctx.kits().calendar()._cal_button(tools, e1, e2, life_.run([this] { custom(); }));
    calendar->pack(Record{{"side", "left"}, {"padx", pad(0, 6)}});
    show = w._ghost_btn(tools, "Göstər", life_.run([this] { custom(); }), "",
                        Record{{"width", 76}, {"height", 34}});
    show->pack(Record{{"side", "left"}});
    // Without an action there is no Excel button.
    if (excel_action) {
        excel = w._accent_btn(tools, "Excel", life_.run(std::move(excel_action)),
                              Record{{"width", 80}, {"height", 34}});
        excel->pack(Record{{"side", "left"}, {"padx", pad(10, 0)}});
    }
    note = tools->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", BRICK}});
    note->pack(Record{{"side", "left"}, {"padx", pad(8, 0)}});
    for (ui::Entry* e : {e1, e2})
        e->bind("<Return>", life_.event([this](const ui::Event&) {
            custom();
            return ui::Flow::Break;
        }));
    // Comes last, as it writes to the segment and both date fields.
    restore(tools);
}

// A missing or unknown name, or a custom period without stored dates, falls back to "Bu gün". The
// first report is started 10 ms later, not from the constructor, because the owner's callback may
// use the bar it is still waiting to receive.
void RsPeriodBar::restore(ui::Widget* tools) {
    std::string name = memory_.period.value_or("Bu gün");
    if (!is_rs_period(name) && name != RS_CUSTOM_PERIOD) name = "Bu gün";
    if (name == RS_CUSTOM_PERIOD && memory_.period_custom) {
        fill_dates(memory_.period_custom->first, memory_.period_custom->second);
        tools->after(10, life_.run([this] { custom(); }));
        return;
    }
    if (name == RS_CUSTOM_PERIOD) name = "Bu gün";
    seg->set(name);
    tools->after(10, life_.run([this, name] { preset(name); }));
}

void RsPeriodBar::fill_dates(Day start, Day end) {
    e1->erase("0");
    e1->insert("0", day_text(start));
    e2->erase("0");
    // A period's end is the day after its last day, while the field shows the last day itself: an
    // end of 1 April is written as 31 March.
    e2->insert("0", day_text(add_days(end, -1)));
}

void RsPeriodBar::say(const std::string& text) { note->configure(Record{{"text", text}}); }

void RsPeriodBar::preset(const std::string& name) {
    memory_.period = name;
    const std::optional<RsPeriod> p = rs_preset_period(name, local_today());
    if (!p) return;
    fill_dates(p->start, p->end);
    // The note is cleared before the callback, so a message the callback writes there stays
    // visible.
    say("");
    on_change_(*p);
}

void RsPeriodBar::custom() {
    const auto read = rs_typed_period(trim(e1->get()), trim(e2->get()));
    // Dates that cannot be read only change the note: the memory, the segment and the shown report
    // stay as they were.
    if (const auto* message = std::get_if<std::string>(&read)) {
        say(*message);
        return;
    }
    const RsPeriod& p = std::get<RsPeriod>(read);
    say("");
    memory_.period = RS_CUSTOM_PERIOD;
    memory_.period_custom = std::pair{p.start, p.end};
    // No preset may look chosen while typed dates are in force.
    seg->set("");
    on_change_(p);
}

}  // namespace varokan::restaurant
