// Adding the previewed invoice lines to the open receipt: the goods made for unmatched
// lines, the lines merged into the receipt, the audit entry, the supplier and the note,
// and after the window has closed the previous debt.
#include "app/screens/receiving/invoice_import/invoice_import_window.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/edition.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/data_store.h"
#include "store/dispatch.h"
#include "store/money.h"
#include "store/product_match.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* APPLY_BOX_TITLE = "Qaimə faylı";
constexpr const char* DEBT_TITLE = "Əvvəlki borc";
constexpr const char* AUDIT_ACTION = "Mal qəbulu: qaimə faylı";

bool holds(const Texts& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

// The rule comes from the operation's own spec, so the switch in the window and the move itself
// are decided alike. An unknown operation or nobody signed in means no.
bool may_move_debt(AppContext& ctx) {
    const ops::OpSpec* op = find_operation("add_supplier_opening_debt");
    if (!op || ctx.signed_in_user().is_null()) return false;
    switch (op->access.kind) {
        case AccessKind::Public:
        case AccessKind::Any:
            return true;
        case AccessKind::Right:
            return ctx._perm(op->access.keys[0]);
        case AccessKind::Section:
            // One permitted section out of the operation's list is enough; with none of them an
            // administrator still passes.
            for (const std::string& key : op->access.key_list())
                if (holds(ctx._allowed_views(), key)) return true;
            return ctx._is_admin();
        // A kind of access not named above is narrowed to administrators, so it does not open the
        // operation to everybody.
        default:
            return ctx._is_admin();
    }
}

// Lines are grouped by the normalised name: the first unmatched line makes the product, and later
// lines of that name find it in `ids` and make nothing. Two lines of one new name therefore give
// one product, with the first line's barcode and prices. A name whose product was refused is not
// in `ids`, so a later line of the same name tries again and can report a second problem.
std::map<std::string, Record> InvoiceImportWindow::make_goods(std::vector<ImportProblem>& problems) {
    StoreInterface& shop = store();
    const Record& edition_fields = ctx_.edition().STOCK_GOODS_FIELDS;
    std::map<std::string, std::string> ids;   // normalised name -> the id of the product made
    std::map<std::string, std::string> shown;  // normalised name -> the name as the line writes it
    const auto make_all = [&] {
        for (const InvoiceItem& item : state_.items) {
            const std::string nk = inv_norm(item.it.name);
            if (item.matched() || ids.count(nk)) continue;
            try {
                Record product = product_from_invoice(item.it);
                product.update(edition_fields);
                // The right side of an assignment is evaluated first, so when add_product throws,
                // no empty entry is left under `nk`. The ids.count test above and the search below
                // rely on that.
                ids[nk] = shop.add_product(product);
                shown[nk] = item.it.name;
            } catch (const std::exception& e) {
                problems.push_back({item.it.name, e.what()});
            }
        }
    };
    // A store of this computer writes the goods in one transaction (each product in a
    // savepoint of its own, so a refused one leaves the others) and reads its product list
    // once afterwards rather than after each product.
    if (auto* own = dynamic_cast<DataStore*>(&shop)) {
        {
            // The inner braces end `bulk` once the transaction is finished and before the product
            // list is read again.
            const BulkProducts bulk(*own);
            own->conn().transaction(make_all);
        }
        if (!ids.empty()) own->reload_products();
    } else {
        make_all();
    }
    std::map<std::string, std::string> names;  // id -> normalised name
    // Turned round so that one pass over the product list can pick out the new goods by their ids.
    for (const auto& [nk, id] : ids) names[id] = nk;
    std::map<std::string, Record> made;
    for (const Record& p : *shop.products())
        if (const auto at = names.find(text_of(member(p, "id"))); at != names.end()) made[at->second] = p;
    // A product that got an id but is not in the list is reported here; its lines then find
    // nothing in the result and stay out of the receipt.
    for (const auto& [nk, id] : ids)
        if (!made.count(nk)) problems.push_back({shown[nk], "yeni mal mallar siyahısında tapılmadı"});
    return made;
}

// `added` counts invoice lines and `created` counts products: two unmatched lines of one new name
// give 2 and 1. An invoice line that joins a line already on the receipt counts as added too.
void InvoiceImportWindow::add_lines(std::vector<ImportProblem>& problems, int& added, int& created) {
    ReceivingLines& lines = screen_.state().recv_lines;
    std::map<std::string, Record> made;  // normalised name -> the product made for it now
    if (new_var->get()) {
        made = make_goods(problems);
        created = static_cast<int>(made.size());
    }
    for (const InvoiceItem& item : state_.items) {
        const Record* product = &item.product;
        if (!item.matched()) {
            const auto at = made.find(inv_norm(item.it.name));
            // Reached with the switch for new goods off, which skips the line without a problem
            // entry, and for a name whose product could not be made, which make_goods has already
            // reported.
            if (at == made.end()) continue;
            product = &at->second;
        }
        add_invoice_line(lines, *product, item.it);
        ++added;
    }
}

// Gives the id of the supplier found or made, or null when the switch is off, the name is blank,
// the form has no supplier box or the firm was refused. The caller uses the id for the debt.
Record InvoiceImportWindow::write_supplier(std::vector<ImportProblem>& problems) {
    const std::string sname = trim(sup_e->get());
    if (!sup_var->get() || sname.empty() || !screen_.supplier().box()) return nullptr;
    StoreInterface& shop = store();
    const std::string wanted = inv_norm(sname);
    Record sid;
    // Asked with false, while the form's own list below is asked with true: the search has to see
    // inactive firms as well, or one of them would be taken for missing and added a second time.
    for (const Record& s : shop.list_suppliers(false)) {
        if (inv_norm(member(s, "name")) != wanted) continue;
        // An inactive supplier is not written on a receipt: the form could not resolve it,
        // and a debt moved to it would go where nobody sees it.
        if (!truth_of(member(s, "active"))) {
            problems.push_back({text_of(member(s, "name")), "firma aktiv deyil — qəbula yazılmadı"});
            return nullptr;
        }
        sid = member(s, "id");
        break;
    }
    if (sid.is_null()) {
        // The answer is read as a pair of id and error text. Anything shorter, or a second entry
        // that is not null, counts as a failure, and the error text is passed on when there is
        // one.
        const Record made = shop.add_supplier(sname);
        if (!made.is_array() || made.size() < 2 || !made[1].is_null()) {
            problems.push_back({sname, made.is_array() && made.size() > 1 ? text_of(made[1]) : "firma yaradılmadı"});
            return nullptr;
        }
        sid = made[0];
    }
    SupplierChoice& choice = screen_.supplier();
    // The form's list is read again before the pick, so that a supplier made a moment ago is in
    // it.
    choice.recv_suppliers = shop.list_suppliers(true);
    const Record sup = shop.get_supplier(sid);
    if (sup.is_object() && !sup.empty()) choice._recv_pick_supplier(sup);
    return sid;
}

// Only a blank note is filled, so text the user has typed stays. Nothing is written either when
// the invoice has neither a number nor a date.
void InvoiceImportWindow::write_note() {
    ui::Entry* note = screen_.form().note;
    const std::string text = invoice_note(meta_);
    if (note && !text.empty() && trim(note->get()).empty()) note->insert("0", text);
}

void InvoiceImportWindow::apply() {
    if (!win || state_.items.empty()) return;
    const std::shared_ptr<InvoiceImportWindow> keep = self_;  // closing lets the window go
    // `screen_` is a plain reference, so the life token has to be asked before the screen is
    // touched. The order of the two tests keeps supplier() from being called on a screen that has
    // gone.
    if (!screen_alive() || !screen_.supplier().box()) {
        ctx_.dialogs().warning(APPLY_BOX_TITLE, "Mal qəbulu ekranı bağlanıb — qaiməni yenidən açın.");
        return;
    }
    std::vector<ImportProblem> problems;
    int added = 0, created = 0;
    add_lines(problems, added, created);
    screen_._recv_redraw();
    // Written once the lines are in the receipt and before the supplier step, so the entry exists
    // even if that step throws.
    store().audit(AUDIT_ACTION, file_name() + " • " + std::to_string(added) + " sətir • yeni mal " +
                                           std::to_string(created));
    Record sid = write_supplier(problems);
    write_note();
    // Read now because close() sets `debt_var` to null.
    const bool debt = debt_var && debt_var->get();
    // From here on the widgets are gone, but `keep` still holds the object, so `ctx_`, `screen_`
    // and `meta_` can be used to the end of the method.
    close();
    if (!problems.empty()) ctx_.dialogs().warning(APPLY_BOX_TITLE, problems_text(problems));
    if (!debt) return;
    // When the window wrote no supplier, the debt goes to the one the receiving form shows at this
    // moment.
    if (sid.is_null()) sid = screen_.supplier()._recv_supplier_id();
    move_debt(sid);
}

void InvoiceImportWindow::move_debt(const Record& sid) {
    if (sid.is_null()) {
        ctx_.dialogs().warning(DEBT_TITLE, "Borcu köçürmək üçün firma seçilməlidir — borc yazılmadı.");
        return;
    }
    // Without a previous debt on the invoice, or while the screen's edit state is open, the move
    // ends without a message.
    if (!meta_.prev_debt || screen_.state().edit.open()) return;
    // Asked again although the switch was offered under the same rule: the window takes no grab,
    // so the signed-in user may have changed since it opened.
    if (!may_move_debt(ctx_)) {
        ctx_.dialogs().warning(DEBT_TITLE, "Əvvəlki borcu yalnız Admin köçürə bilər — borc yazılmadı.");
        return;
    }
    try {
        StoreInterface& shop = store();
        const double ours = money(number_of(member(shop.supplier_balance(sid), "debt")));
        // Only the gap between the invoice's figure and the store's own balance is written, not
        // the whole previous debt.
        const std::optional<double> diff = debt_difference(*meta_.prev_debt, ours);
        if (!diff) return;
        const Record& user = ctx_.signed_in_user();
        shop.add_supplier_opening_debt(sid, *diff, member(user, "full_name"), member(user, "username"),
                                        debt_note(meta_));
        // The supplier is the same but its debt has changed, so the form's supplier step is run
        // again.
        screen_.supplier()._recv_supplier_changed();
    } catch (const std::exception& e) {
        ctx_.dialogs().error(DEBT_TITLE, e.what());
    }
}

}  // namespace varokan::app
