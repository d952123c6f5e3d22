// The report window's life: what it takes when it opens, its size, keys and actions.
// The cards it shows are built in shift_report_cards.cpp.
#include "app/screens/shift_report/shift_report_window.h"

#include <algorithm>
#include <exception>

#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/errors.h"
#include "store/shift_report_text.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"

namespace varokan::app {

ShiftReportWindow::Snapshot ShiftReportWindow::take(AppContext& ctx, const Record& shift,
                                                    const Record& summ, bool final) {
    // The records are copied, so the window does not depend on the caller's shift and summary
    // staying alive or unchanged.
    Snapshot snap;
    snap.shift = shift;
    snap.summ = summ;
    snap.final = final;
    snap.business_name = text_of(ctx._get_meta("business_name", ""));
    snap.text = shift_report_text(shift, summ, final, snap.business_name);
    snap.parts = z_parts(summ);
    snap.name = report_name(final, now());
    // The colours are copied as values here; a later change of look does not reach this snapshot.
    Look& look = ctx.look();
    snap.colors = ReportColors{COLOR_EMERALD, look._text(), look._muted()};
    return snap;
}

// The room is taken off first, then the result is held between the two limits: a screen of 768
// gives 648, one of 600 gives 480 and is raised to 560, one of 1080 gives 960 and is cut to 860.
int ShiftReportWindow::height_for(int screen_h) {
    return std::min(MAX_HEIGHT, std::max(MIN_HEIGHT, screen_h - SCREEN_ROOM));
}

ShiftReportWindow::ShiftReportWindow(ui::Widget* owner, AppContext& ctx, Snapshot snap)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}),
      ctx_(ctx),
      snap_(std::move(snap)) {
    // Read from snap_, because the parameter snap has already been moved from by the initialiser
    // list.
    title(report_title(snap_.final));
    transient(*owner->window());
    // The bar goes in first, from the bottom, so that the scrolling body gives up its
    // height to it and the buttons stay in view on a short screen.
    build_buttons();
    body = make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->pack(Record{{"fill", "both"},
                      {"expand", true},
                      {"padx", 12},
                      {"pady", Record::array({12, 0})}});
    // The cards are packed one below another, so the order of these three calls is their order on
    // the page.
    build_head();
    build_cash();
    build_extras();
    bind_keys();
    protocol_close([this] { close(); });
    // Tk answers in text, hence the conversion to a number before the height is worked out.
    const int screen_h = std::stoi(ui::Tk::get().call({"winfo", "screenheight", owner->path()}));
    DialogKit::_center_dialog(this, WIDTH, height_for(screen_h));
    // A grab on a window that is not yet viewable fails in Tk, so it is tried after a delay, and a
    // failure is swallowed here instead of leaving the timer callback.
    after(GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the window works without the grab.
        }
    });
    after(FOCUS_MS, [this] { focus_force(); });
}

// Break ends Tk's handling of the key after the action, so bindings that come later in the
// widget's tag order do not act on the same press.
void ShiftReportWindow::bind_keys() {
    bind("<Return>", [this](const ui::Event&) {
        print_report();
        return ui::Flow::Break;
    });
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void ShiftReportWindow::print_report() { ctx_.desk()._print_text(snap_.text, snap_.name, this); }

void ShiftReportWindow::save_report() {
    ctx_.tables()._save_text_file(snap_.text, snap_.name + ".txt", this);
}

void ShiftReportWindow::close() { destroy(); }

ShiftReportWindow* open_shift_report(AppContext& ctx, const Record& shift, const Record& summ,
                                     bool final) {
    ui::Widget* content = ctx.content_parent();
    // With no page area there is nothing to open over: null comes back without a message, unlike
    // the failure below, which is shown first.
    if (!content) return nullptr;
    ShiftReportWindow::Snapshot snap;
    // The snapshot is taken outside the constructor so that a report that cannot be made fails
    // while no widget exists. Only ValidationError is turned into a dialog; other exceptions pass
    // to the caller.
    try {
        snap = ShiftReportWindow::take(ctx, shift, summ, final);
    } catch (const ValidationError& e) {
        ctx.dialogs().error(report_title(final), e.what());
        return nullptr;
    }
    return content->window()->make<ShiftReportWindow>(ctx, std::move(snap));
}

}  // namespace varokan::app
