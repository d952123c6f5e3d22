// Posting the document: the lines checked and read, the supplier found, the question, then
// the store writes a new document or replaces the one under correction; afterwards the
// editor is empty and the stored document opens in the viewer.
#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/look/colors.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/screens/stockdocs/typed_number.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/option_menu.h"

namespace varokan::app {

namespace {

// A string comes back as stored and null as an empty text; other values go through text_of, so a
// count held as a number is read the same way as a typed one.
std::string text_field(const Record& ln, const char* key) {
    const Record& v = member(ln, key);
    return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : text_of(v);
}

}  // namespace

// Reads the lines in table order into the array the store gets: product_id with counted for a
// stocktake, with quantity for the other kinds, plus cost for a supplier return. One unreadable
// number shows a warning with the product's name and gives nullopt, so a document is not posted in
// part.
std::optional<Record> StockDocsScreen::posted_items(const std::string& k) {
    Record items = Record::array();
    for (const Record& ln : state().sd_lines) {
        const Record& p = member(ln, "product");
        const std::string name = text_of(member(p, "name"));
        Record item{{"product_id", member(p, "id")}};
        if (k == "inventory") {
            const std::string typed = trim(text_field(ln, "counted"));
            // A blank count means the product was not counted, so its line is left out rather than
            // posted as zero. A typed 0 is kept and says that none were found.
            if (typed.empty()) continue;
            const std::optional<double> counted = _sd_num(typed, std::nullopt);
            if (!counted) {
                ctx_.dialogs().warning("Sənəd", name + ": sayı düzgün yazın.");
                return std::nullopt;
            }
            item["counted"] = *counted;
        } else {
            // There is no fallback here: a qty that gives no number stops the posting, while
            // out_row in the table passes 0.0 as its fallback.
            const std::optional<double> q = _sd_num(member(ln, "qty"), std::nullopt);
            if (!q) {
                ctx_.dialogs().warning("Sənəd", name + ": sayı düzgün yazın.");
                return std::nullopt;
            }
            item["quantity"] = *q;
            if (k == "supplier_return") {
                // The fallback is the cost in the line's own product record, the same as in
                // out_row, so the table's amount and the posted cost start from one price.
                const std::optional<double> cost =
                    _sd_num(member(ln, "cost"), number_of(member(p, "cost")));
                if (!cost) {
                    ctx_.dialogs().warning("Sənəd", name + ": qiyməti düzgün yazın.");
                    return std::nullopt;
                }
                item["cost"] = *cost;
            }
        }
        items.push_back(std::move(item));
    }
    // When the document has lines, this is reached by a stocktake whose counts are all blank; the
    // other kinds add an item for each line or have returned already.
    if (items.empty()) {
        ctx_.dialogs().warning("Sənəd", "Heç bir sətirdə say yazılmayıb.");
        return std::nullopt;
    }
    return items;
}

// Looks for the typed firm in three steps, each looser than the last: the exact name, the same
// name under pylower, then a part of a name.
std::optional<Record> StockDocsScreen::chosen_supplier() {
    std::string name = alive(form_.supplier) ? trim(form_.supplier->get()) : "";
    Record id;
    for (const auto& [n, sid] : _sd_suppliers)
        if (n == name) id = sid;
    if (id.is_null()) {
        const std::string low = pylower(name);
        Texts found;
        for (const auto& [n, sid] : _sd_suppliers)
            if (pylower(n) == low) found.push_back(n);
        // Parts of names are tried when no whole name matches, so "alfa" finds "Alfa" even if
        // "Alfa Plus" is listed too. The text must not be empty, since an empty one is found in
        // every name.
        if (found.empty() && !low.empty())
            for (const auto& [n, sid] : _sd_suppliers)
                if (pylower(n).find(low) != std::string::npos) found.push_back(n);
        // Several candidates are left to the user: "al" with the firms "Alfa" and "Aldo" picks
        // neither and ends in the warning.
        if (found.size() == 1) {
            name = found.front();
            for (const auto& [n, sid] : _sd_suppliers)
                if (n == name) id = sid;
            // The entry gets the full name, so the user can see which firm the text was taken for
            // before the question comes.
            form_.supplier->erase("0", "end");
            form_.supplier->insert("0", name);
        }
    }
    if (id.is_null()) {
        ctx_.dialogs().warning("Firmaya qaytarma",
                               "Firmanı siyahıdan seçin (adını yazın — uyğun firmalar çıxacaq).");
        return std::nullopt;
    }
    state()._sd_last_supplier = name;
    return id;
}

// The checks run before the question, and those that fail have already told the user why, hence
// the bare returns.
void StockDocsScreen::_sd_confirm() {
    const std::string k = kind();
    if (state().sd_lines.empty()) {
        _sd_flash("Sənəd boşdur", COLOR_AMBER);
        return;
    }
    const std::optional<Record> items = posted_items(k);
    if (!items) return;
    Record supplier_id;
    if (k == "supplier_return") {
        const std::optional<Record> id = chosen_supplier();
        if (!id) return;
        supplier_id = *id;
    }
    // A transfer leaves the common path here because _sd_transfer asks its own question and writes
    // through transfer_out; going on would ask again and post a second document for the same
    // goods.
    if (k == "transfer") {
        if (alive(form_.target)) state()._sd_last_target = form_.target->get();
        if (state().transfer)
            state().transfer(*items);
        else
            _sd_transfer(*items);
        return;
    }
    const std::string title = sd_kind_title(ctx_.edition().SD_KINDS, k);
    if (!ctx_.dialogs().ask_yes_no(title, title + " təsdiqlənsin?\n\nStok dərhal dəyişəcək."))
        return;
    post(k, *items, supplier_id);
}

void StockDocsScreen::post(const std::string& k, const Record& items, const Record& supplier_id) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    SdState& st = state();
    const Record& user = ctx_.signed_in_user();
    const std::string full_name = text_of(member(user, "full_name"));
    const std::string username = text_of(member(user, "username"));
    const std::string note = alive(form_.note) ? form_.note->get() : "";
    const std::string title = sd_kind_title(ctx_.edition().SD_KINDS, k);
    std::string did;
    try {
        // The correction applies when its kind equals the one being posted; with another kind
        // chosen, a new document is added instead. A correction passes no number and no location.
        if (st._sd_editing.is_object() && text_of(member(st._sd_editing, "kind")) == k) {
            did = store->edit_stock_doc(member(st._sd_editing, "id"), items, supplier_id, note,
                                        full_name, username);
        } else {
            // The proposed number goes as none, so that two tills posting at once each get
            // a number of their own; a number the user typed goes as typed.
            std::string no = alive(form_.no) ? form_.no->get() : "";
            if (trim(no) == form_.proposed_no) no.clear();
            const std::string loc = loc_now();
            // Only a stocktake with a location names a place: "Anbar" goes as "wh", any other
            // non-empty location as "store".
            const std::string location =
                k == "inventory" && !loc.empty() ? (loc == "Anbar" ? "wh" : "store") : "";
            did = store->add_stock_doc(k, items, supplier_id, no, note, full_name, username,
                                       location);
        }
    } catch (const ValidationError& e) {
        // A refusal leaves the lines, the correction and the form as they are, so the user can
        // amend them and post again.
        ctx_.dialogs().warning(title, e.what());
        return;
    } catch (const PermissionError& e) {
        ctx_.dialogs().warning(title, e.what());
        return;
    }
    // Reached once the store has accepted the document. Both are cleared before the body is
    // rendered, so that the editor comes up empty and the next posting adds a document instead of
    // editing this one again.
    st._sd_editing = nullptr;
    st.sd_lines.clear();
    _sd_render_body();
    open_doc(did);
}

void StockDocsScreen::open_doc(const std::string& did) { sd_show_doc(ctx_, did); }

}  // namespace varokan::app
