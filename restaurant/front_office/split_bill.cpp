// Splitting a bill: chosen line quantities are paid as a bill of their own, and merged back
// into the table's bill when that payment is cancelled.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/kits/text_format.h"
#include "restaurant/front_office/busy_flag.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/live_lines.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/split_dialog.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/bill_totals.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

// Checks that the bill on screen can be shared, lets the user pick a quantity per line, and has
// the store move those quantities to a separate bill that goes straight to payment. FrontOffice
// holds one SplitDialog, whose choice lives in `sel_`, keyed by line id; every change there ends
// in upd(), which redraws the quantities and the total. The pay key runs go(), where the order
// matters: clear the person, ensure the shift, split, destroy the window, pay. Steps that ask the
// user something can outlast the window, so window() is tested again after them.
const char* const TITLE = "Hesabı böl";
constexpr int SPLIT_WIDTH = 560, SPLIT_HEIGHT = 600;
constexpr int LIST_HEIGHT = 320;
// Narrower than SPLIT_WIDTH, so the hint and the error text break into lines inside the window.
constexpr int WRAP = 500;
// Quantities closer than this count as equal, as the store counts them.
constexpr double QTY_EPS = 1e-9;

// Adds up quantities, not lines: one line of 3 gives 3, two lines of 0.5 give 1.
double quantity_of(const std::vector<Record>& lines) {
    double sum = 0.0;
    for (const Record& line : lines) sum += number_of(member(line, "qty"));
    return sum;
}

// The separate bill's payment was cancelled: its lines go back into the table's bill.
// A refusal (the table's bill closed meanwhile) leaves it an open bill of the table, which
// the next opening of the table gathers.
void merge_back(FrontOffice& fo, const std::string& separate, const std::string& table_bill) {
    // By the time a payment is cancelled the split dialog's window is gone, so there is no error
    // line to write to and the refusal text is dropped.
    store_refusal([&] { fo.rs().rs_merge_into(separate, table_bill, true, fo._fo_actor()); });
    // The order screen is reread only while it is the view in front; any other view is left alone.
    if (fo._fo_view == "order") fo.order_screen()._fo_refresh_order();
}

}  // namespace

// ----- Opening -----

void FrontOffice::_fo_split() {
    // The split needs the store, so offline it stops here, before anything is read or asked.
    if (_fo_offline_block("Hesabı bölmək")) return;
    Record o = _fo_cur;
    if (!o.is_object()) return;
    // One portion cannot be shared; the test is on quantity, not on the number of lines.
    if (quantity_of(live_lines(o)) < 2 - QTY_EPS) {
        dialogs().info(TITLE, "Bölmək üçün hesabda ən az 2 məhsul olmalıdır.");
        return;
    }
    // Lines not yet sent to the kitchen are settled before the dialog opens. Cancel gives up the
    // split, "no" goes on with the lines unsent, "yes" sends them first.
    const int64_t unsent = static_cast<int64_t>(number_of(member(o, "unsent")));
    if (unsent != 0) {
        const std::optional<bool> send = dialogs().ask_yes_no_cancel(
            "Göndərilməyib",
            std::to_string(unsent) + " sətir mətbəxə göndərilməyib.\n\nƏvvəlcə göndərilsin?");
        if (!send) return;
        // A refused send has shown its warning; the split goes on with the bill as read.
        if (*send) {
            order_screen()._fo_send();
            // Sending can change the bill on screen, so the copy taken above is replaced by the
            // current one.
            o = _fo_cur;
        }
    }
    // The old window goes before its dialog is replaced: its key handlers hold a bare pointer to
    // that dialog, which the new assignment may free.
    if (split_ && split_->window()) split_->window()->destroy();
    split_ = std::make_shared<SplitDialog>(*this, o);
    split_->open();
}

// ----- The dialog -----

SplitDialog::SplitDialog(FrontOffice& fo, Record o)
    : fo_(fo), o_(std::move(o)), live_(live_lines(o_)) {
    // Every live line starts at 0, so nothing is moved until the user picks it.
    for (const Record& line : live_) sel_[text_of(line["id"])] = 0.0;
}

// Looked up afresh on each call through `win_`, so it gives null once the window is gone. The
// other methods use it as their test that the widgets may still be touched.
ui::Toplevel* SplitDialog::window() const {
    return dynamic_cast<ui::Toplevel*>(app::ref_live(&fo_.window(), win_));
}

// An id without an entry reads as 0 rather than adding one to `sel_`.
double SplitDialog::chosen(const std::string& id) const {
    const auto it = sel_.find(id);
    return it == sel_.end() ? 0.0 : it->second;
}

// The pointer goes into `live_`, which is filled once by the constructor and not changed
// afterwards, so it holds as long as the dialog does. Null for an unknown id.
const Record* SplitDialog::line_of(const std::string& id) const {
    for (const Record& line : live_)
        if (text_of(line["id"]) == id) return &line;
    return nullptr;
}

void SplitDialog::open() {
    ZidezizaDev& w = fo_.window();
    ZidezizaDev::RsDialog d = w._rs_dialog(TITLE);
    // Must be set before the parts are built: build_buttons() takes window() for the cancel key,
    // and upd() returns at once without a window.
    win_ = app::WidgetRef{d.win, d.win->path()};
    d.body
        ->make<ui::Label>(Record{
            {"text", "Ayrı hesab"}, {"font", S(24)}, {"text_color", w._text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    d.body
        ->make<ui::Label>(Record{{"text",
                                  "Qonağın ödəyəcəyi məhsulları seçin — ayrıca hesab kimi "
                                  "ödənilir, qalanı stolda qalır."},
                                 {"font", F(12)},
                                 {"text_color", w._muted()},
                                 {"wraplength", WRAP},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({2, 12})}});
    // The foot is packed from the bottom up before the list, so that a screen too short
    // for the whole dialog shortens the scrolling list and never hides the keys.
    build_buttons(d.body);
    build_total(d.body);
    build_rows(d.body);
    // Runs after the rows and the total exist, since it writes into both; their labels are made
    // with empty text.
    upd();
    w._rs_dialog_show(d.win, d.card, SPLIT_WIDTH, SPLIT_HEIGHT);
}

void SplitDialog::build_rows(ui::Widget* body) {
    auto* list = body->make<ui::ScrollableFrame>(
        Record{{"fg_color", "transparent"}, {"height", LIST_HEIGHT}});
    list->pack(Record{{"fill", "both"}, {"expand", true}});
    for (const Record& line : live_) build_row(list, line);
}

void SplitDialog::build_row(ui::Widget* list, const Record& line) {
    ZidezizaDev& w = fo_.window();
    const std::string id = text_of(line["id"]);
    // Also the step of the "Hamısı" key. Adding the whole quantity always reaches the upper limit
    // in step(): with 3 held and 1 chosen, 1 + 3 = 4 is cut to 3.
    const double held = number_of(line["qty"]);
    auto* strip = list->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    strip->pack(Record{{"fill", "x"}, {"pady", 3}});
    auto round_btn = [&](const std::string& text, double d, const Record& look) {
        Record options{{"text", text}, {"height", 32}, {"corner_radius", 16}};
        options.update(look);
        // The id and the step are captured by copy, because the handler runs long after this
        // function has returned.
        return strip->make<ui::Button>(options, [this, id, d] { step(id, d); });
    };
    const Record pill{{"width", 36},
                      {"font", F(16)},
                      {"fg_color", w._raise()},
                      {"hover_color", w._border()},
                      {"text_color", w._text()}};
    Row row;
    // Packed from the right edge: "Hamısı", "+", the quantity, "−".
    Record all_look{{"width", 64},
                    {"font", F(12)},
                    {"fg_color", "transparent"},
                    {"hover_color", w._raise()},
                    {"text_color", w._muted()}};
    row.all = round_btn("Hamısı", held, all_look);
    row.all->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}});
    row.plus = round_btn("+", 1, pill);
    row.plus->pack(Record{{"side", "right"}, {"padx", Record::array({4, 0})}});
    row.qty = strip->make<ui::Label>(
        Record{{"text", ""}, {"width", 70}, {"font", F(14, "bold")}, {"cursor", "hand2"}});
    row.qty->pack(Record{{"side", "right"}});
    row.qty->bind("<Button-1>", [this, id](const ui::Event&) {
        ask(id);
        return ui::Flow::Break;
    });
    row.minus = round_btn("−", -1, pill);
    row.minus->pack(Record{{"side", "right"}, {"padx", Record::array({0, 4})}});
    // The name takes what the keys leave, so a long one never pushes them off the row.
    std::string name = text_of(line["name"]);
    // The note follows the name, so two lines of the same dish can be told apart.
    if (const std::string note = text_of(member(line, "note")); !note.empty())
        name += "  — " + note;
    strip
        ->make<ui::Label>(
            Record{{"text", name}, {"font", F(14)}, {"text_color", w._text()}, {"anchor", "w"}})
        ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // Kept by line id so that upd() can find the quantity label again.
    rows[id] = row;
}

// Everything here is packed against the bottom edge, so the first one made sits lowest: the error
// line, above it the total, above that the dividing rule.
void SplitDialog::build_total(ui::Widget* body) {
    ZidezizaDev& w = fo_.window();
    err = body->make<ui::Label>(Record{{"text", ""},
                                       {"font", F(12)},
                                       {"text_color", BRICK},
                                       {"wraplength", WRAP},
                                       {"justify", "left"},
                                       {"anchor", "w"}});
    err->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"pady", Record::array({4, 0})}});
    auto* row = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}});
    row->make<ui::Label>(Record{{"text", "Ayrı hesabın cəmi"},
                                {"font", F(13)},
                                {"text_color", w._muted()},
                                {"anchor", "w"}})
        ->pack(Record{{"side", "left"}});
    total_lbl = row->make<ui::Label>(
        Record{{"text", ""}, {"font", N(30)}, {"text_color", w._text()}, {"anchor", "e"}});
    total_lbl->pack(Record{{"side", "right"}});
    body->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", w._border()}})
        ->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({10, 6})}});
}

void SplitDialog::build_buttons(ui::Widget* body) {
    ZidezizaDev& w = fo_.window();
    auto* bar = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({14, 0})}});
    pay_btn = bar->make<ui::Button>(Record{{"text", "Ayrı hesabı ödə"},
                                           {"height", 50},
                                           {"corner_radius", 10},
                                           {"font", F(15, "bold")},
                                           {"fg_color", SAGE},
                                           {"hover_color", "#5A7560"},
                                           {"text_color", "#FFFFFF"}},
                                    [this] { go(); });
    pay_btn->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // "Ləğv" only destroys the window; nothing has reached the store at that point, so there is
    // nothing to undo.
    ui::Toplevel* win = window();
    w.widgets()
        ._ghost_btn(
            bar, "Ləğv", [win] { win->destroy(); }, "", Record{{"width", 100}, {"height", 50}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

// ----- Choosing -----

void SplitDialog::upd() {
    if (!window()) return;
    ZidezizaDev& w = fo_.window();
    double sub = 0.0;
    for (const Record& line : live_) {
        const std::string id = text_of(line["id"]);
        const double c = chosen(id);
        // Added up unrounded from price times chosen quantity: 1.5 of a line at 4.00 adds 6.00.
        sub += number_of(line["price"]) * c;
        rows[id].qty->configure(
            Record{{"text", app::fmt_qty(c) + " / " + app::fmt_qty(number_of(line["qty"]))},
                   {"text_color", c != 0.0 ? std::string(ACCENT) : w._muted()}});
    }
    // The part carries the table bill's discount and service, as the separate bill will.
    const BillTotals t = rs_totals(sub, member(o_, "discount_pct"), member(o_, "service_pct"));
    total_lbl->configure(Record{{"text", fmt_money(t.total)}});
}

// The sum is kept within 0 and the held quantity, then rounded to three decimals. With 1.5 held,
// "+" from 1 gives 2, cut to 1.5; "−" then gives 0.5, and once more gives 0. The rounding removes
// floating-point residue, such as 1.2 − 1 coming out just below 0.2.
void SplitDialog::step(const std::string& id, double d) {
    const Record* line = line_of(id);
    if (!line || !window()) return;
    const double held = number_of((*line)["qty"]);
    sel_[id] = py_round(std::min(std::max(chosen(id) + d, 0.0), held), 3);
    upd();
}

// Each check returns before `sel_` is written, which is what keeps the earlier choice after a
// refusal.
bool SplitDialog::type(const std::string& id, const std::string& text) {
    const Record* line = line_of(id);
    if (!line || !window()) return false;
    const std::string name = text_of((*line)["name"]);
    const std::optional<double> q = app::_num(text, 0.0);
    if (!q) {
        refuse("Ayrılan say rəqəm olmalıdır: " + name);
        return false;
    }
    if (*q < 0) {
        refuse("Ayrılan say mənfi ola bilməz: " + name);
        return false;
    }
    const double held = number_of((*line)["qty"]);
    // Rounded before the comparison, so with 1.5 held a typed 1.5004 becomes 1.5 and passes, while
    // 1.501 is refused.
    const double c = py_round(*q, 3);
    if (c > held + QTY_EPS) {
        refuse(name + ": hesabda " + app::fmt_qty(held) + " var");
        return false;
    }
    // The comparison lets through an excess smaller than QTY_EPS; this cuts it off, so no more
    // than the held quantity is stored.
    sel_[id] = std::min(c, held);
    // Clears the message of an earlier refused entry.
    refuse("");
    upd();
    return true;
}

// Does nothing while go() runs or after the split, when a new quantity could no longer affect the
// bill. The field starts with the present choice, or empty when that is 0.
void SplitDialog::ask(const std::string& id) {
    const Record* line = line_of(id);
    if (!line || !window() || busy_ || split_) return;
    ZidezizaDev& w = fo_.window();
    const std::optional<std::string> typed =
        w.dialogs().ask_quick("Miqdar",
                              text_of((*line)["name"]) + " — ayrı hesaba düşən miqdar (hesabda " +
                                  app::fmt_qty(number_of((*line)["qty"])) + ")",
                              chosen(id) != 0.0 ? app::fmt_qty(chosen(id)) : "", {}, false);
    // The window may have been closed while the question was up, so it is looked up again before
    // use.
    ui::Toplevel* win = window();
    if (!win) return;
    // The question took the input grab with it.
    win->grab_set();
    // No answer leaves the choice alone, whereas an empty answer goes to type() and counts as 0.
    if (typed) type(id, *typed);
}

// An empty text clears the line.
void SplitDialog::refuse(const std::string& text) {
    if (err) err->configure(Record{{"text", text}});
}

// ----- Splitting and paying -----

Record SplitDialog::parts() const {
    // Lines left at 0 are skipped: choices of 0 and 1.5 give an object with the second id alone.
    Record parts = Record::object();
    for (const auto& [id, c] : sel_)
        if (c > 0) parts[id] = c;
    return parts;
}

void SplitDialog::go() {
    // A second tap while the first is asking for a PIN, or after the split, does nothing.
    if (busy_ || split_ || !window()) return;
    Busy busy(busy_);
    // Taken before the PIN is asked, so the split uses the choice as it stood at the press,
    // whatever is tapped meanwhile.
    const Record chosen_parts = parts();
    const Record who = fo_._fo_authorize(staff_action_name(StaffAction::Pay), "Ödəniş");
    // Nobody was cleared, so there is no borrowed session to end and the dialog stays open.
    if (!who.is_object()) return;
    // Closed while the PIN or the shift was asked for: nothing is split.
    const auto stop = [&] { fo_.end_borrowed_session(who); };
    if (!window() || !fo_._fo_ensure_shift(who) || !window()) return stop();
    const std::optional<std::string> id = split(chosen_parts, who);
    if (!id) return stop();
    // Set as soon as the store has made the separate bill, so that go() and ask() refuse from then
    // on and the same part is not split twice.
    split_ = true;
    if (ui::Toplevel* win = window()) win->destroy();
    pay(*id, who);
}

std::optional<std::string> SplitDialog::split(const Record& parts, const Record& who) {
    // Filled inside the call below and returned only if the store accepted; after a refusal the
    // caller gets none and the reason is in the error line.
    std::string id;
    // The person cleared to take the money splits the bill: splitting is part of payment.
    if (const auto refused = store_refusal(
            [&] { id = fo_.rs().rs_split_order(text_of(o_["id"]), parts, fo_._fo_actor(who)); })) {
        refuse(*refused);
        return std::nullopt;
    }
    return id;
}

void SplitDialog::pay(const std::string& id, const Record& who) {
    // The handlers outlive this dialog: they hold the front office and the two ids alone.
    FrontOffice& fo = fo_;
    const std::string table_bill = text_of(o_["id"]);
    // The separate bill is read back from the store, because the payment dialog needs the whole
    // record and the split returned only its id.
    const Record separate = fo.rs().rs_order(id);
    if (!separate.is_object()) {
        // With no record to pay, the split is taken back just as for a cancelled payment, and the
        // borrowed session ends here since no payment dialog opens.
        merge_back(fo, id, table_bill);
        fo.end_borrowed_session(who);
        return;
    }
    // The first handler is for a cancelled payment and merges the part back; the second is for a
    // payment made and reopens the table's bill with what remains, ignoring the text it is given.
    fo._fo_pay_dialog(
        separate, who, [&fo, id, table_bill] { merge_back(fo, id, table_bill); },
        [&fo, table_bill](const std::string&) { fo._fo_order(table_bill); });
}

}  // namespace varokan::restaurant::fo
