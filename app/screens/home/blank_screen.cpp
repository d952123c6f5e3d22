// The blank start screen's page, header, clock, search card and quick links, and the switch
// between its idle and results layouts.
#include "app/screens/home/blank_screen.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/kits/cards.h"
#include "app/screens/ai_report/ai_report_window.h"
#include "store/store_interface.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/look/window_look.h"
#include "app/screens/home/home_host.h"
#include "app/screens/branches/branches_open.h"
#include "app/screens/home/home_parts.h"
#include "app/screens/products/product_windows.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

// The idle start box: centred a little above the middle of the page, its top never above the
// page's top.
void place_idle_box(ui::Widget* box) {
    // Both heights are read afresh on each call because the box grows and shrinks with its
    // contents. A hidden box still has a requested height, so this works before the first
    // placement too.
    const int page = box->parent()->height();
    const int half = box->req_height() / 2;
    // On a page 800 high the preferred centre is 352. A box 600 high has a half of 300, so it
    // stays at 352 with its top at 52; a box 760 high has a half of 380, which wins and puts its
    // top exactly at 0.
    const int centre = std::max(half, static_cast<int>(page * 0.44));
    box->place(Record{{"relx", 0.5}, {"y", centre}, {"anchor", "center"}, {"relwidth", 0.74}});
}

constexpr int HINT_WRAP = 620;   // the hint line's width before it wraps, logical px
constexpr int CHIPS_WRAP = 700;  // the widest row of link chips, about the search box's, logical px

bool blank_listed(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The form is reached through a hook that may be unset, so it is tested first and the chip then
// does nothing. The empty string and empty record open the form without a product.
void blank_new_product() {
    if (product_windows().product_form) product_windows().product_form("", {});
}

// One run of the clock: writes the time and date and arms the next run on the clock's own
// timer, which ends with the label; nothing once another view is shown.
void blank_tick(AppContext* ctx, ui::Label* clock, ui::Label* day) {
    // The label is tested before the view, and either failure returns without arming a new run,
    // which ends the chain. `day` needs no test of its own, since it is made beside `clock` in the
    // same header frame and goes with it. The view must already be "blank" at the first run, or
    // the clock stays empty.
    if (!clock->exists() || ctx->view_now() != "blank") return;
    const TimePoint t = now();
    clock->configure(Record{{"text", blank_clock_text(t)}});
    day->configure(Record{{"text", blank_day_text(t)}});
    clock->after(blank_tick_delay_ms(t), [ctx, clock, day] { blank_tick(ctx, clock, day); });
}

}  // namespace

// ----- The page's rules -----

std::string blank_title(const std::string& business_name, const std::string& mode) {
    const std::string name = trim(business_name);
    if (!name.empty()) return name;
    const auto it = APP_TITLES.find(mode);
    return it == APP_TITLES.end() ? "Varokan" : it->second;
}

std::string blank_clock_text(TimePoint t) { return format_local(t, "%H:%M"); }

std::string blank_day_text(TimePoint t) {
    const Day d = local_day(t);
    // Months count from 1 and the name table from 0, so March, month 3, reads entry 2. The day is
    // printed as a plain number, without a leading zero.
    return AZ_DAYS()[weekday_index(d)] + ", " + std::to_string(static_cast<unsigned>(d.day())) +
           " " + AZ_MONTHS()[static_cast<unsigned>(d.month()) - 1] + " " +
           std::to_string(static_cast<int>(d.year()));
}

int blank_tick_delay_ms(TimePoint t) {
    // Only whole seconds count. At 09:05:42 the wait is 18 s, and at second 0 it is the full 60 s.
    // The floor of one second covers a leap second read as 60, which would otherwise give a zero
    // delay and an immediate rerun.
    const int sec = std::stoi(format_local(t, "%S"));
    return std::max(1000, (60 - sec) * 1000);
}

std::vector<BlankLink> blank_links(const std::vector<std::string>& allowed, bool product_edit) {
    std::vector<BlankLink> links = {{"pos", "🛒  Kassa"}, {"receiving", "📥  Mal qəbulu"}};
    // The new-product link carries the view "products" as well, so it also passes the filter at
    // the end. It stands directly before the plain products link and is told apart from it by the
    // `true` flag.
    if (blank_listed(allowed, "products") && product_edit) links.push_back({"products", "＋  Yeni mal", true});
    links.push_back({"products", "📦  Məhsullar"});
    links.push_back({"suppliers", "🏢  Firmalar"});
    links.push_back({"customers", "👥  Müştərilər"});
    links.push_back({"reports", "📈  Hesabatlar"});
    // Filtering last keeps the order written above. With only "pos" and "products" allowed and no
    // right to edit, what remains is Kassa, then Məhsullar.
    std::erase_if(links, [&](const BlankLink& l) { return !blank_listed(allowed, l.view); });
    return links;
}

bool blank_reports_on(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    // Without a store there are no switches to ask, and the service login is let through before
    // they are read.
    if (!store || ctx._is_service()) return true;
    try {
        for (const Record& off : member(store->service_toggles(), "features"))
            if (off == "reports") return false;
    } catch (const std::exception&) {
        // Switches that cannot be read switch nothing off.
    }
    return true;
}

// ----- What the page leaves on the window -----

bool blank_focus(AppContext& ctx) {
    ui::Widget* area = ctx.content_parent();
    if (!area) return false;
    // results() leaves the entry's path here as text, not a pointer. A page that has since been
    // destroyed is therefore looked up by name and reported as false, rather than reached through
    // a stale address.
    const auto mark = area->attrs().find("_blank_qs");
    if (mark == area->attrs().end() || !mark->is_string()) return false;
    auto* big = dynamic_cast<ui::Entry*>(ui::find_live_widget(*area, mark->get<std::string>()));
    if (!big) return false;
    big->focus();
    big->select_all();
    return true;
}

// ----- Building -----

void BlankScreen::show() {
    // The old page has to go first, because build() grids the new one into the same cell of the
    // same area.
    ctx_._clear_content();
    if (ui::Widget* area = ctx_.content_parent()) build(area);
}

// The order matters. The colours are read before the parts that use them, `allowed_` is filled
// before links() reads it, and results() comes last because it captures the header, search card,
// entry and lower frame. Neither `box_` nor `lower_` is shown on creation; the first idle layout
// in results() does that.
void BlankScreen::build(ui::Widget* parent) {
    page_ = parent->make<ui::Frame>(transparent());
    page_->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    Look& look = ctx_.look();
    txt_ = look._text();
    mut_ = look._muted();
    acc_ = look._accent();
    box_ = page_->make<ui::Frame>(transparent());
    head_ = box_->make<ui::Frame>(transparent());
    head_->pack(Record{{"fill", "x"}});
    header();
    search_card();
    lower_ = box_->make<ui::Frame>(transparent());
    allowed_ = ctx_._allowed_views();
    links();
    if (ctx_._is_admin()) figures();
    reminders();
    notes();
    lower_->make<ui::Label>(Record{{"text",
                                    "Yazmağa başlayın — nəticələr burada açılacaq   ·   barkodu "
                                    "skan edin — mal dərhal tapılır"},
                                   {"font", font_spec(13)},
                                   {"text_color", mut_},
                                   // Wrapped within the column, so that a narrow window
                                   // cuts neither end of the hint.
                                   {"wraplength", HINT_WRAP},
                                   {"justify", "center"}})
        ->pack(Record{{"pady", Record::array({20, 0})}});
    results();
}

void BlankScreen::header() {
    head_->make<ui::Label>(Record{{"text", blank_title(host_.business_name(), ctx_.mode())},
                                  {"font", font_spec(28, true)},
                                  {"text_color", txt_}})
        ->pack();
    auto* clock = head_->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(88)}, {"text_color", acc_}});
    clock->pack();
    auto* day = head_->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(17)}, {"text_color", mut_}});
    day->pack(Record{{"pady", Record::array({0, 4})}});
    auto* info = head_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 44}});
    info->pack(Record{{"pady", Record::array({0, 22})}});
    info->attrs()["_vr_chips"] = true;
    home_parts().info_load(ctx_, info);
    // This first run fills the two empty labels and starts the timer chain.
    blank_tick(&ctx_, clock, day);
}

void BlankScreen::search_card() {
    Look& look = ctx_.look();
    // The card stays packed in both layouts, which makes it the fixed point the header is packed
    // in front of when the idle view returns.
    sb_ = box_->make<ui::Frame>(Record{{"fg_color", look._card()},
                                       {"corner_radius", 18},
                                       {"border_width", 2},
                                       {"border_color", acc_},
                                       {"height", 72}});
    sb_->pack(Record{{"fill", "x"}});
    // Only the middle column stretches, so the entry takes the spare width while the icon and the
    // key hint keep theirs.
    sb_->columnconfigure(1, Record{{"weight", 1}});
    sb_->make<ui::Label>(Record{{"text", "🔍"}, {"font", font_spec(22)}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"padx", Record::array({22, 6})}, {"pady", 12}});
    // Borderless and in the card's own colour, so that the entry and the card around it look like
    // one field.
    big_ = sb_->make<ui::Entry>(Record{{"height", 48},
                                       {"border_width", 0},
                                       {"fg_color", look._card()},
                                       {"font", font_spec(20)},
                                       {"text_color", txt_},
                                       {"placeholder_text", "Mal, barkod, firma, müştəri və ya bölmə axtarın…"}});
    big_->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"pady", 12}});
    sb_->make<ui::Label>(Record{{"text", " Ctrl+F "},
                                {"font", font_spec(12, true)},
                                {"text_color", mut_},
                                {"fg_color", look._bg()},
                                {"corner_radius", 6}})
        ->grid(Record{{"row", 0}, {"column", 2}, {"padx", Record::array({8, 20})}});
}

void BlankScreen::links() {
    Look& look = ctx_.look();
    AppContext* c = &ctx_;
    // The right to edit is asked for only when the products view itself is allowed.
    const bool may_edit = blank_listed(allowed_, "products") && ctx_._perm("product_edit");
    const std::vector<BlankLink> links = blank_links(allowed_, may_edit);
    // The chips flow into rows no wider than the search box. A chip's parent is fixed when
    // it is made, so the rows are made first in the same holder (the chips then lie above
    // them) and each chip is packed into its row once its width is known.
    auto* holder = lower_->make<ui::Frame>(transparent());
    holder->pack(Record{{"pady", Record::array({18, 0})}});
    std::vector<ui::Frame*> rows;
    for (size_t i = 0; i <= links.size(); ++i) rows.push_back(holder->make<ui::Frame>(transparent()));
    std::vector<ui::Button*> chips;
    for (const BlankLink& link : links) {
        // The view name is copied into the callback, because `links` is gone by the time a chip is
        // clicked.
        ui::Callback run = link.new_product ? ui::Callback([] { blank_new_product(); })
                                            : ui::Callback([c, v = link.view] { c->_navigate(v); });
        chips.push_back(_btn2(look, holder, link.text, run, 40, 10, std::nullopt, false));
    }
    chips.push_back(_btn2(look, holder, "🧮  Kalkulyator", [c] { home_parts().calculator(*c); }, 40, 10,
                          std::nullopt, false));
    if (blank_listed(allowed_, "reports") && blank_reports_on(ctx_))
        chips.push_back(holder->make<ui::Button>(Record{{"text", "🤖  AI hesabat"},
                                                        {"height", 40},
                                                        {"corner_radius", 10},
                                                        {"fg_color", "#7c3aed"},
                                                        {"hover_color", "#6d28d9"},
                                                        {"font", font_spec(13, true)}},
                                                 [c] { AiReportWindow::_ai_report_window(*c); }));
    if (ctx_._is_admin())
        chips.push_back(_btn2(look, holder, "🏬  Filiallar", [c] { open_branches_window(*c, ""); }, 40, 10,
                              std::nullopt, false));
    // Tk settles requested sizes in its idle work, so the widths read below need this pass first.
    ui::Tk::get().update_idletasks();
    const int limit = holder->px(CHIPS_WRAP);
    // The gap matches the padding of 5 put on both sides of each chip below.
    const int gap = holder->px(10);
    size_t row = 0;
    int used = 0;
    for (ui::Button* chip : chips) {
        const int w = chip->req_width() + gap;
        // With a limit of 700 and chips taking 210 each, three fill a row (630) and the fourth
        // would make 840, so it opens the next. The `used > 0` test lets a chip wider than the
        // limit sit alone instead of leaving an empty row before it.
        if (used > 0 && used + w > limit) {
            ++row;
            used = 0;
        }
        used += w;
        chip->pack(Record{{"in", rows[row]->path()}, {"side", "left"}, {"padx", 5}});
    }
    // Rows past the last one used are never packed and take no space. The first row needs no gap
    // above it, since the holder has its own.
    for (size_t i = 0; i <= row; ++i)
        rows[i]->pack(Record{{"pady", Record::array({i == 0 ? 0 : 10, 0})}});
}

void BlankScreen::notes() {
    home_parts().notes_card(ctx_, lower_)->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", Record::array({14, 0})}});
}

void BlankScreen::results() {
    auto* res = box_->make<ui::Frame>(transparent());
    std::shared_ptr<QuickSearch> qs = home_parts().qs_build(ctx_, res, big_);
    // Shared by the two layout closures and the resize handler. It starts empty, matching neither
    // layout, so the first show_idle() call really does its work.
    auto mode = std::make_shared<std::string>();
    // The closures capture copies of these pointers instead of `this`, so they depend on the
    // widgets and not on the screen object.
    ui::Widget *box = box_, *head = head_, *sb = sb_, *lower = lower_;
    ui::Entry* big = big_;
    auto show_idle = [mode, box, head, sb, lower, res] {
        // The search reports typing and emptying repeatedly; only a real change of layout repacks
        // anything.
        if (*mode == "idle") return;
        *mode = "idle";
        res->pack_forget();
        // The search card is still packed, so without "before" the header would land underneath
        // it.
        head->pack(Record{{"fill", "x"}, {"before", sb->path()}});
        lower->pack(Record{{"fill", "x"}});
        // Tk's placer keeps earlier options that a new call does not mention. Forgetting first
        // drops the results layout's relative height, which would otherwise stretch the idle box.
        box->place_forget();
        place_idle_box(box);
    };
    auto show_res = [mode, box, head, lower, res] {
        if (*mode == "res") return;
        *mode = "res";
        head->pack_forget();
        lower->pack_forget();
        // The result panel takes all the height left under the search card, which is why the box
        // gets a fixed share of the page's height below instead of its natural one.
        res->pack(Record{{"fill", "both"}, {"expand", true}, {"pady", Record::array({14, 0})}});
        box->place_forget();
        box->place(Record{
                          {"relx", 0.5},
                          {"y", 24},
                          {"anchor", "n"},
                          {"relwidth", 0.94},
                          {"relheight", 0.95}});
    };
    // The idle box stays centred while it fits; taller than the page (the figures two by two
    // on a small screen) it starts at the page's top rather than losing its clock above it.
    for (ui::Widget* w : {box->parent(), box})
        w->bind(
            "<Configure>",
            [mode, box](const ui::Event&) {
                // The page's size moves the centre, and the box's own size changes as its contents
                // do, so both are watched. In the results layout the relative sizes follow the
                // page unaided, and placing the idle box here would undo that layout.
                if (*mode == "idle") place_idle_box(box);
                return ui::Flow::Go;
            },
            true);
    qs->on_empty = show_idle;
    qs->on_typing = show_res;
    qs->focus = [big] {
        big->focus();
        big->select_all();
    };
    // The mark sits on the page area, where blank_focus() looks for it, and is overwritten on each
    // build.
    ctx_.content_parent()->attrs()["_blank_qs"] = big->path();
    // Called directly to give the page its first layout; until now the box has not been placed at
    // all.
    show_idle();
    big->after(BLANK_FOCUS_MS, [big] { big->focus(); });
}

}  // namespace varokan::app
