/*
 * Builds and runs the window in which a product is added or edited. The request and the stored
 * product go into the shared form state f, the builders turn them into widgets kept in f, and the
 * helpers for picture, category, prices and codes work on that same f. Build order matters: a
 * helper is made after the widgets it needs, the opening texts are recorded once the inputs are
 * filled, and sizing and key bindings come last. The card holds a reference to itself until its
 * window goes, and close() clears f before destroying the window.
 */
#include "app/screens/product_card/product_card.h"

#include <algorithm>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/edition.h"
#include "app/kits/form_keys.h"
#include "app/kits/pct_labels.h"
#include "app/kits/scan_capture.h"
#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_card/card_values.h"
#include "app/screens/products/product_windows.h"
#include "app/shell/screen_memory.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/pricing.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Decides two things: which modes has_card accepts, and whether a new product starts with the unit
// "ədəd" or "porsiya".
const Texts RETAIL_MODES = {"market", "aptek", "telefon", "geyim"};

// Tab and Enter move the focus on the press, so their release arrives in the field just entered.
// Without this test, merely stepping into a price field would count as typing there.
bool is_skipped_key(const std::string& keysym) {
    return keysym == "Tab" || keysym == "ISO_Left_Tab" || keysym == "Return" || keysym == "KP_Enter";
}

// A key release that edits the entry runs `action`; moving between fields does not.
void on_typing(ui::Entry* e, std::function<void()> action) {
    e->bind("<KeyRelease>", [action = std::move(action)](const ui::Event& ev) {
        if (!is_skipped_key(ev.keysym)) action();
        return ui::Flow::Go;
    });
}

// "YYYY-MM-DD" as "DD.MM.YYYY"; any other text as it is.
std::string day_first(const std::string& iso) { return dmy_text(iso); }

std::string joined(const Texts& codes, const std::string& sep) {
    std::string out;
    // The separator goes in front of a code once something is already written: "a" and "b" with ",
    // " give "a, b", and an empty list gives an empty text.
    for (const std::string& c : codes) out += (out.empty() ? "" : sep) + c;
    return out;
}

}  // namespace

// ----- opening -----

std::shared_ptr<ProductCard> ProductCard::_open_product_form(AppContext& ctx, const ProductFormRequest& request,
                                                             ProductSaved on_saved) {
    std::shared_ptr<ProductCard> card(new ProductCard(ctx, request, std::move(on_saved)));
    // The card owns itself from here on. The hooks set in install() drop the returned pointer, so
    // without this reference the card would be deleted while its window is still open.
    card->self_ = card;
    card->build();
    return card;
}

ProductCard::ProductCard(AppContext& ctx, const ProductFormRequest& request, ProductSaved on_saved)
    : ctx_(ctx) {
    f.pid = request.pid;
    f.on_saved = std::move(on_saved);
    f.barcode = request.barcode;
    f.preset = request.preset;
    // Without a store, or with an id that no listed product carries, f.product stays as it was
    // made and the fields read from it come out empty. The search stops at the first product with
    // the id.
    if (StoreInterface* store = ctx_.shop_store(); store && !f.pid.empty()) {
        if (const ProductList list = store->products()) {
            for (const Record& p : *list)
                if (text_of(member(p, "id")) == f.pid) {
                    f.product = p;
                    break;
                }
        }
    }
}

bool ProductCard::has_card(const std::string& mode) {
    return std::find(RETAIL_MODES.begin(), RETAIL_MODES.end(), mode) != RETAIL_MODES.end();
}

void ProductCard::install(AppContext& ctx) {
    // Both hooks keep this pointer, so the context has to outlive them. One hook opens the card by
    // product id alone, the other passes on a whole request with its barcode and preset.
    AppContext* c = &ctx;
    product_windows().product_form = [c](const std::string& pid, std::function<void(const std::string&)> saved) {
        ProductFormRequest request;
        request.pid = pid;
        _open_product_form(*c, request, std::move(saved));
    };
    ctx.memory().recv.product_form = [c](const ProductFormRequest& request, ProductSaved saved) {
        _open_product_form(*c, request, std::move(saved));
    };
}


void ProductCard::build() {
    build_window();
    // The order of these calls is the order of packing: the buttons claim the bottom edge first,
    // then heading and picture row stack from the top, and the fields get the height that is left.
    // fit() measures the finished form, and wire_keys() needs the fields collected in walk and the
    // helpers made by build_form().
    build_buttons();
    build_heading();
    f.img_state = CardPictureChange{};
    picture = std::make_unique<CardPicture>(ctx_, f);
    picture->build_row(f.card);
    build_form();
    fit();
    wire_keys();
    ui::Toplevel* w = f.win;
    // Tk refuses a grab on a window that is not yet viewable, so the grab waits until the window
    // has had time to appear.
    w->after(GRAB_MS, [w] { w->grab_set(); });
    w->after(FOCUS_MS, [this] { focus_name(); });
}

void ProductCard::build_window() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    f.win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    f.win->title(editing() ? EDIT_TITLE : NEW_TITLE);
    // Just a starting size; fit() works out the real one when the fields exist.
    f.win->geometry(ctx_.mode() == "market" ? "500x690" : "500x650");
    f.win->transient(main);
    // The card ends with its window, however the window goes.
    f.win->bind("<Destroy>", [this, path = f.win->path()](const ui::Event& e) {
        // A binding on a toplevel also hears the events of the widgets inside it, so the path is
        // compared: otherwise the first child destroyed would end the card. The path is copied
        // because close() clears f before the window goes. On that route self_ has already been
        // moved away and the reset does nothing.
        if (e.widget == path) self_.reset();
        return ui::Flow::Go;
    });
    f.card = f.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    f.card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 16}});
}

void ProductCard::build_buttons() {
    Look& look = ctx_.look();
    auto* row = f.card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Packed first, so that it keeps its place when the window is shorter than the card.
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 16}});
    // The shared uniform group keeps both buttons equally wide, whatever their texts.
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    cancel_btn = row->make<ui::Button>(Record{{"text", "Ləğv Et"},
                                              {"font", font_spec(14)},
                                              {"height", 42},
                                              {"corner_radius", 12},
                                              {"fg_color", look._bg()},
                                              {"hover_color", look._border()},
                                              {"text_color", look._text()}},
                                       [this] { close(); });
    cancel_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
    save_btn = row->make<ui::Button>(Record{{"text", editing() ? "✓  Yadda Saxla" : "✓  Əlavə Et"},
                                            {"font", font_spec(14, true)},
                                            {"height", 42},
                                            {"corner_radius", 12},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     [this] { save(); });
    save_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({6, 0})}});
}

void ProductCard::build_heading() {
    Look& look = ctx_.look();
    heading = f.card->make<ui::Label>(Record{{"text", editing() ? EDIT_TITLE : NEW_HEADING},
                                             {"font", font_spec(18, true)},
                                             {"text_color", look._text()}});
    heading->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({16, 0})}});
    // Stock is shown here as text and has no input on the card, so card_inputs never reports it.
    const std::string note = found() ? "Stokda: " + fmt_qty(member(f.product, "stock")) + " " + field("unit") +
                                           "  •  stok yalnız Mal qəbulu ilə artır"
                                     : NEW_STOCK_NOTE;
    stock_note = caption(f.card, note, 12);
    stock_note->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({2, 8})}});
}

void ProductCard::build_form() {
    // The fields scroll when the card with all of them is taller than the screen allows
    // (a weighed product with expiry, box and extra barcodes on a 768-pixel screen).
    form_view = f.card->make<ui::ScrollableFrame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"border_width", 0}, {"height", 100}});
    // Packed after the buttons, the heading and the picture row, so it takes what they leave. The
    // height of 100 given above holds until fit() replaces it.
    form_view->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}});
    f.form = form_view->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    f.form->pack(Record{{"fill", "x"}, {"expand", true}});
    f.form->columnconfigure(0, Record{{"weight", 1}, {"uniform", "f"}});
    f.form->columnconfigure(1, Record{{"weight", 1}, {"uniform", "f"}});
    // Grid rows are given explicitly, so this order does not decide where fields stand; it decides
    // their order in walk and what exists for the next step. build_alt_box makes the frame that
    // expiry and box rows go into, and build_plu makes weighed_var, which build_checks binds to
    // its check box.
    build_name_and_category();
    build_prices();
    build_unit_row();
    build_barcode();
    build_alt_box();
    build_expiry();
    build_box();
    build_plu();
    build_checks();
    // Taken when the inputs hold their opening texts: one filled later would look like a change by
    // the user. It also comes before on_weighed(), so anything that call writes into an input
    // counts as a difference from the opening state.
    opening_ = card_inputs(f);
    if (f.weighed_var->on()) codes->on_weighed();
}

// ----- the fields -----

void ProductCard::build_name_and_category() {
    Look& look = ctx_.look();
    // The preset is used for the name of a new product; a stored product shows its own name even
    // when a preset came with the request.
    const std::string name = found() ? field("name") : text_of(member(f.preset, "name"));
    f.name_e = add_field("Məhsul adı", 0, 0, name);
    caption(f.form, "Kateqoriya")
        ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", Record::array({10, 0})}});
    f.cat_e = entry(f.form, 38, "yazın — uyğun kateqoriyalar çıxacaq");
    f.cat_e->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({10, 0})}});
    if (found() && !field("category").empty()) f.cat_e->insert("0", field("category"));
    walk.push_back(f.cat_e);
    // Made once cat_e stands in f, because the helper works on the form state it is given here.
    category = std::make_unique<CardCategory>(ctx_, f);
}

void ProductCard::build_prices() {
    auto* row1 = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row1->grid(Record{{"row", 2}, {"column", 0}, {"rowspan", 2}, {"columnspan", 2}, {"sticky", "ew"}});
    // The weights share one uniform group, so the widths keep the ratio 5 : 3 : 5 whatever the
    // texts: 260 pixels give 100, 60 and 100 before padding.
    row1->columnconfigure(0, Record{{"weight", 5}, {"uniform", "r1"}});
    row1->columnconfigure(1, Record{{"weight", 3}, {"uniform", "r1"}});
    row1->columnconfigure(2, Record{{"weight", 5}, {"uniform", "r1"}});
    // A new product gives an empty text here, which leaves the placeholder "0.00" visible instead
    // of a typed zero.
    const auto money_text = [this](const char* key) { return found() ? num_txt(member(f.product, key)) : ""; };
    f.cost_e = r1_field(row1, "Alış / maya (₼)", 0, money_text("cost"), "0.00");
    // The markup starts empty because it is derived: mk_from_prices() below works it out from cost
    // and price. It is not a stored product field, and card_inputs leaves it out.
    f.mk_e = r1_field(row1, "Natsenka %", 1, "", "%");
    f.price_e = r1_field(row1, "Satış qiyməti (₼)", 2, money_text("price"), "0.00");
    f.keep_price = found() && setting_on("pf_keep_price");
    prices = std::make_unique<CardPrices>(ctx_, f);
    on_typing(f.cost_e, [this] { prices->on_cost(); });
    on_typing(f.mk_e, [this] { prices->price_from_mk(); });
    on_typing(f.price_e, [this] { prices->mk_from_prices(); });
    // Text put in by the program causes no key release, so the handlers above have not run yet and
    // the markup has to be worked out once by hand.
    prices->mk_from_prices();
    // Comes after the filling because a disabled Tk entry ignores insertions and deletions.
    lock_prices();
}

void ProductCard::lock_prices() {
    // On a new product all three fields stay open, whatever rights the user has.
    if (!found()) return;
    const Record muted{{"state", "disabled"}, {"text_color_disabled", ctx_.look()._muted()}};
    // Cost and price follow different rights. A user with "product_edit" who is not an admin can
    // change price and markup of a stored product but not its cost.
    if (!ctx_._is_admin()) f.cost_e->configure(muted);
    if (!ctx_._perm("product_edit")) {
        f.price_e->configure(muted);
        f.mk_e->configure(muted);
    }
}

void ProductCard::build_unit_row() {
    f.default_unit = has_card(ctx_.mode()) ? "ədəd" : "porsiya";
    auto* row2 = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row2->grid(Record{{"row", 4}, {"column", 0}, {"rowspan", 2}, {"columnspan", 2}, {"sticky", "ew"}});
    const std::string min_stock = found() ? num_txt(member(f.product, "min_stock")) : "0";
    f.min_stock_e = small_field(row2, "Min. stok", 0, min_stock);
    // This column shares the group "r2" with the small fields, which weigh 1 each. With the
    // wholesale field the ratio is 1 : 2 : 1, so 400 pixels give 100, 200 and 100 before padding;
    // without it, it is 1 : 3.
    row2->columnconfigure(1, Record{{"weight", market_like() ? 2 : 3}, {"uniform", "r2"}});
    // Set before build_unit_control(), which reads it to choose between a fixed label and a
    // choice.
    f.unit_lock = found() && !ctx_._perm("product_edit");
    build_unit_control(row2);
    if (market_like()) {
        const double ws = number_of(member(f.product, "wholesale_price"));
        // A wholesale price of 0 is shown as an empty field, so the placeholder appears instead of
        // a price of nothing.
        f.ws_e = small_field(row2, "Topdan (₼)", 2, ws != 0 ? num_txt(ws) : "", "0.00");
        _select_on_focus(f.ws_e);
        _select_on_focus(f.min_stock_e);
        if (found() && !ctx_._perm("product_edit"))
            f.ws_e->configure(Record{{"state", "disabled"}, {"text_color_disabled", ctx_.look()._muted()}});
    }
    // Comes last because it takes a reference to unit_var, which build_unit_control() creates.
    f.unit_e = std::make_unique<UnitProxy>(*f.unit_var, f.unit_lock);
}

void ProductCard::build_unit_control(ui::Widget* row2) {
    Look& look = ctx_.look();
    unit_caption = row2->make<ui::Label>(Record{{"text", f.unit_lock ? "Vahid  (dəyişmir)" : "Vahid"},
                                                {"font", font_spec(13)},
                                                {"text_color", look._muted()}});
    unit_caption->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"padx", 10}, {"pady", Record::array({12, 0})}});
    f.units = unit_choices();
    const std::string unit = field("unit");
    // Made even when the unit is locked and no control is bound to it: UnitProxy and card_inputs
    // read the unit from this variable in both cases.
    f.unit_var = std::make_unique<ui::Variable>(unit.empty() ? f.default_unit : unit);
    const Record place{{"row", 1}, {"column", 1}, {"sticky", "ew"}, {"padx", 10}};
    if (f.unit_lock) {
        unit_locked = row2->make<ui::Label>(Record{{"text", "🔒  " + unit},
                                                   {"font", font_spec(14, true)},
                                                   {"height", 38},
                                                   {"fg_color", look._bg()},
                                                   {"corner_radius", 10},
                                                   {"anchor", "w"}});
        unit_locked->grid(place);
        return;
    }
    Record values = Record::array();
    for (const std::string& u : f.units) values.push_back(u);
    // The choice is tied to unit_var by the variable's name, so a click changes the value that
    // card_inputs reads without a callback.
    unit_choice = row2->make<ui::SegmentedButton>(
        Record{{"values", values}, {"variable", f.unit_var->name()}, {"height", 38}});
    unit_choice->grid(place);
}

Texts ProductCard::unit_choices() const {
    const std::string& mode = ctx_.mode();
    Texts units;
    if (mode == "geyim") {
        units = {"ədəd", "kq", "metr"};
    } else if (mode == "aptek") {
        units = {"qutu", "ədəd", "blister", "flakon", "metr"};
    } else if (market_like()) {
        units = UNITS();
    } else {
        // Modes outside the lists above get "porsiya" in front of the common units, in line with
        // the default unit of modes that has_card rejects.
        units = {"porsiya"};
        for (const std::string& u : UNITS()) units.push_back(u);
    }
    const std::string unit = field("unit");
    // A stored unit that the mode does not offer is added at the end, or the choice could not show
    // it. In "geyim" a product kept in "litr" gets ədəd, kq, metr, litr; a unit already in the
    // list is not doubled.
    if (found() && !unit.empty() && std::find(units.begin(), units.end(), unit) == units.end())
        units.push_back(unit);
    return units;
}

void ProductCard::build_barcode() {
    Look& look = ctx_.look();
    f.bc_lbl = f.form->make<ui::Label>(Record{{"text", "Barkod  —  skanerlə istənilən xanada oxuda bilərsiniz"},
                                              {"font", font_spec(13)},
                                              {"text_color", look._muted()}});
    f.bc_lbl->grid(Record{{"row", 6}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}, {"pady", Record::array({12, 0})}});
    f.barcode_e = entry(f.form, 38, "boş da ola bilər");
    f.barcode_e->grid(Record{{"row", 7}, {"column", 0}, {"sticky", "ew"}});
    // A stored product shows its own barcode; the one from the request is used just for a new
    // product.
    const std::string code = found() ? field("barcode") : f.barcode;
    if (!code.empty()) f.barcode_e->insert("0", code);
    walk.push_back(f.barcode_e);
}

void ProductCard::build_alt_box() {
    Look& look = ctx_.look();
    f.alt_box = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Row 12 lies below the check boxes, which take rows 8 to 10, although this frame is built
    // before them.
    f.alt_box->grid(Record{{"row", 12}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}, {"pady", Record::array({10, 0})}});
    f.alt_box->columnconfigure(1, Record{{"weight", 1}});
    const Texts alts = found() ? alt_codes(f.product) : Texts{};
    // Remembered apart from the setting, so that a product with extra codes shows them even when
    // pf_alt_barcodes is off.
    f.has_alts = !alts.empty();
    f.alt_lbl = caption(f.alt_box, "Əlavə barkodlar");
    // Caption and entry are created here but not gridded; showing them is left to show_alts(),
    // called below or by the button. The entry exists either way, so card_inputs reads it even
    // while it is hidden.
    f.alt_e = entry(f.alt_box, 34, "skanerlə ardıcıl oxudun və ya vergüllə: 4760…, 4607…", false);
    codes = std::make_unique<CardCodes>(ctx_, f);
    f.add_btn = f.alt_box->make<ui::Button>(Record{{"text", "＋  Bir barkod da əlavə et"},
                                                   {"height", 28},
                                                   {"corner_radius", 8},
                                                   {"fg_color", "transparent"},
                                                   {"hover_color", look._border()},
                                                   {"text_color", look._accent()},
                                                   {"font", font_spec(12, true)}},
                                            [this] { codes->show_alts(true); });
    f.add_btn->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}});
    // Enter inside this entry is handled by alt_scan(), since one entry takes several codes in a
    // row.
    for (const char* key : {"<Return>", "<KP_Enter>"})
        f.alt_e->bind(key, [this](const ui::Event&) { return codes->alt_scan(); });
    if (f.has_alts || setting_on("pf_alt_barcodes")) codes->show_alts(false);
    if (f.has_alts) {
        f.alt_e->erase("0");
        f.alt_e->insert("0", joined(alts, ", "));
    }
}

void ProductCard::build_expiry() {
    // An expiry date already stored shows the field even when the setting is off, so it is not
    // hidden from the user.
    f.show_exp = setting_on("pf_expiry") || !field("expiry").empty();
    // In other modes exp_e stays null and card_inputs writes no "expiry" key, which is different
    // from an empty text.
    if (ctx_.mode() != "market" || !f.show_exp) return;
    caption(f.alt_box, "Son istifadə tarixi")
        ->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", Record::array({0, 10})}, {"pady", Record::array({8, 0})}});
    f.exp_e = entry(f.alt_box, 34, "GG.AA.İİİİ — boş: izlənmir", false);
    f.exp_e->grid(Record{{"row", 1}, {"column", 1}, {"sticky", "ew"}, {"pady", Record::array({8, 0})}});
    if (!field("expiry").empty()) f.exp_e->insert("0", day_first(field("expiry")));
    _select_on_focus(f.exp_e);
    walk.push_back(f.exp_e);
}

void ProductCard::build_box() {
    const double box_qty = number_of(member(f.product, "box_qty"));
    // A box means more than one piece: a stored 0 or 1 does not show the row by itself. As with
    // expiry, a real value shows it even when the setting is off.
    f.show_box = setting_on("pf_box") || box_qty > 1;
    if (ctx_.mode() != "market" || !f.show_box) return;
    caption(f.alt_box, "Qutu")
        ->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "w"}, {"padx", Record::array({0, 10})}, {"pady", Record::array({8, 0})}});
    auto* bx = f.alt_box->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bx->grid(Record{{"row", 2}, {"column", 1}, {"sticky", "ew"}, {"pady", Record::array({8, 0})}});
    for (int c = 0; c < 3; ++c) bx->columnconfigure(c, Record{{"weight", 1}, {"uniform", "bx"}});
    // Cast to a whole number first, because std::to_string of the double 12 would give
    // "12.000000". Any fraction is cut off.
    const std::string qty = box_qty > 1 ? std::to_string(static_cast<long long>(box_qty)) : "";
    const double box_price = number_of(member(f.product, "box_price"));
    f.box_e = bfield(bx, 0, "Qutuda ədəd", qty, "məs. 12");
    // A box price of 0 is shown empty; the placeholder tells the user that an empty field means
    // the piece price times the count.
    f.boxp_e = bfield(bx, 1, "Qutu qiyməti (₼)", box_price != 0 ? num_txt(box_price) : "", "boş — ədəd × say");
    f.boxbc_e = bfield(bx, 2, "Qutu barkodu", field("box_barcode"), "boş da ola bilər");
}

void ProductCard::build_plu() {
    Look& look = ctx_.look();
    // Created here whether or not the edition has a scale, because build_form() reads it after the
    // builders and card_inputs reports it even when there is no check box.
    f.weighed_var = std::make_unique<ui::Variable>(truth_of(member(f.product, "weighed")) ? "1" : "0");
    f.plu = field("plu");
    // The frame is filled here but not placed in the form: its row belongs to products sold by
    // weight and comes and goes with that check box.
    f.plu_box = f.form->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    f.plu_box->make<ui::Label>(Record{{"text", "PLU"}, {"font", font_spec(13, true)}, {"text_color", look._text()}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", Record::array({0, 10})}});
    f.plu_e = entry(f.plu_box, 34, "", false);
    f.plu_e->configure(Record{{"width", 110}});
    f.plu_e->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}});
    f.plu_info = f.plu_box->make<ui::Label>(Record{{"text", ""},
                                                   {"font", font_spec(11)},
                                                   {"text_color", look._muted()},
                                                   {"anchor", "w"},
                                                   {"justify", "left"},
                                                   {"wraplength", 430}});
    // The spare width goes to a third column, so the entry stays beside its caption.
    f.plu_info->grid(Record{{"row", 1}, {"column", 0}, {"columnspan", 3}, {"sticky", "w"}});
    f.plu_box->columnconfigure(2, Record{{"weight", 1}});
    f.plu_e->bind("<KeyRelease>", [this](const ui::Event&) {
        codes->on_plu_typed();
        return ui::Flow::Go;
    });
    walk.push_back(f.plu_e);
    gen_btn = f.form->make<ui::Button>(Record{{"text", "🔢  Barkod yarat"},
                                              {"height", 38},
                                              {"corner_radius", 10},
                                              {"font", font_spec(13)},
                                              {"fg_color", COLOR_BLUE}},
                                       [this] { codes->gen_barcode(); });
    // Row 7, column 1 is the free half beside the barcode entry, which build_barcode() put in
    // column 0.
    gen_btn->grid(Record{{"row", 7}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({10, 0})}});
}

void ProductCard::build_checks() {
    f.checks = f.form->make<ui::Frame>(Record{{"fg_color", ctx_.look()._bg()}, {"corner_radius", 12}});
    f.checks->grid(Record{{"row", 8}, {"column", 0}, {"rowspan", 3}, {"columnspan", 2}, {"sticky", "ew"}, {"pady", Record::array({12, 0})}});
    // Two columns sharing the spare width; each is as wide as its longest text at least, so
    // "ƏDV 18% (vergi kassası)" is never cut in the 520 px card.
    f.checks->columnconfigure(0, Record{{"weight", 1}});
    f.checks->columnconfigure(1, Record{{"weight", 1}});
    const auto flag = [this](const char* key, bool fallback) {
        const Record& v = member(f.product, key);
        // A missing value and a stored false are kept apart: with the fallback true, a product
        // without "vat_eligible" starts ticked, while one that stores false starts unticked.
        return std::make_unique<ui::Variable>((v.is_null() ? fallback : truth_of(v)) ? "1" : "0");
    };
    // All four variables are made before any box is, and they stay even where the box is left out
    // below. Their values then still appear in card_inputs, equal at opening and at saving, so a
    // flag the user cannot see does not count as changed.
    f.quick_var = flag("quick", false);
    f.vat_var = flag("vat_eligible", true);
    f.bonus_var = flag("bonus_eligible", true);
    f.discount_var = flag("discount_eligible", false);
    // chk() gives out the cells in the order of these calls, so a box left out by a condition
    // leaves no gap: the next one moves up.
    quick_box = chk("Tez seçimdə göstər", *f.quick_var);
    if (market_like()) {
        const std::string pct = _vat_pct_label([this](const std::string& k, const Record& d) { return ctx_._get_meta(k, d); });
        vat_box = chk("ƏDV " + pct + " (vergi kassası)", *f.vat_var);
    }
    bonus_box = chk("Bonusda iştirak edir", *f.bonus_var);
    if (ctx_.edition().HAS_SCALE)
        weighed_box = chk("Çəki ilə satılır (tərəzi)", *f.weighed_var, [this] {
            codes->on_weighed();
            // The PLU row comes or goes: the card grows or shrinks with it.
            fit();
        });
    // This asks for the right in the user's own list rather than through _perm(), which the price
    // fields use.
    if (user_has_own_right("discount_edit")) discount_box = chk("Endirimdə iştirak edir", *f.discount_var);
}

// ----- builders -----

ui::Label* ProductCard::caption(ui::Widget* parent, const std::string& text, int size) {
    return parent->make<ui::Label>(
        Record{{"text", text}, {"font", font_spec(size)}, {"text_color", ctx_.look()._muted()}});
}

ui::Entry* ProductCard::entry(ui::Widget* parent, int height, const std::string& ph, bool font) {
    Look& look = ctx_.look();
    Record o{{"height", height},
             {"corner_radius", 10},
             {"fg_color", look._bg()},
             {"border_color", look._border()},
             {"text_color", look._text()}};
    // Without the flag the widget keeps its own default font; the compact 34-high entries use
    // that.
    if (font) o["font"] = font_spec(14);
    if (!ph.empty()) o["placeholder_text"] = ph;
    return parent->make<ui::Entry>(o);
}

ui::Entry* ProductCard::place_field(ui::Widget* panel, const std::string& label, const FieldPlace& at, ui::Entry* e) {
    // The gap stands to the left of a column and is dropped in column 0, so the first field lines
    // up with the edge of the panel.
    const Record padx = at.col == 0 ? Record::array({0, 0}) : Record::array({at.gap, 0});
    caption(panel, label, at.caption_size)
        ->grid(Record{{"row", at.row}, {"column", at.col}, {"sticky", "w"}, {"padx", padx}, {"pady", Record::array({at.top, 0})}});
    // A field takes two grid rows, the caption in at.row and the entry right below, so callers
    // have to leave the next row free.
    e->grid(Record{{"row", at.row + 1}, {"column", at.col}, {"sticky", "ew"}, {"padx", padx}});
    // Fields enter walk in the order they are placed; wire_keys() goes through it to bring a
    // focused field into sight.
    walk.push_back(e);
    return e;
}

ui::Entry* ProductCard::add_field(const std::string& label, int r, int c, const std::string& value) {
    // A logical row r covers grid rows 2r and 2r + 1: r = 0 uses rows 0 and 1, r = 1 would use 2
    // and 3. The first row gets no space above it.
    ui::Entry* e = place_field(f.form, label, {2 * r, c, 10, r > 0 ? 12 : 0, 13}, entry(f.form, 38, ""));
    e->insert("0", value);
    return e;
}

ui::Entry* ProductCard::r1_field(ui::Widget* row1, const std::string& label, int col, const std::string& value,
                                 const std::string& ph) {
    ui::Entry* e = place_field(row1, label, {0, col, 10, 12, 13}, entry(row1, 38, ph));
    if (!value.empty()) e->insert("0", value);
    // Skips the typing handlers' work: it acts on focus, so that a new figure can replace the old
    // one without deleting first.
    _select_on_focus(e);
    return e;
}

ui::Entry* ProductCard::small_field(ui::Widget* row2, const std::string& label, int col, const std::string& value,
                                    const std::string& ph) {
    // Sets up its own column alone; the unit column between the two small fields gets its weight
    // in build_unit_row().
    row2->columnconfigure(col, Record{{"weight", 1}, {"uniform", "r2"}});
    ui::Entry* e = place_field(row2, label, {0, col, 10, 12, 13}, entry(row2, 38, ph));
    e->insert("0", value);
    return e;
}

ui::Entry* ProductCard::bfield(ui::Widget* bx, int col, const std::string& title, const std::string& value,
                               const std::string& ph) {
    ui::Entry* e = place_field(bx, title, {0, col, 6, 0, 11}, entry(bx, 34, ph, false));
    if (!value.empty()) e->insert("0", value);
    _select_on_focus(e);
    return e;
}

ui::CheckBox* ProductCard::chk(const std::string& text, ui::Variable& var, std::function<void()> cmd) {
    auto* box = f.checks->make<ui::CheckBox>(Record{{"text", text},
                                                    {"variable", var.name()},
                                                    {"checkbox_width", 22},
                                                    {"checkbox_height", 22},
                                                    {"font", font_spec(13)},
                                                    {"text_color", ctx_.look()._text()}},
                                             std::move(cmd));
    // The number of boxes made so far is the index of this one, filled row by row in two columns:
    // the third box has i = 2 and lands in row 1, column 0. It has to be read before the box is
    // added to cells.
    const int i = static_cast<int>(f.cells.size());
    box->grid(Record{{"row", i / 2},
                     {"column", i % 2},
                     {"sticky", "w"},
                     {"padx", Record::array({10, 0})},
                     {"pady", Record::array({i / 2 == 0 ? 10 : 0, 10})}});
    f.cells.push_back(box);
    return box;
}

// ----- size -----

namespace {

int tk_int(const std::vector<std::string>& words) {
    ui::Words w;
    for (const std::string& x : words) w.push_back(x);
    // std::stoi throws when Tk answers with something that is no number, and the callers below
    // catch that together with Tk's own errors.
    return std::stoi(ui::Tk::get().call(w));
}

}  // namespace

void ProductCard::fit() {
    try {
        // Requested heights are brought up to date by Tk's idle work, so it is run first;
        // otherwise widgets just added or removed would not count.
        ui::Tk::get().update_idletasks();
        const double s = f.win->scaling_factor() > 0 ? f.win->scaling_factor() : 1.0;
        const int fields = tk_int({"winfo", "reqheight", f.form->path()});
        const int view = tk_int({"winfo", "reqheight", form_view->outer()});
        // Everything in the card except the scrolling view: heading, picture row, buttons and
        // their padding.
        const int others = tk_int({"winfo", "reqheight", f.card->outer()}) - view;
        // What the window may take of the screen (as the dialog fit allows), less the heading,
        // the picture row and the buttons.
        const int room = tk_int({"winfo", "screenheight", f.win->path()}) - static_cast<int>((90 + 34) * s) - others;
        // With a scale of 1, a 768-pixel screen and 300 pixels of other content, room is 768 − 124
        // − 300 = 344. Fields of 500 pixels are then shown 344 high and scroll, fields of 250 are
        // shown whole, and the view never gets less than 120.
        const int shown = std::max(120, std::min(fields, room));
        // Tk measures in real pixels while the widget takes unscaled ones, hence the division: at
        // a scale of 1.25, 313 pixels become a height of 250.
        form_view->configure(Record{{"height", static_cast<int>(shown / s)}});
    } catch (const std::exception&) {
        // The fields keep the height they have.
    }
    // Outside the try, so the window is fitted to the card even when measuring the fields failed.
    DialogKit::_fit_dialog(f.win, f.card, WIDTH);
}

void ProductCard::show_field(ui::Entry* e) {
    try {
        const int content = tk_int({"winfo", "height", f.form->path()});
        if (content <= 0 || !form_view->scrollbar_shown()) return;
        // Both positions are taken on the screen and move together when the form scrolls, so the
        // difference is the field's place inside the form at any scroll position.
        const int top = tk_int({"winfo", "rooty", e->path()}) - tk_int({"winfo", "rooty", f.form->path()});
        const int bottom = top + tk_int({"winfo", "height", e->path()});
        const auto [first, last] = form_view->view();
        // view() gives the visible part as fractions of the content. A field wholly inside it is
        // left alone, so that the form does not jump on every change of focus.
        if (top >= first * content && bottom <= last * content) return;
        const double span = last - first;
        // Scrolls just far enough, with 30 pixels to spare. With 1000 pixels of content and 0.0 to
        // 0.4 in view, a field at 600 to 638 gives 638 + 30 − 400 = 268, so the view starts at
        // 0.268 and ends at 668. The clamp below keeps a field near either end from scrolling past
        // it.
        const double start = top < first * content ? top - 30.0 : bottom + 30.0 - span * content;
        form_view->scroll_to(std::clamp(start / content, 0.0, 1.0 - span));
    } catch (const std::exception&) {
        // Only a convenience: the field keeps the keyboard either way.
    }
}

// ----- keys, focus, closing -----

void ProductCard::wire_keys() {
    category->attach();
    _enter_next(f.card, {f.alt_e});
    // A field the keyboard reaches comes into sight when the fields scroll.
    for (ui::Entry* e : walk)
        e->bind(
            "<FocusIn>",
            [this, e](const ui::Event&) {
                show_field(e);
                return ui::Flow::Go;
            },
            true);
    f.win->bind("<Escape>", [this](const ui::Event&) {
        // After the key's own handling: the suggestion list may close first.
        f.win->after_idle([this] { close(); });
        return ui::Flow::Break;
    });
    ScanToField scan;
    scan.on_code = [this](const std::string& code) { codes->on_code(code); };
    // This pointer is null when build_box() made no fields, which is the case outside "market" or
    // when the box row is not shown.
    scan.keep = {f.boxbc_e};
    _scan_to_field(f.win, f.barcode_e, ctx_.look(), scan);
}

void ProductCard::focus_name() {
    // close() empties f, so a call that comes after it finds no window and does nothing.
    if (!f.win || !f.name_e) return;
    try {
        f.win->lift();
        f.win->focus_force();
        f.name_e->focus();
        // The cursor goes behind the stored name, so typing adds to it.
        f.name_e->icursor("end");
    } catch (const std::exception&) {
        // The card may be going; the focus does not matter then.
    }
}

void ProductCard::close() {
    ui::Toplevel* w = f.win;
    // A second call finds the window pointer already cleared and returns, for instance when Escape
    // and the cancel button both ask for closing.
    if (!w) return;
    // The suggestion list is hidden while cat_e still points to a living entry; after the next
    // line that pointer is gone.
    ctx_.kits().suggest()._suggest_hide(f.cat_e);
    // Clears the widget pointers and deletes the variables before the window is destroyed, so that
    // code run during the destruction finds an empty form instead of widgets that are going away.
    f = CardForm{};
    heading = stock_note = unit_caption = unit_locked = nullptr;
    unit_choice = nullptr;
    gen_btn = cancel_btn = save_btn = nullptr;
    quick_box = vat_box = bonus_box = weighed_box = discount_box = nullptr;
    walk.clear();
    // The local reference keeps this object alive until the function returns. If self_ still held
    // it, the <Destroy> handler could release the last reference and delete the card while close()
    // is running in it.
    std::shared_ptr<ProductCard> keep = std::move(self_);
    w->release_and_destroy();
}

// ----- what the edition, the settings and the user choose -----

bool ProductCard::market_like() const {
    // Opens the wholesale price, the VAT box and the common units. Expiry and box fields are
    // stricter and ask for the mode "market" itself.
    return std::find(MARKET_LIKE.begin(), MARKET_LIKE.end(), ctx_.mode()) != MARKET_LIKE.end();
}

bool ProductCard::setting_on(const std::string& key) const {
    // Just the text "1" switches a setting on; one that was never stored reads as an empty text
    // and is off.
    return text_of(ctx_._get_meta(key, "")) == "1";
}

bool ProductCard::user_has_own_right(const std::string& right) const {
    StoreInterface* store = ctx_.shop_store();
    const Record& name = member(ctx_.signed_in_user(), "username");
    // With no store or nobody signed in there is no list to search, and the right counts as
    // missing.
    if (!store || name.is_null()) return false;
    for (const Record& key : store->user_perms(name))
        if (text_of(key) == right) return true;
    return false;
}

std::string ProductCard::field(const char* key) const {
    const Record& v = member(f.product, key);
    // A missing value and a stored null both become an empty text, so the builders can test with
    // empty() alone, also on a new product that has no record behind it.
    return v.is_null() ? "" : text_of(v);
}

}  // namespace varokan::app
