// The front office's shift window: the running figures of the open front-office shift, the
// X report and the Z that closes the shift. Opened from the shift key of the top bar; with
// no shift open the same key opens one.
#include "restaurant/front_office/shift_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fo {

namespace {

const char* const SHIFT_TITLE = "Kassa növbəsi";
constexpr int WIDTH = 600, HEIGHT = 600;
constexpr int SHIFT_WRAP = 520;
constexpr int ENTRY_WIDTH = 160;
constexpr int ERROR_LINE = 22;  // room for a refusal in the still empty error label

// Pack options anchored to the left; the entries of `more` are written last and would replace the
// anchor too.
Record west(const Record& more = Record::object()) {
    Record out{{"anchor", "w"}};
    for (const auto& [k, v] : more.items()) out[k] = v;
    return out;
}

// Tk reads a pair as the space above and below; a single number would apply to both sides.
Record pady(int above, int below) { return Record{{"pady", Record::array({above, below})}}; }

double shift_amount(const Record& rep, const std::string& key) { return money(member(rep, key)); }

// The eight figures of the grid: (value, caption).
std::vector<std::pair<std::string, std::string>> figure_cells(const Record& rep) {
    // The cast drops any fraction, so 12.0 is shown as "12".
    auto whole = [&](const std::string& key) {
        return std::to_string(static_cast<long long>(number_of(member(rep, key))));
    };
    // The order here is the order on screen, three to a row. build_figures() finds the voids cell
    // by its caption "ləğv", so a new caption must be changed there as well.
    return {{fmt_money(shift_amount(rep, "total")), "satış"},
            {fmt_money(shift_amount(rep, "cash")), "nağd"},
            {fmt_money(shift_amount(rep, "card")), "kart"},
            {whole("orders"), "hesab"},
            {whole("guests"), "qonaq"},
            {fmt_money(shift_amount(rep, "rs_discount")), "endirim"},
            {fmt_money(shift_amount(rep, "service")), "xidmət haqqı"},
            {fmt_money(shift_amount(rep, "void_total")), "ləğv"}};
}

// "Kassada olmalıdır: 1,250.00 ₼   (açılış 100.00 ₼ + nağd 1,150.00 ₼)": the store's
// expected cash, with the bracket that explains it.
std::string expected_line(const Record& rep) {
    std::string text = "Kassada olmalıdır: " + fmt_money(shift_amount(rep, "expected_cash")) +
                       "   (açılış " + fmt_money(shift_amount(rep, "opening_cash")) + " + nağd " +
                       fmt_money(shift_amount(rep, "cash"));
    // With 50.00 paid out, the bracket goes on with " − ödənişlər 50.00 ₼" before it closes. The
    // expected amount itself is taken from the report and not worked out here.
    if (shift_amount(rep, "paid_out") != 0.0)
        text += " − ödənişlər " + fmt_money(shift_amount(rep, "paid_out"));
    return text + ")";
}

// "Aysel 103.40 ₼,  Rəşad 33.00 ₼"; empty without waiters.
std::string waiters_line(const Record& rep) {
    std::string text;
    const Record& list = member(rep, "waiters");
    // A report without a waiter list gives an empty text, and build_cash() then leaves the whole
    // line out.
    if (!list.is_array()) return text;
    for (const Record& x : list) {
        if (!text.empty()) text += ",  ";
        text += text_of(member(x, "name")) + " " + fmt_money(member(x, "total"));
    }
    return text;
}

// The window's height: 600, or more when the content needs it (an evening with waiters, an
// open-bills warning and a refusal under the count, or a larger scaling), so the keys at
// the bottom are never cut off.
int fitted_height(ui::Widget* card) {
    // Tk works out requested sizes when idle; without this call the height of the freshly packed
    // content could be out of date.
    ui::Tk::get().update_idletasks();
    const double s = card->scaling() > 0 ? card->scaling() : 1.0;
    // The requested height is in screen pixels, while the dialog's size is given before scaling.
    // 1000 px at a scaling of 1.5 gives 666 + 22 + 12 = 700, which is used; 500 px at 1.0 gives
    // 534, so HEIGHT (600) stands.
    const int needed = static_cast<int>(card->req_height() / s) + ERROR_LINE + 12;
    return std::max(HEIGHT, needed);
}

}  // namespace

std::string counted_prefill(const Record& expected_cash) {
    // Plain form without digit grouping, such as 1250.00, because this text sits in an entry and
    // goes back to the store as the counted amount.
    return plain_money(money(expected_cash));
}

std::string shift_minute(const Record& iso) {
    // The first 16 characters of an ISO time hold the date, the "T", the hour and the minute;
    // seconds and zone are dropped without any conversion. A missing time gives an empty text.
    std::string at = cut_chars(text_of(iso), 16);
    for (char& c : at)
        if (c == 'T') c = ' ';
    return at;
}

// ----- Opening -----

void FrontOffice::_fo_shift_dialog() {
    // From here on `who` may carry a session borrowed by PIN. It is ended below when no shift was
    // open; otherwise the window takes it over and ends it in end().
    const Record who = _fo_authorize(staff_action_name(StaffAction::Shift), SHIFT_TITLE);
    if (!who.is_object()) return;
    const Record shift = rs().rs_fo_shift();
    if (!shift.is_object()) {
        const bool opened = _fo_ensure_shift(who);
        // Ended whether or not the shift was opened, and before the floor is shown again.
        end_borrowed_session(who);
        if (opened) _fo_floor("✓ Növbə açıldı");
        return;
    }
    const Record rep = rs().rs_shift_report(shift);
    // The window's handlers hold a plain `this`, so the old window is destroyed and its session
    // ended before the pointer to its object is replaced.
    if (shift_) shift_->close();
    shift_ = std::make_shared<ShiftWindow>(*this, who, shift, rep);
    shift_->open();
}

ShiftWindow::ShiftWindow(FrontOffice& fo, Record who, Record shift, Record rep)
    : fo_(fo),
      who_(std::move(who)),
      shift_(std::move(shift)),
      rep_(std::move(rep)),
      offline_(truth_of(member(rep_, "offline"))) {}

// Null before open() and once the window has been destroyed.
ui::Toplevel* ShiftWindow::window() const {
    return dynamic_cast<ui::Toplevel*>(app::ref_live(&fo_.window(), win_));
}

void ShiftWindow::open() {
    ZidezizaDev& w = fo_.window();
    ZidezizaDev::RsDialog d = w._rs_dialog(SHIFT_TITLE);
    // Kept as a widget and its path, so that window() can tell later whether it still lives.
    win_ = app::WidgetRef{d.win, d.win->path()};
    build_head(d.body);
    build_figures(d.body);
    build_cash(d.body);
    build_count(d.body);
    // Packed between the count and the keys, so a refusal appears right under the amount it
    // concerns. It is empty at first, which is why fitted_height() adds ERROR_LINE.
    err = d.body->make<ui::Label>(
        Record{{"text", ""}, {"font", F(12)}, {"text_color", BRICK}, {"anchor", "w"}});
    err->pack(west(pady(6, 0)));
    build_foot(d.body);
    // Escape and the window's own close button take the same way as the "Bağla" key, so the
    // borrowed session ends on each of them. Break keeps the key from further bindings.
    d.win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    d.win->protocol_close([this] { close(); });
    // Shown last, since the height is measured from the finished content.
    w._rs_dialog_show(d.win, d.card, WIDTH, fitted_height(d.card));
}

void ShiftWindow::build_head(ui::Widget* box) {
    ZidezizaDev& w = fo_.window();
    box->make<ui::Label>(Record{{"text", "Növbə"}, {"font", S(26)}, {"text_color", w._text()},
                                {"anchor", "w"}})
        ->pack(west());
    if (offline_)
        box->make<ui::Label>(
               Record{{"text", "📴 Oflayn — ilkin hesab: yalnız bu kompüterin ödənişləri. Z "
                               "oflaynda bağlıdır."},
                      {"font", F(12, "bold")},
                      {"text_color", OCHRE},
                      {"wraplength", SHIFT_WRAP},
                      {"justify", "left"},
                      {"anchor", "w"}})
            ->pack(west());
    box->make<ui::Label>(Record{{"text", "Açıb: " + text_of(member(rep_, "opened_by")) + "  ·  " +
                                             shift_minute(member(rep_, "opened_at"))},
                                {"font", F(12)},
                                {"text_color", w._muted()},
                                {"anchor", "w"}})
        ->pack(west(pady(0, 14)));
}

void ShiftWindow::build_figures(ui::Widget* box) {
    ZidezizaDev& w = fo_.window();
    auto* grid = box->make<ui::Frame>(TRANSPARENT);
    grid->pack(west(Record{{"fill", "x"}}));
    // The shared "uniform" group keeps the three columns equally wide, however long the amounts
    // are.
    for (int c = 0; c < 3; ++c) grid->columnconfigure(c, Record{{"weight", 1}, {"uniform", "fig"}});
    const auto cells = figure_cells(rep_);
    const bool voided = shift_amount(rep_, "void_total") != 0.0;
    for (size_t k = 0; k < cells.size(); ++k) {
        auto* cell = grid->make<ui::Frame>(TRANSPARENT);
        cell->grid(Record{{"row", k / 3}, {"column", k % 3}, {"sticky", "w"}, {"pady", 6}});
        // Voids stand out in brick only when their sum is not zero.
        const bool brick = voided && cells[k].second == "ləğv";
        cell->make<ui::Label>(Record{{"text", cells[k].first},
                                     {"font", N(24)},
                                     {"text_color", brick ? std::string(BRICK) : w._text()},
                                     {"anchor", "w"}})
            ->pack(west());
        cell->make<ui::Label>(Record{{"text", cells[k].second},
                                     {"font", F(12)},
                                     {"text_color", w._muted()},
                                     {"anchor", "w"}})
            ->pack(west());
    }
}

void ShiftWindow::build_cash(ui::Widget* box) {
    ZidezizaDev& w = fo_.window();
    box->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", w._border()}})
        ->pack(Record{{"fill", "x"}, {"pady", 12}});
    box->make<ui::Label>(Record{{"text", expected_line(rep_)},
                                {"font", F(13)},
                                {"text_color", w._text()},
                                {"anchor", "w"}})
        ->pack(west());
    const std::string waiters = waiters_line(rep_);
    if (!waiters.empty())
        box->make<ui::Label>(Record{{"text", "Ofisiantlar: " + waiters},
                                    {"font", F(12)},
                                    {"text_color", w._muted()},
                                    {"wraplength", SHIFT_WRAP},
                                    {"justify", "left"},
                                    {"anchor", "w"}})
            ->pack(west(pady(4, 0)));
    const Record& open_orders = member(rep_, "open_orders");
    // This is a notice only: the Z key stays usable, and a refusal from the store would appear in
    // the error line.
    if (number_of(open_orders) != 0.0)
        box->make<ui::Label>(Record{{"text", "⚠ " + text_of(open_orders) +
                                                 " stolda açıq hesab var — Z-dən əvvəl "
                                                 "bağlanmalıdır"},
                                    {"font", F(13, "bold")},
                                    {"text_color", OCHRE},
                                    {"anchor", "w"}})
            ->pack(west(pady(10, 0)));
}

void ShiftWindow::build_count(ui::Widget* box) {
    // Offline, `counted` stays null and build_foot() leaves out the Z key; only the X report can
    // be printed.
    if (offline_) return;
    ZidezizaDev& w = fo_.window();
    auto* block = box->make<ui::Frame>(TRANSPARENT);
    block->pack(west(pady(16, 0)));
    w.widgets()._label(block, "Kassada sayılan pul")->pack(west());
    // Prefilled with the expected cash, so a count that matches needs no typing. An untouched
    // field sends the expected amount as the counted one.
    counted = w.widgets()._entry(block, counted_prefill(member(rep_, "expected_cash")),
                                 ENTRY_WIDTH);
    counted->pack(west(pady(4, 0)));
}

void ShiftWindow::build_foot(ui::Widget* box) {
    ZidezizaDev& w = fo_.window();
    auto* foot = box->make<ui::Frame>(TRANSPARENT);
    foot->pack(Record{{"fill", "x"}, {"pady", Record::array({14, 0})}});
    if (!offline_)
        w.widgets()
            ._accent_btn(foot, "Z — növbəni bağla", [this] { do_z(); },
                         Record{{"width", 190}, {"height", 46}})
            ->pack(Record{{"side", "left"}});
    w.widgets()
        ._ghost_btn(foot, "X çap", [this] { print_x(); }, "",
                    Record{{"width", 90}, {"height", 46}})
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    w.widgets()
        ._ghost_btn(foot, "Bağla", [this] { close(); }, "", Record{{"width", 90}, {"height", 46}})
        ->pack(Record{{"side", "right"}});
}

// ----- The handlers -----

void ShiftWindow::print_x() {
    // The report is read again: payments taken since the window opened, here or on
    // another computer, are on the paper.
    Record now_rep = fo_.rs().rs_shift_report(shift_);
    // When the new reading gives no report, the figures already on screen are printed.
    if (!now_rep.is_object()) now_rep = rep_;
    fo_.window()._rs_print(fo_._fo_z_lines(now_rep, false), "x_hesabat");
}

void ShiftWindow::do_z() {
    // Null offline and after end(), when there is no amount to send.
    if (!counted) return;
    if (!fo_.dialogs().ask_yes_no("Z hesabatı",
                                  "Növbə bağlansın (Z)? Bundan sonra yeni növbə açılmalıdır."))
        return;
    Record closed;
    const std::optional<std::string> refusal = store_refusal([&] {
        // The amount goes to the store as it was typed; nothing here checks or converts it.
        closed = fo_.rs().rs_close_fo_shift(fo_._fo_actor(who_), Record(counted->get()));
    });
    if (refusal) {
        // The window, the typed amount and the session stay, so the count can be corrected and the
        // Z tried again.
        if (err) err->configure(Record{{"text", *refusal}});
        return;
    }
    // The paper is made from the summary returned by the closing, not from rep_, whose figures
    // date from the opening of the window.
    const Record summary = member(closed, "summary");
    const std::string z_no = text_of(member(summary, "z_no"));
    FrontOffice& fo = fo_;
    // Comes after the store call, which still needs who_. The front office is taken into a local
    // first, so the printing and the floor below use no member of this window.
    end();
    fo.window()._rs_print(fo._fo_z_lines(summary, true), "z_" + z_no);
    fo._fo_floor("✓ Z №" + z_no + " — növbə bağlandı");
}

void ShiftWindow::close() { end(); }

void ShiftWindow::end() {
    if (ui::Toplevel* win = window()) win->destroy();
    // Both widgets went with the window; null pointers keep do_z() from touching them.
    counted = nullptr;
    err = nullptr;
    // who_ is emptied before its session is ended, so a second call, such as close() on a window
    // already closed by a Z, cannot hand over the same session again.
    const Record who = std::exchange(who_, nullptr);
    fo_.end_borrowed_session(who);
}

}  // namespace varokan::restaurant::fo
