/*
 * Shows one customer's debt ledger in its own window and changes it through the store. open()
 * reads the customer and the ledger once, the object keeps copies, and build() lays the window out
 * from them; they are not updated in place. Every successful change ends in reopen(), which closes
 * this window, refreshes the customers list and opens a new window on fresh data. The object owns
 * itself through self_ until its window is destroyed, so closing may delete it and no member may
 * be used afterwards.
 */
#include "app/screens/customers/debt_ledger_window.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/customers/customer_rows.h"
#include "app/screens/customers/customer_windows.h"
#include "app/screens/pos/font_spec.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/option_records.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const NOT_A_NUMBER = "Rəqəm yazın.";

ColumnDefs ledger_columns() {
    return {{"t", "Tarix", 130, "w", false},   {"n", "Əməliyyat", 300, "w", true},
            {"d", "Borc +", 90, "e", false},   {"c", "Ödəniş −", 90, "e", false},
            {"b", "Qalıq", 90, "e", false},    {"u", "Kim", 110, "w", false}};
}

// A zero becomes an empty cell, so a ledger row shows an amount only in the column where the debt
// moved.
std::string money_or_empty(double v) {
    return v != 0.0 ? fmt_money(v) : "";
}

// The opening entry's amount with its sign: owed positive, an advance negative.
double signed_amount(const Record& entry) {
    return customer_amount(member(entry, "debit")) - customer_amount(member(entry, "credit"));
}

// The reference is weak, so remembering the last window does not keep it alive. The local static
// is created on first use.
std::weak_ptr<DebtLedgerWindow>& last_window() {
    static std::weak_ptr<DebtLedgerWindow> last;
    return last;
}

}  // namespace

// A successful lock is not enough: close() clears win before the object ends, and such a window no
// longer counts as open.
std::shared_ptr<DebtLedgerWindow> DebtLedgerWindow::last_open() {
    std::shared_ptr<DebtLedgerWindow> w = last_window().lock();
    return w && w->win ? w : nullptr;
}

// A limit that is not a number means unlimited and gives an empty text, while a limit of 0 still
// gives a number. The dialog in set_limit() relies on this difference, since empty and 0 have
// opposite meanings there.
std::string limit_entry_text(const Record& limit) {
    return limit.is_number() ? short_money(limit.get<double>()) : "";
}

TableRow ledger_table_row(const Record& entry) {
    // The row's id is the entry's id, the key under which fill() keeps the record. The balance is
    // written even when it is zero, unlike the two movement columns, and entries that raise the
    // debt are tagged red.
    const double debit = customer_amount(member(entry, "debit"));
    TableRow row;
    row.iid = text_of(member(entry, "id"));
    row.values = Record::array({dmy_hm_text(text_of(member(entry, "created_at"))),
                                text_of(member(entry, "note")), money_or_empty(debit),
                                money_or_empty(customer_amount(member(entry, "credit"))),
                                fmt_money(customer_amount(member(entry, "balance"))),
                                text_of(member(entry, "user"))});
    if (debit != 0.0) row.tags.push_back("red");
    return row;
}

std::shared_ptr<DebtLedgerWindow> DebtLedgerWindow::open(AppContext& ctx, const Record& cust) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    Record c, ledger;
    // Both reads finish before any widget is made, so a failing store leads to a warning and
    // leaves no half-built window behind.
    try {
        const Record cid = member(cust, "id");
        c = store->get_customer(cid);
        ledger = store->customer_ledger(cid);
    } catch (const std::exception& e) {
        ctx.dialogs().warning("Borc", e.what());
        return nullptr;
    }
    // A customer removed meanwhile opens no window.
    if (!c.is_object()) {
        ctx.dialogs().warning("Borc", "Müştəri tapılmadı");
        return nullptr;
    }
    std::shared_ptr<DebtLedgerWindow> w(new DebtLedgerWindow(ctx, std::move(c), std::move(ledger)));
    // This deliberate reference to itself is what keeps the window's object alive after the caller
    // drops the returned pointer. It is set before build(), whose destroy handler releases it.
    w->self_ = w;
    w->build();
    last_window() = w;
    return w;
}

// The payment id is made once per window and not per click. A second attempt after a failed
// payment therefore sends the same id, while the window opened after a success gets a new one.
DebtLedgerWindow::DebtLedgerWindow(AppContext& ctx, Record c, Record ledger)
    : ctx_(ctx), c_(std::move(c)), ledger_(std::move(ledger)), pay_id_(uid()) {
    debt_ = customer_amount(member(c_, "debt"));
}

void DebtLedgerWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Borc — " + text_of(c_["name"]));
    win->transient(main);
    // A window's destroy binding also receives the events of the widgets inside it, so only the
    // window's own path counts. The path is captured because close() has already cleared win by
    // then. Releasing self_ may delete this object, so nothing after it touches a member.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        if (e.widget == path) {
            win = nullptr;
            self_.reset();
        }
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    header(card);
    // The button bar is packed before the table although it stands below it. Pack hands out space
    // in order, so in a low window the table shrinks and the buttons stay visible.
    buttons(card);
    auto [frame, table] = ctx_.tables()._fast_table(card, ledger_columns());
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 6}});
    tree = table;
    fill();
    tree->bind("<Double-1>", [this](const ui::Event&) {
        open_sale();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    ui::Toplevel* w = win;
    // The grab waits a little because Tk refuses it for a window that is not yet viewable. The
    // timer captures the window pointer and not this object.
    w->after(100, [w] { w->grab_set(); });
}

void DebtLedgerWindow::header(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* head = card->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 2})}});
    head->make<ui::Label>(Record{{"text", "💰  " + text_of(c_["name"])},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    // Amounts within the tolerance around zero count as no debt. A debt of 30 reads as debt in
    // red, -12.50 as an advance of 12.50 in green, and 0 as a debt of 0 in green.
    const bool advance = debt_ < -CUSTOMER_CENT_EPS;
    balance_lbl = head->make<ui::Label>(
        Record{{"text", advance ? "Avans: " + fmt_money(-debt_) : "Borc: " + fmt_money(debt_)},
               {"font", font_spec(20, true)},
               {"text_color", debt_ > CUSTOMER_CENT_EPS ? COLOR_RED : COLOR_EMERALD}});
    balance_lbl->pack(Record{{"side", "right"}});
    auto* line = card->make<ui::Frame>(TRANSPARENT);
    line->pack(Record{{"fill", "x"}, {"padx", 18}});
    // Three cases are told apart: no number means unlimited, a number is shown as money, and a
    // number that is practically zero also gets the note that no credit is given.
    const Record& lim = member(c_, "credit_limit");
    std::string text = "Borc limiti:  " + (lim.is_number() ? fmt_money(lim.get<double>()) : "limitsiz");
    if (lim.is_number() && std::fabs(lim.get<double>()) < CUSTOMER_CENT_EPS) text += "   (0 — nisyə verilmir)";
    limit_lbl = line->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    limit_lbl->pack(Record{{"side", "left"}});
    if (ctx_._is_admin())
        line->make<ui::Button>(Record{{"text", "✎ Limit"}, {"width", 80}, {"height", 28},
                                      {"fg_color", look._bg()}, {"hover_color", look._border()},
                                      {"text_color", look._text()}},
                               [this] { set_limit(); })
            ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

void DebtLedgerWindow::buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", Record::array({6, 16})}});
    // The helper captures by reference and is used only within this call; what must last, the
    // click function, is moved into the button.
    auto quiet = [&](const char* text, int width, const std::string& color, std::function<void()> run) {
        bar->make<ui::Button>(Record{{"text", text}, {"width", width}, {"height", 38},
                                     {"fg_color", look._bg()}, {"hover_color", look._border()},
                                     {"text_color", color}},
                              std::move(run))
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    };
    quiet("Bağla", 100, look._text(), [this] { close(); });
    // Other users do not get these buttons. The handlers still catch the store's PermissionError,
    // so the visibility here is not the only check.
    if (ctx_._is_admin()) {
        quiet("🗑 Ödənişi sil", 130, COLOR_RED, [this] { del_pay(); });
        quiet("✎ İlkin borc", 120, look._text(), [this] { opening(); });
    }
    bar->make<ui::Button>(Record{{"text", "✔  Ödəniş qəbul et"}, {"width", 180}, {"height", 38},
                                 {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                                 {"font", font_spec(13, true)}},
                          [this] { pay(); })
        ->pack(Record{{"side", "right"}});
}

void DebtLedgerWindow::fill() {
    by_iid_.clear();
    std::vector<TableRow> rows;
    // A ledger that is not an array leaves an empty table. The map and the rows are filled
    // together, so each row's id leads back to its full entry.
    if (ledger_.is_array())
        for (const Record& e : ledger_) {
            by_iid_[text_of(member(e, "id"))] = e;
            rows.push_back(ledger_table_row(e));
        }
    TableKit::_tree_fill(*tree, rows);
}

// The result points into by_iid_ and is valid only until the next fill() or the end of this
// object. Of several selected rows the first one counts.
const Record* DebtLedgerWindow::selected_entry() const {
    if (!tree) return nullptr;
    const Texts chosen = tree->selection();
    if (chosen.empty()) return nullptr;
    const auto it = by_iid_.find(chosen.front());
    return it == by_iid_.end() ? nullptr : &it->second;
}

void DebtLedgerWindow::close() {
    // win is cleared first, so code that runs during the destruction already sees a closed window,
    // and a second call does nothing. The destroy handler may delete this object, which is why the
    // pointer is kept in a local.
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

void DebtLedgerWindow::reopen() {
    // The context and the record are taken out before closing, because the members may be gone
    // afterwards. The new window reads everything again and needs only the id from this record.
    // Callers must return right after this call.
    AppContext& ctx = ctx_;
    const Record c = c_;
    close();  // may end this object
    _customers_refresh(ctx);
    _customer_debt_card(ctx, c);
}

void DebtLedgerWindow::open_sale() {
    const Record* entry = selected_entry();
    // Payments and opening entries have no receipt. For an entry of kind "sale" the entry's id is
    // also the sale's id, which the lookup below depends on.
    if (!entry || text_of(member(*entry, "kind")) != "sale") return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Record sale = store->get_sale((*entry)["id"]);
    if (sale.is_object()) ctx_.desk()._show_receipt(sale);
}

// ----- Administrators: the limit and the opening debt -----

void DebtLedgerWindow::set_limit() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !win) return;
    Dialogs& dialogs = ctx_.dialogs().over(win);
    // Only a cancelled dialog stops here. An empty answer is valid and goes to the store, since it
    // means unlimited; opening() in contrast treats an empty answer as a cancel.
    const std::optional<std::string> typed = dialogs.ask_value(
        "Borc limiti",
        text_of(c_["name"]) + "\nƏn çox nə qədər borc ola bilər (₼)?\nBoş — limitsiz, 0 — nisyə verilmir.",
        limit_entry_text(member(c_, "credit_limit")));
    if (!typed) return;
    try {
        // The text goes to the store as typed, and the store decides whether it is a number.
        store->set_customer_credit_limit(c_["id"], *typed);
    } catch (const ValidationError& e) {
        const std::string why = e.what();
        // The store's message is shown only when it contains the word for "negative"; any other
        // validation error becomes the general request for a number. The choice depends on the
        // store's wording, so the two must change together.
        dialogs.warning("Borc limiti", why.find("mənfi") != std::string::npos ? why : NOT_A_NUMBER);
        return;
    } catch (const PermissionError& e) {
        dialogs.warning("Borc limiti", e.what());
        return;
    }
    reopen();
}

void DebtLedgerWindow::opening() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !win) return;
    Dialogs& dialogs = ctx_.dialogs().over(win);
    std::string prompt = text_of(c_["name"]) +
                         " — köhnə proqramdan qalan borc (₼).\nƏvvəlki ilkin borc əvəz olunur. 0 — silinir. "
                         "Avans üçün mənfi yazın.";
    // The current value is added to the prompt with its sign: a debit of 50 reads as 50, a credit
    // of 20 as -20. That is the same form in which the new value is typed. Only the first opening
    // entry is used.
    if (ledger_.is_array())
        for (const Record& e : ledger_)
            if (text_of(member(e, "kind")) == "opening") {
                prompt += "\nİndiki: " + fmt_money(signed_amount(e));
                break;
            }
    const std::optional<std::string> typed = dialogs.ask_value("İlkin borc", prompt);
    if (!typed || trim(*typed).empty()) return;
    // Spaces are dropped and commas become points before parsing: "1 250,50" turns into "1250.50"
    // and "-20,5" into "-20.5".
    std::string plain;
    for (const char ch : *typed)
        if (ch == ',') plain += '.';
        else if (ch != ' ') plain += ch;
    const std::optional<double> amount = _num(plain, std::nullopt);
    // The test is for a missing number, not for its value. Zero and negative amounts must pass,
    // because 0 removes the opening debt and a negative one records an advance.
    if (!amount) {
        dialogs.warning("İlkin borc", NOT_A_NUMBER);
        return;
    }
    const Record& user = ctx_.signed_in_user();
    try {
        // The store writes the audit row (old → new) for the user acting on it.
        store->set_customer_opening_debt(c_["id"], *amount, "Keçmiş proqramdan köçürülən borc",
                                         text_of(member(user, "full_name")),
                                         text_of(member(user, "username")));
    } catch (const PermissionError& e) {
        dialogs.warning("İlkin borc", e.what());
        return;
    }
    reopen();
}

// ----- Payments -----

void DebtLedgerWindow::pay() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !win) return;
    Dialogs& dialogs = ctx_.dialogs().over(win);
    // A customer with an advance has a negative debt and also ends here.
    if (debt_ <= CUSTOMER_CENT_EPS) {
        dialogs.info("Borc", "Borc yoxdur.");
        return;
    }
    // The whole debt is offered as the default, so a full repayment needs only a confirmation.
    const std::optional<std::string> typed = dialogs.ask_value(
        "Borc ödənişi", text_of(c_["name"]) + " — borc " + fmt_money(debt_) + "\nÖdənilən məbləğ (₼):",
        plain_money(debt_));
    if (!typed) return;
    const std::optional<double> amount = _num(typed, std::nullopt);
    // Cancelled input was handled above; an answer that is not a number, or is zero or negative,
    // ends quietly without a message.
    if (!amount || *amount <= 0) return;
    const std::optional<Record> choice = ctx_.kits().dialog_kit()._choice_dialog(
        "Ödəniş növü", "Pul necə alındı?",
        {{INTO_SAFE, "💵  Nağd → seyfə", "Ofisdə alındı — seyfə mədaxil olunur", COLOR_EMERALD, COLOR_EMERALD_HOVER},
         {INTO_SHIFT, "📃  Nağd → kassaya", "Sizin açıq növbənizin kassasına girir", COLOR_BLUE, COLOR_BLUE},
         {BY_CARD, "💳  Kart", "Kartla ödənildi", "#6366f1", "#4f46e5"}});
    if (!choice || !win) return;
    const std::string how = text_of(*choice);
    const Record& user = ctx_.signed_in_user();
    const Record shift = store->open_shift_for(text_of(member(user, "username")));
    const bool has_shift = shift.is_object() && !shift.empty();
    // Only cash for the till needs an open shift. Money for the safe and card payments go on
    // without one.
    if (how == INTO_SHIFT && !has_shift) {
        dialogs.warning("Növbə",
                        "Sizin açıq növbəniz yoxdur — \"Nağd → seyfə\" seçin və ya kassada (F11) qəbul edin.");
        return;
    }
    const bool to_safe = how == INTO_SAFE;
    // Safe money carries no shift even when one is open. Till cash carries the user's open shift,
    // and a card payment carries it when there is one, otherwise null.
    const Record shift_id = has_shift && !to_safe ? shift["id"] : Record();
    // Both kinds of cash have the same method; the store tells them apart by the shift id and the
    // to_safe flag.
    const std::string method = payment_method_text(how == BY_CARD ? PaymentMethod::Card : PaymentMethod::Cash);
    try {
        store->add_customer_payment(c_["id"], *amount, method, "", text_of(member(user, "full_name")),
                                    text_of(member(user, "username")), shift_id, pay_id_, nullptr, to_safe);
    } catch (const std::exception& e) {
        // The window stays open after a failure, so the user can try again under the same payment
        // id.
        dialogs.warning("Borc ödənişi", e.what());
        return;
    }
    reopen();
}

void DebtLedgerWindow::del_pay() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !win) return;
    Dialogs& dialogs = ctx_.dialogs().over(win);
    const Record* entry = selected_entry();
    const std::string kind = entry ? text_of(member(*entry, "kind")) : "";
    // Sales are refused here, as is an empty selection, which leaves the kind empty.
    if (kind != "payment" && kind != "opening") {
        dialogs.info("Borc", "Silmək üçün ödəniş və ya ilkin borc sətrini seçin.");
        return;
    }
    // The entry is copied because the pointer leads into the map, and the question below runs
    // while the user can act.
    const Record e = *entry;
    const double credit = customer_amount(member(e, "credit"));
    // A payment has its amount in credit, an opening debt in debit. A payment of 30 shows 30, an
    // opening debt of 50 has no credit and shows 50, and an opening advance of 20 shows 20.
    const double shown = credit != 0.0 ? credit : customer_amount(member(e, "debit"));
    if (!dialogs.ask_yes_no("Sətri sil", text_of(e["note"]) + " — " + fmt_money(shown) + " silinsin?")) return;
    try {
        // The same store call removes both kinds, found by the entry's id.
        store->delete_customer_payment(e["id"]);
    } catch (const ValidationError& err) {
        dialogs.warning("Borc", err.what());
        return;
    } catch (const PermissionError& err) {
        dialogs.warning("Borc", err.what());
        return;
    }
    reopen();
}

// The returned pointer can be dropped, because the window keeps itself alive until it is
// destroyed.
void _customer_debt_card(AppContext& ctx, const Record& cust) {
    DebtLedgerWindow::open(ctx, cust);
}

}  // namespace varokan::app
