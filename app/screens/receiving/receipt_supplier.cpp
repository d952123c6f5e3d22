/*
 * Keeps the supplier box, the resolved supplier id, the debt line and the totals in step. Typing,
 * Enter, a pick and an edited supplier run through _recv_supplier_changed, which resolves the box
 * text against recv_suppliers and then reads the balance from the store. attach comes first for
 * each build of the form, as it supplies the list and the widgets. A new supplier takes another
 * way: its name goes into the state and the whole form is built again.
 */
#include "app/screens/receiving/receipt_supplier.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/receiving/receiving_lines.h"
#include "app/screens/receiving/supplier_balance.h"
#include "app/screens/suppliers/supplier_card.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/reading_order.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Below this a balance counts as settled (binary noise of summed amounts).
constexpr double SETTLED = 0.004;

// Releasing one of these keys leaves the text as it was, so resolving again would only cost
// another balance query; Enter has its own handler, _recv_supplier_enter.
const Texts LIST_KEYS = {"Return", "KP_Enter", "Up", "Down", "Escape"};

std::string supplier_name_of(const Record& supplier) { return text_of(member(supplier, "name")); }

// A debt of 12.5 is labelled "borc" and one of -12.5 "avans" with the minus dropped; 0.003 lies
// within SETTLED and leaves the bare name.
std::string suggestion_label(const Record& supplier) {
    const double debt = number_of(member(supplier, "debt"));
    if (debt > SETTLED) return supplier_name_of(supplier) + "   ·   borc " + fmt_money(debt);
    if (debt < -SETTLED) return supplier_name_of(supplier) + "   ·   avans " + fmt_money(-debt);
    return supplier_name_of(supplier);
}

}  // namespace

SupplierChoice::SupplierChoice(AppContext& ctx, ReceivingState& state, Hooks hooks)
    : ctx_(ctx), state_(state), hooks_(std::move(hooks)) {}

std::function<void(const std::string&)> SupplierChoice::while_alive(
    std::function<void(const std::string&)> fn) const {
    // Only a weak pointer to life_ is kept, so the callback does not prolong the choice. Once the
    // choice is destroyed the pointer has expired and `fn`, which captures `this`, is not run.
    return [life = std::weak_ptr<int>(life_), fn = std::move(fn)](const std::string& id) {
        if (!life.expired()) fn(id);
    };
}

Records SupplierChoice::read_suppliers() const {
    StoreInterface* store = ctx_.shop_store();
    return store ? store->list_suppliers(true) : Records{};
}

// The window is looked up by the stored path, because after a rebuild the pointer may lead to a
// destroyed widget and must not be followed to find out.
ui::Entry* SupplierChoice::box() const { return box_ && ui::window_exists(box_path_) ? box_ : nullptr; }

ui::Label* SupplierChoice::debt_lbl() const {
    return debt_lbl_ && ui::window_exists(debt_path_) ? debt_lbl_ : nullptr;
}

void SupplierChoice::attach(ui::Entry* box, ui::Label* debt_lbl, ui::Entry* paid) {
    box_ = box;
    box_path_ = box->path();
    debt_lbl_ = debt_lbl;
    debt_path_ = debt_lbl->path();
    paid_ = paid;
    paid_path_ = paid ? paid->path() : "";
    recv_suppliers = read_suppliers();
    // Cleared before the lookup, so a remembered name that no supplier carries leaves no id from
    // the former build. The name must match exactly here, letter case included. The debt stays
    // unset until _recv_supplier_changed runs.
    _recv_sup_id = nullptr;
    _recv_cur_debt.reset();
    const std::string& last = state_._recv_last_supplier;
    if (!last.empty())
        for (const Record& s : recv_suppliers)
            if (supplier_name_of(s) == last) {
                box->insert("0", last);
                _recv_sup_id = member(s, "id");
                break;
            }
    // The list first: it binds the key release of its own, which the step joins.
    ctx_.kits().suggest()._attach_suggest(
        box, [this](const std::string& q) { return _supplier_suggestions(q); },
        [this](const Record& item) { _recv_pick_supplier(member(item, "supplier")); }, true);
    // Enter is bound after the list is attached; the handler asks the list for its highlighted
    // item itself, through _suggest_enter.
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        box->bind(seq, [this](const ui::Event&) { return _recv_supplier_enter(); });
    box->bind(
        "<KeyRelease>",
        [this](const ui::Event& e) {
            _recv_supplier_typed(&e);
            return ui::Flow::Go;
        },
        true);
}

// When two names differ only in letter case, the first in list order wins. An empty or missing box
// gives null without a search.
Record SupplierChoice::_recv_supplier_id() {
    _recv_sup_id = nullptr;
    ui::Entry* e = box();
    const std::string wanted = e ? pylower(trim(e->get())) : "";
    if (!wanted.empty())
        for (const Record& s : recv_suppliers)
            if (pylower(supplier_name_of(s)) == wanted) {
                _recv_sup_id = member(s, "id");
                break;
            }
    return _recv_sup_id;
}

void SupplierChoice::show_debt(const std::string& text, const std::string& color) {
    if (ui::Label* lbl = debt_lbl()) lbl->configure(Record{{"text", text}, {"text_color", color}});
}

void SupplierChoice::_recv_supplier_changed() {
    ui::Entry* e = box();
    if (!e) return;
    const Record sid = _recv_supplier_id();
    const std::string typed = trim(e->get());
    // Remembered even when it names no supplier; the next attach then leaves the box empty, since
    // it takes only the exact name of an active one.
    state_._recv_last_supplier = typed;
    // Unset means that no balance is known, which differs from a balance of 0, so an unresolved
    // name must not keep the former supplier's debt.
    _recv_cur_debt.reset();
    StoreInterface* store = ctx_.shop_store();
    // The balance is asked from the store, as the debt in recv_suppliers dates from the last
    // reading of the list.
    if (!sid.is_null() && store) _recv_cur_debt = money(number_of(member(store->supplier_balance(sid), "debt")));
    // The totals line drops or takes the supplier's debt at once. It may not exist yet (the
    // form is still being built): the balance line is set all the same.
    try {
        if (hooks_.recalc) hooks_.recalc();
    } catch (const std::exception&) {
    }
    // Both an empty box and an unknown name come without a debt; the last argument tells them
    // apart.
    const BalanceLine line = balance_line(ctx_.look(), _recv_cur_debt, !typed.empty());
    show_debt(line.text, line.color);
}

void SupplierChoice::_recv_supplier_typed(const ui::Event* event) {
    // Without an event there is no key to test, and the box is resolved in any case.
    if (event && contains(LIST_KEYS, event->keysym)) return;
    _recv_supplier_changed();
}

void SupplierChoice::focus_paid() {
    if (paid_ && ui::window_exists(paid_path_)) paid_->focus();
}

ui::Flow SupplierChoice::_recv_supplier_enter() {
    ui::Entry* e = box();
    if (!e) return ui::Flow::Break;
    // A suggestion taken picks its supplier, which moves the focus on itself.
    if (ctx_.kits().suggest()._suggest_enter(e)) return ui::Flow::Break;
    // The text is resolved here because _recv_supplier_typed ignores the release of Enter. The
    // focus moves on even when the name is unknown.
    _recv_supplier_changed();
    focus_paid();
    return ui::Flow::Break;
}

void SupplierChoice::set_box_text(const std::string& text) {
    ui::Entry* e = box();
    if (!e) return;
    // The placeholder is removed first so that the hint does not mix with the name. Text put in by
    // code releases no key, so the callers run _recv_supplier_changed afterwards.
    e->remove_placeholder();
    e->erase("0", "end");
    e->insert("0", text);
}

void SupplierChoice::_recv_pick_supplier(const Record& supplier) {
    set_box_text(supplier_name_of(supplier));
    // While the box exists this id is provisional: the next call resolves the text again, and a
    // picked supplier that recv_suppliers lacks ends as null.
    _recv_sup_id = member(supplier, "id");
    // The box resolves the name against the form's list: the receipt's supplier is the
    // active supplier of that name.
    _recv_supplier_changed();
    focus_paid();
}

std::vector<Record> SupplierChoice::_supplier_suggestions(const std::string& q) const {
    // Names that begin with `q` go ahead of those that nmatch finds elsewhere, each group in list
    // order. Only the name is lower-cased, so `q` has to arrive in lower case.
    std::vector<Record> first, rest;
    for (const Record& s : recv_suppliers) {
        const Record item{{"supplier", s}, {"label", suggestion_label(s)}};
        if (q.empty() || pylower(supplier_name_of(s)).rfind(q, 0) == 0)
            first.push_back(item);
        else if (nmatch(q, supplier_name_of(s)))
            rest.push_back(item);
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

PickerRows SupplierChoice::picker_rows(const std::string& q) const {
    Records suppliers = read_suppliers();
    sort_for_reading(suppliers, [](const Record& s) { return supplier_name_of(s); });
    PickerRows rows;
    for (const Record& s : suppliers) {
        const std::string phone = text_of(member(s, "phone"));
        // A phone is searched for the literal text: "55" finds it anywhere in the number, but a
        // blank typed differently does not match.
        if (!q.empty() && !nmatch(q, supplier_name_of(s)) && phone.find(q) == std::string::npos) continue;
        const double debt = number_of(member(s, "debt"));
        PickerRow row;
        row.iid = text_of(member(s, "id"));
        row.values = Record::array({supplier_name_of(s), phone, fmt_money(debt)});
        if (debt > SETTLED) row.tags = {"red"};
        row.payload = s;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<ListPicker> SupplierChoice::_recv_suppliers_list() {
    ListPickerOptions opt;
    opt.ok_text = "Firmanı seç";
    opt.width = 640;
    opt.menu_fn = [this](const Record& supplier) {
        // The id is copied into the menu action, which may run after the `supplier` reference has
        // ended.
        const Record sid = member(supplier, "id");
        return std::vector<PickerMenuEntry>{
            {"✏  Düzəliş et", [this, sid](std::function<void()> done) {
                 SupplierCard::_supplier_form(ctx_, sid, while_alive([this, done](const std::string&) {
                                                 // The box and list are brought up to date before
                                                 // done() tells the picker that the edit is over.
                                                 _recv_after_supplier_edit();
                                                 done();
                                             }));
             }}};
    };
    return ListPicker::_list_picker(
        ctx_.tables(), ctx_.look(), "Firmalar",
        {{"n", "Firma", 320, "w", true}, {"t", "Telefon", 140, "w", false}, {"d", "Borcumuz", 120, "e", false}},
        [this](const std::string& q) { return picker_rows(q); },
        [this](const Record& supplier) { _recv_pick_supplier(supplier); }, std::move(opt));
}

std::shared_ptr<SupplierCard> SupplierChoice::_recv_new_supplier() {
    return SupplierCard::_supplier_form(ctx_, nullptr, while_alive([this](const std::string& id) {
                                            // The state gets the new name before the rebuild,
                                            // because the new form's attach reads it from there.
                                            // If the supplier cannot be read back, the former text
                                            // stays and the form is still rebuilt.
                                            recv_suppliers = read_suppliers();
                                            StoreInterface* store = ctx_.shop_store();
                                            const Record made = store ? store->get_supplier(id) : Record();
                                            if (made.is_object() && !made.empty())
                                                state_._recv_last_supplier = supplier_name_of(made);
                                            if (hooks_.rebuild) hooks_.rebuild();
                                        }));
}

void SupplierChoice::_recv_after_supplier_edit() {
    // Resolved against the list the box knew: a supplier just renamed is still found by
    // the name the box shows.
    const Record sid = _recv_supplier_id();
    // For a supplier renamed from A to B, the box still shows A, which the old list has just
    // resolved to the id. The store then gives B for that id, the box takes B, and the last call
    // finds B in this new list. Reading the list any earlier would lose the id.
    recv_suppliers = read_suppliers();
    ui::Entry* e = box();
    if (sid.is_null() || !e) return;
    StoreInterface* store = ctx_.shop_store();
    const Record now = store ? store->get_supplier(sid) : Record();
    if (now.is_object() && !now.empty() && supplier_name_of(now) != trim(e->get())) set_box_text(supplier_name_of(now));
    _recv_supplier_changed();
}

}  // namespace varokan::app
