// The card's barcodes: in-store codes, extra barcodes scanned one after another, the scan
// feedback, and for goods sold by weight their PLU and the label barcode that follows from
// it. Nothing is written to the store here; the save refuses what conflicts, this only
// shows it.
#include <algorithm>
#include <memory>
#include <set>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/screens/product_card/card_actions.h"
#include "store/barcode_rules.h"
#include "store/product_codes.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const PLU_HELP =
    "Tərəzidə mal bu PLU ilə yazılır (1C-dən keçəndə köhnə kodu saxlayın). Kassada çəki barkodu "
    "oxunanda miqdar avtomatik hesablanır.";

ProductList loaded(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    ProductList list = store ? store->products() : nullptr;
    return list ? list : std::make_shared<const Records>();
}

std::string rstrip(std::string s) {
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

void set_text(ui::Entry* e, const std::string& text) {
    e->erase("0", "end");
    if (!text.empty()) e->insert("0", text);
}

void show_line(ui::Label* lbl, const std::string& text, const std::string& color) {
    if (lbl) lbl->configure(Record{{"text", text}, {"text_color", color}});
}

// `text` then another code, with the ", " this card writes between codes.
std::string with_code(const std::string& text, const std::string& code) {
    const std::string t = rstrip(text);
    if (t.empty()) return code;
    return t + (t.back() == ',' ? " " : ", ") + code;
}

bool is_kg_default(const std::string& unit) {
    const std::string u = trim(unit);
    return u.empty() || u == "ədəd" || u == "porsiya";
}

// The PLU's info line: another product holding it, a missing PLU, or the scale code the
// product is sold under (`label`) with what the PLU does.
void show_plu_info(ui::Label* info, const std::string& plu, const std::optional<Record>& other,
                   const std::string& label) {
    if (other)
        show_line(info,
                  "✗ PLU " + plu + " artıq \"" + text_of(member(*other, "name")) + "\" malındadır",
                  COLOR_RED);
    else if (plu.empty())
        show_line(info, "PLU yazın", COLOR_RED);
    else
        show_line(info, label + "\n" + PLU_HELP, COLOR_EMERALD);
}

}  // namespace

void CardCodes::gen_barcode() {
    std::set<std::string> taken;
    for (const Record& p : *loaded(ctx_)) {
        const std::string code = text_of(member(p, "barcode"));
        if (!code.empty()) taken.insert(code);
    }
    set_text(f_.barcode_e, generate_internal_barcode(taken));
}

void CardCodes::show_alts(bool focus) {
    if (f_.add_btn && f_.add_btn->manager() == "grid") f_.add_btn->grid_forget();
    if (f_.alt_box) f_.alt_box->columnconfigure(1, Record{{"weight", 1}});
    f_.alt_lbl->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", Record::array({0, 8})}});
    f_.alt_e->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}});
    if (!focus) return;
    f_.alt_e->focus();
    f_.alt_e->icursor("end");
}

ui::Flow CardCodes::alt_scan() {
    const std::string t = rstrip(f_.alt_e->get());
    if (!t.empty() && t.back() != ',') {
        set_text(f_.alt_e, t + ", ");
        f_.alt_e->icursor("end");
    }
    return ui::Flow::Break;
}

void CardCodes::on_code(const std::string& code) {
    const std::optional<Record> owner = barcode_owner(*loaded(ctx_), code, f_.pid);
    if (owner)
        show_line(f_.bc_lbl,
                  "✗ Bu barkod artıq \"" + text_of(member(*owner, "name")) + "\" malındadır",
                  COLOR_RED);
    else
        show_line(f_.bc_lbl, "✓ Barkod oxundu: " + code, COLOR_EMERALD);
}

void CardCodes::on_plu_typed() {
    // Every key release lands here, also the Tab or Enter that brought the focus in: only a
    // PLU that changed counts as the user's change of it.
    const std::string before = f_.plu;
    f_.plu = clean_plu(f_.plu_e->get());
    show_plu(f_.plu != before);
}

void CardCodes::on_weighed() {
    // The card runs this once while it opens a weighed product; every later run is the
    // user's tick or untick.
    const bool opening = !weighed_seen_ && truth_of(member(f_.product, "weighed"));
    weighed_seen_ = true;
    if (!f_.weighed_var->on()) {
        f_.plu_box->grid_remove();
        return;
    }
    if (f_.plu.empty()) {
        StoreInterface* store = ctx_.shop_store();
        f_.plu = store ? store->next_plu() : next_free_plu({});
    }
    if (f_.unit_e && is_kg_default(f_.unit_e->get())) {
        f_.unit_e->erase();
        f_.unit_e->insert("kq");
    }
    set_text(f_.plu_e, f_.plu);
    f_.plu_box->grid(Record{{"row", 11},
                            {"column", 0},
                            {"columnspan", 2},
                            {"sticky", "w"},
                            {"pady", Record::array({8, 0})}});
    show_plu(!opening);
}

void CardCodes::show_plu(bool user) {
    const std::string plu = f_.plu;
    const std::string cur = trim(f_.barcode_e->get());
    const bool short_code = is_scale_code(cur);
    const std::string code = plu.empty() ? "" : make_weight_barcode(short_code ? cur : plu);
    const std::optional<ScaleReading> sc = parse_scale_barcode(cur);
    const bool same_plu = sc && plu_key(sc->item) == plu_key(plu);
    // A product opened with a barcode keeps it: the label barcode goes only into an empty
    // field then. A change of the user's moves an ordinary code aside rather than losing it.
    if (!code.empty() && !short_code && !same_plu && (user || cur.empty())) {
        if (!cur.empty() && !sc) keep_as_extra(cur);
        set_text(f_.barcode_e, code);
    }
    const std::optional<Record> other =
        plu.empty() ? std::nullopt : plu_conflict(*loaded(ctx_), plu, f_.pid);
    const std::string shown = trim(f_.barcode_e->get());
    const std::string label = short_code ? "tərəzi kodu: " + cur + " (barkodda) · etiket: " + code
                                         : "tərəzi barkodu: " + (shown.empty() ? code : shown);
    show_plu_info(f_.plu_info, plu, other, label);
}

void CardCodes::keep_as_extra(const std::string& code) {
    if (!f_.alt_e) return;
    const Texts have = split_barcodes(f_.alt_e->get());
    if (std::find(have.begin(), have.end(), code) != have.end()) return;
    show_alts(false);
    set_text(f_.alt_e, with_code(f_.alt_e->get(), code));
}

}  // namespace varokan::app
