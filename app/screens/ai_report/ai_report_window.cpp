/*
 * Builds the question window and carries each question from the entry to the engine and its answer
 * back into the widgets. `ask` marks the window busy and hands the question to `run`, which calls
 * the engine directly or through a background job polled by a timer; either way the callback runs
 * on the window thread. A good answer goes through `answered` into `state` and then to `show`,
 * while the others end in `fail` or `not_understood`. The Excel and order buttons work from that
 * same `state`, so it must be filled before they are offered. Timers started while building raise
 * the window, focus the entry and ask for a first summary.
 */
#include "app/screens/ai_report/ai_report_window.h"

#include <cxxabi.h>

#include <chrono>
#include <exception>
#include <typeinfo>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/held_window.h"
#include "app/lifecycle/error_log.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/ai_report/ai_chart.h"
#include "app/screens/ai_report/ai_report_texts.h"
#include "app/screens/pos/font_spec.h"
#include "net/remote_store.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* PURPLE = "#7c3aed";
constexpr const char* PURPLE_HOVER = "#6d28d9";
constexpr const char* ASK_TEXT = "Soruş  ➜";
constexpr const char* WAIT_TEXT = "Gözləyin…";
constexpr const char* BUSY_TEXT = "🤖 Hesablanır…";
constexpr const char* PROMPT = "Yuxarıdan sual yazın və ya nümunələrdən birini seçin.";
constexpr const char* INTRO =
    "Sualınızı adi dildə yazın — firma, alıcı və ya malın adını da yaza bilərsiniz (məs. «Firma X "
    "bizə nə qədər mal verib, nə qədər satılıb, nə qədər qalıb»). Hesabatı proqram kompüterdə özü "
    "hazırlayır, məlumat heç yerə getmir.";
constexpr const char* HINT =
    "Sual başa düşülməsə, nümunələrdəki kimi sadə yazın: dövr (bu ay, keçən ay, son 30 gün) + nə "
    "lazımdır.";
// `SUMMARY_Q` is what the engine is asked; `SUMMARY_TITLE` takes the place of the question in
// `state.q` when that summary is shown.
constexpr const char* SUMMARY_Q = "bu gün üçün xülasə";
constexpr const char* SUMMARY_TITLE = "Ağıllı xülasə";
// The order of the first three matters: raising the window gives the focus to the window itself,
// so the entry must take it afterwards, and the summary comes last because a direct engine call
// holds up the window thread.
constexpr int RAISE_MS = 200, FOCUS_MS = 250, INSIGHTS_MS = 350, POLL_MS = 50;
// The ten chips that `ai_chips` gives at most therefore fill two rows.
constexpr size_t CHIPS_PER_ROW = 5;

Record transparent() { return Record{{"fg_color", "transparent"}}; }
Record pad2(int a, int b) { return Record::array({a, b}); }

Record list_or_empty(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_array() ? v : Record::array();
}

Texts texts_of(const Record& list) {
    Texts out;
    for (const Record& v : list) out.push_back(text_of(v));
    return out;
}

// The readable type name of an exception for the error message. The demangler allocates its buffer
// with malloc, so it is copied and then freed; if demangling fails, the raw name is used and
// freeing the null pointer does nothing.
std::string kind_of(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return kind;
}

// Waits on the window thread, without blocking it, for a worker's answer or its limit.
void poll_answer(ui::Widget* win, std::shared_ptr<BackgroundJob> job,
                 std::chrono::steady_clock::time_point deadline, std::function<void(const Record&)> done) {
    const bool late = std::chrono::steady_clock::now() >= deadline;
    if (job->running() && !late) {
        // Each round books the next one and returns, so the window keeps handling events between
        // polls. The job is captured by shared pointer and so lives on from round to round.
        win->after(POLL_MS, [win, job, deadline, done] { poll_answer(win, job, deadline, done); });
        return;
    }
    // The job is asked again whether it runs, so an answer that arrives right at the limit is
    // still used. A timeout has the same {"err": message} form as a failed call, and the callback
    // needs no case of its own for it.
    done(job->running() ? Record{{"err", "Server vaxtında cavab vermədi — yenidən cəhd edin."}} : job->result());
}

}  // namespace

AiAsking store_asking(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    AiAsking a;
    // Only a remote store is asked on a worker, as its answer has to cross the network; any other
    // store is called directly. The cast of a null store gives null, so that case also takes the
    // direct path.
    a.worker = dynamic_cast<net::RemoteStore*>(store) != nullptr;
    a.run = [store](const std::string& q, const Record& c) {
        // A closed store is reported when a question is asked and not here, so the window can
        // still open and show the message in its status line.
        if (!store) throw std::runtime_error("Mağaza açıq deyil");
        return store->ai_local(q, c);
    };
    return a;
}

void AiReportWindow::_ai_report_window(AppContext& ctx) { _ai_report_window(ctx, store_asking(ctx)); }

// At most one window is wanted: when `open_now` finds one, it is brought forward and the `asking`
// given here is dropped.
void AiReportWindow::_ai_report_window(AppContext& ctx, AiAsking asking) {
    std::shared_ptr<AiReportWindow> w;
    try {
        if (std::shared_ptr<AiReportWindow> open = open_now()) {
            open->bring_forward();
            return;
        }
        // The object must belong to a shared pointer before `build` runs, because `build` calls
        // `shared_from_this`.
        w.reset(new AiReportWindow(ctx, std::move(asking)));
        last_ = w;
        w->build();
    } catch (const std::exception& e) {
        // A window half built is no window: it goes before the message.
        if (w && w->win) w->close();
        // The failed window is already closed at this point, so the message does not appear on top
        // of a half-built one.
        log_note(ctx.mode(), std::string("AI hesabat açılmadı: ") + e.what());
        ctx.dialogs().error("🤖 AI hesabat", "Pəncərə açılmadı:\n" + kind_of(e) + ": " + e.what());
    }
}

void AiReportWindow::bring_forward() {
    // Lifting alone does not bring back a minimised window, so it is restored first.
    ui::Tk::get().call({"wm", "deiconify", win->path()});
    win->lift();
    win->focus_force();
}

void AiReportWindow::build() {
    Look& look = ctx_.look();
    // The callback clears `win` when the window goes; the timers below and the answers of a worker
    // test `win` before they touch a widget.
    win = held_.open(ctx_, "🤖 AI hesabat — Varokan", shared_from_this(), [this] { win = nullptr; });
    ui::Tk& tk = ui::Tk::get();
    const int sw = std::stoi(tk.call({"winfo", "screenwidth", win->path()}));
    const int sh = std::stoi(tk.call({"winfo", "screenheight", win->path()}));
    // Leaves a margin on small screens: at 1366 x 768 the window is 1180 x 668. `w` is kept as a
    // member because the wrap lengths and the table columns are worked out from it later, so it
    // must be set before the build calls below.
    w = std::min(1180, sw - 80);
    const int h = std::min(800, sh - 100);
    // Centred across the screen, but with only a third of the free height above it: at 1366 x 768
    // it stands at 93, 33.
    tk.call({"wm", "geometry", win->path(),
             std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string((sw - w) / 2) + "+" +
                 std::to_string((sh - h) / 3)});
    win->after(RAISE_MS, [this] { if (win) bring_forward(); });

    auto* top = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    top->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad2(14, 8)}});
    build_top(top);
    // The bottom bar goes in before the answer card, so that a low screen squeezes the table
    // and never the Excel and order buttons.
    build_bottom();
    auto* body = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", pad2(0, 8)}});
    build_body(body);

    // Bound only now, when every label and button that `ask` writes to exists.
    ask_btn->set_command([this] { ask(); });
    qe->bind("<Return>", [this](const ui::Event&) {
        ask();
        // Break ends the handling of the key here, so no later binding acts on the same press.
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // The delay lets the window appear first; with a direct engine the summary is worked out on
    // this thread and would hold up the drawing.
    win->after(INSIGHTS_MS, [this] { if (win) first_insights(); });
    win->after(FOCUS_MS, [this] { if (win) qe->focus_force(); });
}

void AiReportWindow::build_top(ui::Widget* top) {
    Look& look = ctx_.look();
    auto* hd = top->make<ui::Frame>(transparent());
    hd->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad2(12, 4)}});
    hd->make<ui::Label>(Record{{"text", "🤖  AI hesabat"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    hd->make<ui::Label>(Record{{"text", "limitsiz · internetsiz"}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}});
    top->make<ui::Label>(Record{{"text", INTRO},
                                {"font", font_spec(12)},
                                {"text_color", look._muted()},
                                {"anchor", "w"},
                                {"justify", "left"},
                                {"wraplength", w - 80}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}});
    auto* row = top->make<ui::Frame>(transparent());
    row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad2(8, 6)}});
    qe = row->make<ui::Entry>(Record{{"height", 44},
                                     {"corner_radius", 12},
                                     {"font", font_spec(15)},
                                     {"placeholder_text", "məs.: keçən ay ən çox qazandıran 10 mal"}});
    qe->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    ask_btn = row->make<ui::Button>(Record{{"text", ASK_TEXT},
                                           {"width", 130},
                                           {"height", 44},
                                           {"corner_radius", 12},
                                           {"fg_color", PURPLE},
                                           {"hover_color", PURPLE_HOVER},
                                           {"font", font_spec(14, true)}});
    ask_btn->pack(Record{{"side", "left"}, {"padx", pad2(8, 0)}});
    auto* chips = top->make<ui::Frame>(transparent());
    chips->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", pad2(0, 12)}});
    // The chips are built after the entry, which their commands fill before asking.
    build_chips(chips);
}

void AiReportWindow::build_chips(ui::Widget* chips) {
    Look& look = ctx_.look();
    Record stored = "";
    try {
        // A recent list that cannot be read counts as empty, so the window opens with the examples
        // alone.
        stored = ctx_._get_meta("ai_recent", "");
    } catch (const std::exception&) {
        stored = "";
    }
    const std::vector<AiChip> list = ai_chips(stored, ai_examples_for(ctx_.mode()));
    ui::Frame* line = nullptr;
    for (size_t i = 0; i < list.size(); ++i) {
        // Starts a new row at chips 0, 5 and so on; `line` is therefore set before the first chip
        // is made.
        if (i % CHIPS_PER_ROW == 0) {
            line = chips->make<ui::Frame>(transparent());
            line->pack(Record{{"fill", "x"}});
        }
        // The question is copied without the clock mark, so the mark is seen on the chip but does
        // not get into the entry or the engine.
        const std::string q = list[i].question;
        auto* chip = line->make<ui::Button>(Record{{"text", (list[i].recent ? "🕘 " : "") + q},
                                                   {"height", 28},
                                                   {"corner_radius", 14},
                                                   {"fg_color", look._bg()},
                                                   {"hover_color", look._border()},
                                                   {"text_color", look._text()},
                                                   {"font", font_spec(12)}},
                                            [this, q] {
                                                qe->erase("0");
                                                qe->remove_placeholder();
                                                qe->insert("0", q);
                                                // `ask` reads the question from the entry, so the
                                                // text has to be in place before this call.
                                                ask();
                                            });
        chip->pack(Record{{"side", "left"}, {"padx", 4}, {"pady", 3}});
        chip_buttons.push_back(chip);
    }
}

void AiReportWindow::build_body(ui::Widget* body) {
    Look& look = ctx_.look();
    title_lbl = body->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(17, true)}, {"text_color", look._text()}, {"anchor", "w"}});
    title_lbl->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad2(12, 0)}});
    // Not packed here: `show` places it under the title only when the answer has something to say,
    // so an empty label takes no room.
    say_lbl = body->make<ui::Label>(Record{{"text", ""},
                                           {"font", font_spec(14)},
                                           {"text_color", PURPLE},
                                           {"anchor", "w"},
                                           {"justify", "left"},
                                           {"wraplength", w - 90}});
    status = body->make<ui::Label>(Record{{"text", PROMPT},
                                          {"font", font_spec(13)},
                                          {"text_color", look._muted()},
                                          {"anchor", "w"},
                                          {"justify", "left"},
                                          {"wraplength", w - 90}});
    status->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad2(2, 6)}});
    // Made without being packed; `draw_ai_chart` puts it before `table_box` when an answer has a
    // chart. The height goes through `px`, as a plain Tk widget is given its size in real pixels.
    canvas = body->make<ui::TkWidget>("canvas", ui::Words{"-height", body->px(230), "-highlightthickness", 0,
                                                          "-background", look._card()});
    table_box = body->make<ui::Frame>(transparent());
    table_box->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", pad2(0, 8)}});
}

void AiReportWindow::build_bottom() {
    Look& look = ctx_.look();
    bot = win->make<ui::Frame>(transparent());
    bot->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", pad2(0, 12)}});
    // Starts disabled because `state` holds no answer yet; `show` enables it once there are rows.
    xl_btn = bot->make<ui::Button>(Record{{"text", "📥  Excel"},
                                          {"width", 120},
                                          {"height", 36},
                                          {"corner_radius", 10},
                                          {"state", "disabled"},
                                          {"fg_color", COLOR_EMERALD},
                                          {"hover_color", COLOR_EMERALD_HOVER}},
                                   [this] { _ai_export(ctx_, state, win); });
    xl_btn->pack(Record{{"side", "right"}});
    // Left unpacked until `show` meets an order answer with rows.
    wa_btn = bot->make<ui::Button>(Record{{"text", "📲  Sifarişi firmaya WhatsApp-la göndər"},
                                          {"height", 36},
                                          {"corner_radius", 10},
                                          {"fg_color", "#16a34a"},
                                          {"hover_color", "#15803d"},
                                          {"font", font_spec(13, true)}},
                                   [this] { _ai_send_order(ctx_, state); });
    bot->make<ui::Label>(Record{{"text", HINT}, {"font", font_spec(11)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
}

void AiReportWindow::close() { held_.close(); }

void AiReportWindow::set_busy(bool on, const std::string& text) {
    // The flag is what `ask` and `first_insights` test. Disabling the button alone would not be
    // enough, since Enter and the chips call `ask` too.
    state.busy = on;
    if (ask_btn) ask_btn->configure(Record{{"state", on ? "disabled" : "normal"}, {"text", on ? WAIT_TEXT : ASK_TEXT}});
    // An empty `text` leaves the status line alone, so the caller can write its own result there.
    if (!text.empty() && status) status->configure(Record{{"text", text}, {"text_color", ctx_.look()._muted()}});
}

void AiReportWindow::fail(const std::string& msg) {
    // Busy ends first, so the user can ask again right after a failure.
    set_busy(false);
    status->configure(Record{{"text", "✗ " + msg}, {"text_color", COLOR_RED}});
}

// Hands the answer, or the failure as a record, to `done`. Without a worker `done` has already run
// when this returns; with one it runs later from a timer. Callers must therefore do their
// preparation before the call and put what depends on the answer inside `done`.
void AiReportWindow::run(const std::string& q, const Record& c, std::function<void(const Record&)> done) {
    if (!asking_.worker) {
        done(BackgroundJob::outcome([&] { return asking_.run(q, c); }));
        return;
    }
    // The job gets its own copies of the function, the question and the context, because the
    // references passed in may be gone before the worker has finished.
    auto job = std::make_shared<BackgroundJob>([run = asking_.run, q, c] { return run(q, c); });
    // The steady clock is not moved by changes to the computer's time, so the limit stays a true
    // span.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(asking_.limit_ms);
    // A weak pointer lets the window's object go while a question is out. The lock below then
    // keeps it alive for the length of `done`, and an answer for a closed window is dropped.
    std::weak_ptr<AiReportWindow> self = weak_from_this();
    poll_answer(win, job, deadline, [self, done](const Record& r) {
        if (std::shared_ptr<AiReportWindow> w = self.lock(); w && w->win) done(r);
    });
}

// An answer of the engine carries "ok"; a failed call is {"err": message}.
void AiReportWindow::ask() {
    // Runs of blanks are collapsed before the test, so an entry of blanks alone is treated as
    // empty and is not sent.
    const std::string q = collapse_spaces(qe->get());
    if (state.busy || q.empty()) return;
    state.q = q;
    title_lbl->configure(Record{{"text", ""}});
    set_busy(true, BUSY_TEXT);
    // Draws the waiting text now. On the direct path the engine call blocks this thread, and
    // without this the text would not be seen until the answer was there.
    ui::Tk::get().update_idletasks();
    run(q, state.ctx, [this, q](const Record& r) {
        // A failed call is told apart from an answer the engine could not give: this one has no
        // "ok" at all, the one below has a false one.
        if (r.contains("err") && !r.contains("ok")) {
            fail("Hesabat alınmadı: " + text_of(r["err"]));
            return;
        }
        if (!truth_of(member(r, "ok"))) {
            not_understood(r);
            return;
        }
        set_busy(false);
        const Record& c = member(r, "ctx");
        // The context is sent with the next question so that it can be understood as a follow-up.
        // An answer without one keeps the earlier context.
        if (c.is_object() && !c.empty()) state.ctx = c;
        answered(r);
        // Reached only for an answered question, so one that failed or was not understood does not
        // become a chip.
        remember(q);
    });
}

// Takes the earlier answer off the screen: table, chart, remark and order button go and Excel is
// disabled, so nothing old stands under the message. The engine's own error text is preferred to
// the general one.
void AiReportWindow::not_understood(const Record& r) {
    set_busy(false);
    while (!table_box->children().empty()) table_box->children().back()->destroy();
    ui::Tk::get().call({"pack", "forget", canvas->path()});
    xl_btn->configure(Record{{"state", "disabled"}});
    const std::string error = field(r, "error");
    status->configure(Record{{"text", error.empty() ? "Sualı başa düşmədim." : error}, {"text_color", ctx_.look()._text()}});
    say_lbl->pack_forget();
    wa_btn->pack_forget();
}

void AiReportWindow::answered(const Record& r) {
    // "cols" and "rows" become lists here whatever the engine sent, which lets `show` and the
    // export read them without further checks. A filled `res` also tells `first_insights` that
    // there is an answer.
    state.res = Record{{"cols", list_or_empty(r, "cols")}, {"rows", list_or_empty(r, "rows")}};
    state.ans = r;
    show(state.ans, state.res);
}

void AiReportWindow::remember(const std::string& q) {
    try {
        // Read afresh at each question, so the new list builds on what is stored now and not on
        // what was there when the window opened.
        const Record stored = ctx_._get_meta("ai_recent", "");
        ctx_._set_meta("ai_recent", ai_recent_after(stored, q));
    } catch (const std::exception&) {
        // The recent list is a convenience: the answer stays on screen without it.
    }
}

void AiReportWindow::show(const Record& ans, const Record& res) {
    Look& look = ctx_.look();
    const std::string title = field(ans, "title");
    // `state.q` must already hold the new question here, as it is the title of an answer that has
    // none.
    title_lbl->configure(Record{{"text", title.empty() ? state.q : title}});
    std::string say = field(ans, "say");
    // Tells the user which question a follow-up was taken to mean. Trimming removes the blank left
    // at the end when the answer has no text of its own.
    if (const std::string f = field(ans, "followup"); !f.empty())
        say = trim("↪ Əvvəlki suala davam kimi başa düşdüm: «" + f + "». " + say);
    say_lbl->configure(Record{{"text", say}});
    if (!say.empty())
        say_lbl->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad2(4, 0)}, {"after", title_lbl->path()}});
    else
        say_lbl->pack_forget();
    const Record& rows = res["rows"];
    const size_t n = rows.size();
    std::string line = std::to_string(n) + " sətir";
    if (const std::string note = field(ans, "note"); !note.empty()) line += "  ·  " + note;
    // With no rows the "not found" text replaces the whole line, the engine's note included.
    status->configure(Record{{"text", n == 0 ? "Bu sual üzrə məlumat tapılmadı." : line}, {"text_color", look._muted()}});
    while (!table_box->children().empty()) table_box->children().back()->destroy();
    const Record& ch = member(ans, "chart");
    // Called for every answer, also with an empty chart record, since this is what hides the chart
    // of the answer before.
    draw_ai_chart(look, canvas, table_box, PURPLE, ch.is_object() ? ch : Record::object(), res);
    const ColumnDefs columns = ai_columns(texts_of(res["cols"]), w);
    auto [frame, table] = ctx_.tables()._fast_table(table_box, columns);
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    std::vector<TableRow> shown;
    shown.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Record cells = Record::array();
        // Runs over the columns and not over the row, so each table row has exactly one cell per
        // column: short rows are filled with blanks, and cells beyond the last column are left
        // out.
        for (size_t j = 0; j < columns.size(); ++j) {
            const Record& row = rows[i];
            cells.push_back(row.is_array() && j < row.size() ? _ai_fmt(row[j]) : "");
        }
        // The row's position serves as its id, so rows with the same content remain distinct.
        shown.push_back(TableRow{std::to_string(i), std::move(cells), {}});
    }
    TableKit::_tree_fill(*table, shown);
    xl_btn->configure(Record{{"state", n > 0 ? "normal" : "disabled"}});
    // An order answer without rows gets no button, as there would be nothing to send.
    if (truth_of(member(ans, "order")) && n > 0)
        wa_btn->pack(Record{{"side", "right"}, {"padx", pad2(0, 8)}, {"before", xl_btn->path()}});
    else
        wa_btn->pack_forget();
}

void AiReportWindow::first_insights() {
    // The summary is only a greeting for an empty window: it is skipped when the window has gone,
    // an answer is already shown or a question is being worked on.
    if (!win || !state.res.is_null() || state.busy) return;
    // The null context makes the summary a question on its own. Its answer's context is not
    // stored, nor is it added to the recent questions.
    run(SUMMARY_Q, nullptr, [this](const Record& r) {
        // Checked again because an answer to a typed question may have come in the meantime, and
        // that one stays. A failed summary is passed over in silence and the prompt remains.
        if (!state.res.is_null() || !truth_of(member(r, "ok"))) return;
        // Set before `answered`, which may use it as the title.
        state.q = SUMMARY_TITLE;
        answered(r);
    });
}

}  // namespace varokan::app
