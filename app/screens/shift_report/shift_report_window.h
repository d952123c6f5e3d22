// The X/Z report window of one shift: its figures as cards on a scrolling page, printed or
// saved as the 40-column report text.
//
// The window is a snapshot: the report text, the report parts, the report name (with the
// minute the window opened) and the colours are taken once, before any widget is made,
// and every print and save hands on that same text and name. It changes no stored data.
// It is a child window of the main window, takes the input grab 100 ms after it opens and
// the keyboard 200 ms after; Enter prints, Escape closes. It ends with its window.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/screens/shift_report/shift_report_figures.h"
#include "store/record.h"
#include "store/z_report_parts.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
class ProgressBar;
class ScrollableFrame;
}  // namespace varokan::ui

namespace varokan::app {

class ShiftReportWindow : public ui::Toplevel {
  public:
    // What the window takes when it opens, in this order: the report text first (its
    // failure leaves the window unbuilt), then the parts, the name and the colours.
    struct Snapshot {
        Record shift;
        Record summ;
        bool final = false;
        std::string business_name;  // as the shop settings hold it ("" shows "Varokan")
        std::string text;           // the printable report
        ZReportParts parts;
        std::string name;  // X_hesabat_YYYYmmdd_HHMM or Z_...
        ReportColors colors;
    };
    // Throws ValidationError when the shift or the summary lacks what the report needs.
    static Snapshot take(AppContext& ctx, const Record& shift, const Record& summ, bool final);

    static constexpr int WIDTH = 560;
    static constexpr int MIN_HEIGHT = 560;
    static constexpr int MAX_HEIGHT = 860;
    static constexpr int SCREEN_ROOM = 120;  // what the height leaves of the screen's
    static constexpr int GRAB_MS = 100;
    static constexpr int FOCUS_MS = 200;

    // Made by `open_shift_report`; `owner` is the main window.
    ShiftReportWindow(ui::Widget* owner, AppContext& ctx, Snapshot snap);

    // The window's height for a screen `screen_h` pixels high.
    static int height_for(int screen_h);

    // A card of the scrolling body (corner 16, border 1, 10 below), packed below the ones
    // before it.
    ui::Frame* report_card();
    // Such a card with a title, for the caller to fill.
    ui::Frame* section(const std::string& title);
    // One line of a card: the sign (muted, 16 wide), the caption and, at the right, the
    // value in bold; a bold row shows the caption bold and the value 2 sizes larger; the
    // value takes `color` when one is given, else the text colour.
    void row(ui::Widget* parent, const std::string& left, const std::string& val,
             const std::string& sign = "", bool bold = false, const std::string& color = "",
             int size = 14);

    // The actions: print the report text as the report name (the window stays open),
    // save it as the report name + ".txt" where the user chooses, and close.
    void print_report();
    void save_report();
    void close();

    const Snapshot& snapshot() const { return snap_; }

    // The window's parts (tests read and drive them).
    ui::ScrollableFrame* body = nullptr;
    ui::Label* head_title = nullptr;
    ui::Label* chip = nullptr;
    ui::Label* shop_line = nullptr;
    ui::Label* period = nullptr;
    ui::Label* offline_note = nullptr;  // null unless the summary is an offline one
    ui::Label* turnover = nullptr;
    ui::Label* counts = nullptr;
    std::vector<ui::ProgressBar*> bars;  // one per payment tile, in order
    ui::Frame* cash_card = nullptr;
    std::vector<ui::Label*> count_values;  // the counted-cash tiles' values; empty for none
    ui::Frame* extras_card = nullptr;
    ui::Button* print_btn = nullptr;
    ui::Button* save_btn = nullptr;
    ui::Button* close_btn = nullptr;

  private:
    void build_head();
    void build_pay_tiles(ui::Widget* head);
    void build_cash();
    void build_counted(ui::Widget* card);
    void build_extras();
    void build_buttons();
    void bind_keys();

    AppContext& ctx_;
    Snapshot snap_;
};

// Opens the X (`final` false) or Z report window of `shift` with its summary `summ` as
// handed over, over the main window, and returns at once with the window. When the
// report cannot be made (a required figure or time missing) no window is built: the
// reason is shown in an error box and null comes back.
ShiftReportWindow* open_shift_report(AppContext& ctx, const Record& shift, const Record& summ,
                                     bool final);

}  // namespace varokan::app
