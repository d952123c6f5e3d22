// The question-to-report window "🤖 AI hesabat": a question typed in everyday Azerbaijani,
// answered on this computer from the shop's own database with a title, a narrative, a
// status line, a chart and a table; example and recent-question chips; the day's summary a
// moment after opening; the answer saved as a workbook; a smart order sent to the supplier
// through a WhatsApp chat link.
//
// The engine is the store's `ai_local`. On this computer it runs on the window thread,
// within the time of a few table reads. On a LAN client it is a call to the server: it runs
// on a worker while the window stays live in its busy state, and a time limit ends the wait
// (the worker's late answer is dropped).
//
// At most one window exists; opening again brings it forward. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// How the window has its questions answered: `run` gives the engine's answer (it may
// throw); with `worker` it runs on a thread of its own and the answer counts as failed after
// `limit_ms`.
struct AiAsking {
    std::function<Record(const std::string& q, const Record& ctx)> run;
    bool worker = false;
    int limit_ms = 60000;
};
// The asking of the store of `ctx`: on a worker with a minute's limit on a LAN client.
AiAsking store_asking(AppContext& ctx);

// The window's state record: busy, the table and answer on screen, the last question and the
// follow-up context.
struct ReportWindowState {
    bool busy = false;
    Record res = nullptr;  // {cols, rows} of the answer on screen
    Record ans = nullptr;  // the engine's whole answer
    std::string q;
    Record ctx = nullptr;
};

class AiReportWindow : public std::enable_shared_from_this<AiReportWindow>,
                       public OpenNow<AiReportWindow> {
  public:
    // Opens the window, or brings the open one forward. A failure while opening is logged
    // and shown in an error box; it goes no further.
    static void _ai_report_window(AppContext& ctx);
    static void _ai_report_window(AppContext& ctx, AiAsking asking);

    // The window's operations, for its buttons, keys, chips and timers (and their tests).
    void ask();
    void show(const Record& ans, const Record& res);
    void first_insights();
    void set_busy(bool on, const std::string& text = "");
    void fail(const std::string& msg);
    void close();

    ReportWindowState state;
    int w = 0;
    ui::Toplevel* win = nullptr;
    ui::Entry* qe = nullptr;
    ui::Button* ask_btn = nullptr;
    ui::Label* title_lbl = nullptr;
    ui::Label* say_lbl = nullptr;
    ui::Label* status = nullptr;
    ui::Widget* canvas = nullptr;
    ui::Frame* table_box = nullptr;
    ui::Frame* bot = nullptr;
    ui::Button* xl_btn = nullptr;
    ui::Button* wa_btn = nullptr;
    std::vector<ui::Button*> chip_buttons;

  private:
    AiReportWindow(AppContext& ctx, AiAsking asking) : ctx_(ctx), asking_(std::move(asking)) {}
    void build();
    void build_top(ui::Widget* top);
    void build_chips(ui::Widget* chips);
    void build_body(ui::Widget* body);
    void build_bottom();
    void bring_forward();
    // Runs the engine for `q` with `ctx` and hands the outcome to `done` (on the window thread):
    // the answer, or {"err": message} when the call failed.
    void run(const std::string& q, const Record& ctx, std::function<void(const Record&)> done);
    void answered(const Record& r);
    void not_understood(const Record& r);
    void remember(const std::string& q);

    AppContext& ctx_;
    AiAsking asking_;
    HeldWindow held_;
};

// The answer's workbook saved where the user chooses, then opened (Excel button).
void _ai_export(AppContext& ctx, const ReportWindowState& state, ui::Widget* parent);
// The smart order onto the clipboard and into a WhatsApp chat link (order button).
void _ai_send_order(AppContext& ctx, const ReportWindowState& state);

}  // namespace varokan::app
