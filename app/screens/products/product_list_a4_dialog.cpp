/*
 * Lets the user narrow the product list and passes the result on as an A4 print request. The open
 * step creates the object and builds its window; the object then holds a shared pointer to itself,
 * so callers may drop theirs, until the callback given to the dialog frame releases it. The radio
 * buttons and the category picker share two variables, which must exist before the controls that
 * refer to them by name. Printing turns the controls into a choice, builds the request from the
 * store's current products and closes the window only when there is something to print.
 */
#include "app/screens/products/product_list_a4_dialog.h"

#include <algorithm>

#include "app/a4/a4_open.h"
#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/search_menu.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/radio_button.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The two values of the scope variable: each radio button writes its own, and choice() compares
// with the second.
constexpr const char* ALL = "all";
constexpr const char* ONE = "one";

}  // namespace

std::shared_ptr<ProductListA4Dialog> ProductListA4Dialog::open(AppContext& ctx, const std::string& screen_category) {
    // The constructor is private, which rules out make_shared. The self reference is set before
    // build(), whose handlers capture a bare `this` and rely on it to keep the object alive.
    std::shared_ptr<ProductListA4Dialog> d(new ProductListA4Dialog(ctx));
    d->self_ = d;
    d->build(screen_category);
    return d;
}

ProductListA4Dialog::ProductListA4Dialog(AppContext& ctx) : ctx_(ctx) {}

ProductListA4Dialog::~ProductListA4Dialog() = default;

void ProductListA4Dialog::build(const std::string& screen_category) {
    StoreInterface* store = ctx_.shop_store();
    if (store) {
        categories_ = store->product_categories();
        product_count_ = store->products()->size();
    }
    // A filter that is not among the store's categories, such as "" or the label for all
    // categories, starts the dialog on all products. The category variable then holds the first
    // category, ready for a switch of scope.
    const bool listed = std::find(categories_.begin(), categories_.end(), screen_category) != categories_.end();
    scope_ = std::make_unique<ui::Variable>(listed ? ONE : ALL);
    category_ = std::make_unique<ui::Variable>(listed ? screen_category : (categories_.empty() ? "" : categories_[0]));
    const bool admin = ctx_._is_admin();
    // The window is 30 pixels taller for an administrator, to fit the purchase price box; the
    // centring call below repeats the same heights. The callback drops the self reference, which
    // may delete this object.
    const DialogFrame frame = open_dialog_frame(ctx_, TITLE, admin ? "440x400" : "440x370", [this] { self_.reset(); });
    win = frame.win;
    ui::Frame* card = frame.card;
    Look& look = ctx_.look();
    const auto pad = [](ui::Widget* w, int top) {
        w->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({top, 0})}});
    };
    pad(card->make<ui::Label>(Record{{"text", "🖨  Malların siyahısı — A4"}, {"font", font_spec(18, true)},
                                     {"text_color", look._text()}}),
        18);
    all = card->make<ui::RadioButton>(Record{{"text", "Bütün mallar (" + std::to_string(product_count_) + ")"},
                                             {"font", font_spec(13)}, {"variable", scope_->name()}, {"value", ALL}});
    pad(all, 14);
    auto* line = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    pad(line, 8);
    one = line->make<ui::RadioButton>(
        Record{{"text", "Kateqoriya:"}, {"font", font_spec(13)}, {"variable", scope_->name()}, {"value", ONE}});
    one->pack(Record{{"side", "left"}});
    if (!categories_.empty()) {
        picker = line->make<SearchMenu>(look, category_->name(), categories_,
                                        [this](const std::string&) { choose_category(); }, 220);
        picker->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
    }
    const auto check = [&](const char* text, bool on) {
        auto* box = card->make<ui::CheckBox>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._text()}});
        if (on) box->select();
        pad(box, 10);
        return box;
    };
    in_stock = check("Yalnız qalığı olan mallar", false);
    grouped = check("Kateqoriyalara bölünsün (başlıqlarla)", true);
    // Stays null for other users, and choice() reads that as no purchase price.
    if (admin) with_cost = check("Alış qiyməti də olsun", false);
    auto* buttons = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 18})}});
    // The shared uniform group keeps both buttons equally wide whatever their texts.
    buttons->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    buttons->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    _btn2(look, buttons, "Bağla", [this] { close(); }, 42)
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 4})}});
    print = buttons->make<ui::Button>(Record{{"text", "🖨  Çap et"}, {"height", 42}, {"corner_radius", 12},
                                             {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                                             {"font", font_spec(14, true)}},
                                      [this] { go(); });
    print->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({4, 0})}});
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, 440, admin ? 400 : 370);
    ui::Toplevel* w = win;
    // The grab waits 100 ms so the window can appear first. The lambda holds the window pointer,
    // not `this`, because close() clears `win`.
    w->after(100, [w] { w->grab_set(); });
}

// Picking a category also moves the radio button to the one-category scope; otherwise the pick
// would have no effect on the list.
void ProductListA4Dialog::choose_category() { scope_->set(ONE); }

A4ListChoice ProductListA4Dialog::choice() const {
    A4ListChoice c;
    // The category is set only in the one-category scope, so a value left in the picker does not
    // narrow a list of all products.
    if (scope_->get() == ONE) c.category = category_->get();
    c.in_stock = in_stock->get();
    c.grouped = grouped->get();
    c.with_cost = with_cost != nullptr && with_cost->get();
    return c;
}

void ProductListA4Dialog::go() {
    StoreInterface* store = ctx_.shop_store();
    if (!win || !store) return;
    const ProductList products = store->products();
    // The products are read anew at the press, so the page can differ from the count in the first
    // radio button, which was taken when the dialog opened. No request means nothing matched, and
    // the dialog stays open for another choice.
    const std::optional<A4Request> req =
        a4_product_list_request(*products, choice(), day_text(local_day(now())));
    if (!req) {
        ctx_.dialogs().info("A4 çap", EMPTY);
        return;
    }
    // close() can lead to the frame callback that drops the self reference; this copy keeps the
    // object alive until go() returns.
    std::shared_ptr<ProductListA4Dialog> keep = self_;
    _a4_open(ctx_, *req);
    close();
}

// The stored function keeps a pointer to the context, so the context must outlive it. The returned
// pointer is dropped because the dialog owns itself.
void install_product_list_a4(AppContext& ctx) {
    AppContext* c = &ctx;
    product_windows().a4_list = [c](const std::string& category) { ProductListA4Dialog::open(*c, category); };
}

void ProductListA4Dialog::close() {
    // The member is cleared before the window is destroyed, so a second or nested call does
    // nothing and go() sees a closed dialog. Destroying the window may release this object, so no
    // member may be touched afterwards.
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

}  // namespace varokan::app
