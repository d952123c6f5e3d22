// The fiscal panel's window: its header, status line, document list and button bar, the
// refill from the journal, and what closing it sets going.
#include "app/screens/fiscal/fiscal_panel.h"

#include <algorithm>
#include <exception>

#include "app/dialogs/dialog_kit.h"
#include "app/fixed_tables/tables.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/fiscal/fiscal_panel_texts.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "store/editions.h"
#include "ui/scrollable_frame.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// Shows the fiscal journal in a window of its own and keeps that view in step with it.
// open_fiscal_panel() checks the edition, gets the host and the manager and makes the panel, whose
// constructor builds head, list and bar and then calls fill(). The buttons start the panel's
// actions, which report through the status line and call fill() again to redraw from the journal.
// The host is shared, because the work left after closing needs it when the panel no longer
// exists.
const char* const PANEL_TITLE = "Vergi kassası";

// The same padding on the left and on the right: pad_x(8) gives the pair 8, 8.
Record pad_x(int x) { return Record::array({x, x}); }

}  // namespace

// The order of the body matters: fill() writes to the status label, the list and the delete-all
// button, and panel_width() measures the bar's buttons, so all of them must be made first.
FiscalPanel::FiscalPanel(ui::Widget* owner, AppContext& ctx, std::shared_ptr<FiscalPanelHost> host,
                         std::shared_ptr<fiscal::FiscalManager> fm)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}),
      ctx_(ctx),
      host_(std::move(host)),
      fm_(std::move(fm)),
      self_(std::make_shared<FiscalPanel*>(this)) {
    title(PANEL_TITLE);
    transient(*owner->window());
    Look& look = ctx_.look();
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    build_head(card);
    lst = card->make<ui::ScrollableFrame>(
        Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"height", 300}});
    lst->pack(Record{{"fill", "both"},
                     {"expand", true},
                     {"padx", 20},
                     {"pady", Record::array({4, 8})}});
    build_bar(card);
    fill();
    DialogKit::_center_dialog(this, panel_width(), HEIGHT);
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // The window's close box takes the same path as Escape and the close button, so the badge and
    // keyboard work is scheduled in each case.
    protocol_close([this] { close(); });
}

// Clears the shared slot, not just this panel's handle to it. Completions of running jobs hold
// copies of the handle and find null there; resetting self_ alone would leave them the address of
// a destroyed panel.
FiscalPanel::~FiscalPanel() { *self_ = nullptr; }

void FiscalPanel::build_head(ui::Widget* card) {
    Look& look = ctx_.look();
    title_label = card->make<ui::Label>(Record{{"text", "🗎  Vergi kassası"},
                                               {"font", font_spec(20, true)},
                                               {"text_color", look._text()}});
    title_label->pack(
        Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({16, 0})}});
    // The settings are read once, for this line only; it is not refreshed while the panel
    // is open.
    connection = card->make<ui::Label>(Record{{"text", register_line(fm_->cfg())},
                                              {"font", font_spec(12)},
                                              {"text_color", look._muted()}});
    connection->pack(Record{{"anchor", "w"}, {"padx", 20}});
    // Starts empty and is written by show(). At the least width, 720 less card margins of 2 * 14
    // and label margins of 2 * 20 leaves 652, so text wrapped at 640 fits.
    status = card->make<ui::Label>(Record{{"text", ""},
                                          {"font", font_spec(13, true)},
                                          {"wraplength", 640},
                                          {"justify", "left"}});
    status->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 4})}});
}

void FiscalPanel::build_bar(ui::Widget* card) {
    Look& look = ctx_.look();
    bar = card->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 16})}});
    // look_of is taken by value, so adding the common text, height and corner radius leaves the
    // caller's record unchanged for the next button.
    auto button = [&](const std::string& text, Record look_of, ui::Callback fn) {
        look_of["text"] = text;
        look_of["height"] = 38;
        look_of["corner_radius"] = 10;
        return bar->make<ui::Button>(look_of, std::move(fn));
    };
    send_all_btn = button("↻  Göndərilməyənləri göndər",
                          Record{{"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { send_all(); });
    send_all_btn->pack(Record{{"side", "left"}});
    // Made here but not packed: fill() shows or hides it according to whether the journal has
    // unsent receipts.
    del_all = button("🗑  Hamısını sil",
                     Record{{"fg_color", look._bg()},
                            {"hover_color", look._tint(COLOR_RED, 0.25)},
                            {"text_color", COLOR_RED}},
                     [this] { delete_all(); });
    const Record plain{{"fg_color", look._bg()}, {"hover_color", look._border()}};
    Record open_look = plain;
    open_look["text_color"] = look._text();
    open_btn = button("▶  Növbəni aç", open_look, [this] { shift(true); });
    open_btn->pack(Record{{"side", "left"}, {"padx", pad_x(8)}});
    Record z_look = plain;
    z_look["text_color"] = COLOR_RED;
    // Goes through close_z(), which asks first, whereas the button for opening a shift acts at
    // once.
    z_btn = button("■  Z-hesabat", z_look, [this] { close_z(); });
    z_btn->pack(Record{{"side", "left"}});
    Record close_look = open_look;
    close_look["width"] = 90;
    close_btn = button("Bağla", close_look, [this] { close(); });
    close_btn->pack(Record{{"side", "right"}});
}

int FiscalPanel::panel_width() {
    // The bar's buttons side by side with the delete-all button among them, their spacing,
    // and the margins of the bar and of the card.
    double buttons = 0;
    // Dividing by the scaling turns a measured width into the units of WIDTH: 300 at a scaling of
    // 1.5 counts as 200. The delete-all button counts even while hidden, since a later fill() may
    // show it without resizing the window.
    for (ui::Button* b : {send_all_btn, del_all, open_btn, z_btn, close_btn})
        buttons += b->req_width() / scaling();
    // The additions come to 24 + 40 + 28 + 8 = 100. Buttons of 600 together need 700, so WIDTH,
    // 720, applies; buttons of 650 widen the panel to 750.
    const int need = static_cast<int>(buttons) + 3 * 8 + 2 * 20 + 2 * 14 + 8;
    return std::max(WIDTH, need);
}

void FiscalPanel::fill() {
    if (!exists()) return;
    // A row holds plain pointers into its frame, so the frames are destroyed first and the rows
    // dropped straight after, before anything can use them.
    for (Row& row : rows) row.frame->destroy();
    rows.clear();
    if (empty_note) empty_note->destroy();
    empty_note = nullptr;

    const Records pend = fm_->journal().pending();
    if (!pend.empty())
        show("⚠ Göndərilməmiş çek: " + std::to_string(pend.size()), COLOR_RED);
    else
        show("✓ Bütün çeklər göndərilib", COLOR_EMERALD);

    // The unsent records first, oldest first; then the accepted ones among the newest.
    Records shown = pend;
    // The newest records can include unsent ones, which pending() has already supplied; taking
    // only "ok" avoids listing them twice. If 3 of the 25 newest are not "ok", at most 22 accepted
    // rows follow the unsent ones.
    for (const Record& rec : fm_->journal().recent(RECENT))
        if (member(rec, "status") == "ok") shown.push_back(rec);
    if (shown.empty()) {
        empty_note = lst->make<ui::Label>(
            Record{{"text", "Hələ sənəd yoxdur"}, {"text_color", ctx_.look()._muted()}});
        empty_note->pack(Record{{"pady", 20}});
    }
    for (const Record& rec : shown) add_row(rec);

    if (!pend.empty())
        del_all->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    else
        del_all->pack_forget();
    // Part of each fill, so the badge follows the journal whenever the panel is redrawn.
    host_->_fiscal_badge_refresh();
}

// The button callbacks copy the record, because the one passed in belongs to a list local to
// fill() and is gone by the time of a click. Any status other than "ok" gives a red heading and
// the two buttons.
void FiscalPanel::add_row(const Record& rec) {
    Look& look = ctx_.look();
    const bool ok = member(rec, "status") == "ok";
    Row row;
    row.rec = rec;
    row.frame = lst->make<ui::Frame>(TRANSPARENT);
    row.frame->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 2}});
    row.head = row.frame->make<ui::Label>(Record{{"text", row_head(rec)},
                                                 {"font", font_spec(12, true)},
                                                 {"anchor", "w"},
                                                 {"text_color", ok ? look._text() : COLOR_RED}});
    row.head->pack(Record{{"fill", "x"}});
    if (!ok) {
        row.drop = row.frame->make<ui::Button>(
            Record{{"text", "🗑"},
                   {"width", 34},
                   {"height", 28},
                   {"corner_radius", 8},
                   {"font", font_spec(13)},
                   {"fg_color", look._card()},
                   {"hover_color", look._tint(COLOR_RED, 0.25)},
                   {"text_color", COLOR_RED}},
            [this, rec] { delete_unsent(Records{rec}); });
        row.drop->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}});
        row.send = row.frame->make<ui::Button>(Record{{"text", "↻ Göndər"},
                                                      {"width", 86},
                                                      {"height", 28},
                                                      {"corner_radius", 8},
                                                      {"font", font_spec(12, true)},
                                                      {"fg_color", COLOR_EMERALD},
                                                      {"hover_color", COLOR_EMERALD_HOVER}},
                                               [this, rec] { send_one(rec); });
        row.send->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    }
    // Packed last, so it gets the space the buttons leave; on unsent rows it wraps at 520 instead
    // of 600 for the same reason.
    row.detail = row.frame->make<ui::Label>(Record{{"text", row_detail(rec)},
                                                   {"font", font_spec(11)},
                                                   {"text_color", look._muted()},
                                                   {"anchor", "w"},
                                                   {"justify", "left"},
                                                   {"wraplength", ok ? 600 : 520}});
    row.detail->pack(Record{{"fill", "x"}});
    rows.push_back(row);
}

void FiscalPanel::busy(const std::string& text) { show(text, ctx_.look()._muted()); }

// There is a single status line and the last text written stays. fill() writes its own summary
// here, so a message about an action's result has to be shown after fill(), not before.
void FiscalPanel::show(const std::string& text, const std::string& color) {
    status->configure(Record{{"text", text}, {"text_color", color}});
}

void FiscalPanel::close() {
    // The window's timer, not the panel's: it runs after the panel has gone.
    std::shared_ptr<FiscalPanelHost> host = host_;
    // The callback owns a reference to the host and does not touch the panel, which is destroyed
    // right below. Scheduling comes first, so no member is needed after destroy().
    host->schedule("_fiscal_panel_closed", CLOSED_MS, [host] {
        host->_fiscal_badge_refresh();
        host->_refocus_pos();
    });
    destroy();
}

// An empty mode is treated as "market" when the edition is checked. Null is returned for an
// edition outside FISCAL_MODES, for a context without a host and for a manager that throws; only
// the last shows a message.
FiscalPanel* open_fiscal_panel(AppContext& ctx) {
    // The restaurant edition never sends to a register.
    if (!contains(FISCAL_MODES, ctx.mode().empty() ? std::string("market") : ctx.mode()))
        return nullptr;
    std::shared_ptr<FiscalPanelHost> host = fiscal_panel_host_of(ctx);
    if (!host) return nullptr;
    std::shared_ptr<fiscal::FiscalManager> fm;
    try {
        fm = host->_fiscal();
    } catch (const std::exception& e) {
        ctx.dialogs().error(PANEL_TITLE, std::string("Xəta: ") + e.what());
        return nullptr;
    }
    // Taken before the next statement, which moves host into the panel and leaves this local
    // pointer empty.
    ui::Window& owner = host->owner();
    return owner.make<FiscalPanel>(ctx, std::move(host), std::move(fm));
}

}  // namespace varokan::app
