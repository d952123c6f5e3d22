// The product card: the modal window in which one product of the retail editions is
// created or edited. It chooses its fields by edition, shop settings and the user's
// rights, fills them from the loaded product list, hands its form state to the price, code,
// category and picture actions, and saves through the store (card_save.cpp): every check
// first, then the product, its unit and its picture; it closes and tells the opener the
// saved id. Stock is never a field: it is raised through goods receiving.
//
// Window thread only; the card keeps itself while its window is open.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/product_card/card_actions.h"
#include "app/screens/product_card/card_form.h"
#include "app/screens/receiving/product_form_opener.h"
#include "store/record.h"

namespace varokan::ui {
class CheckBox;
class ScrollableFrame;
class SegmentedButton;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class ProductCard {
  public:
    static constexpr const char* EDIT_TITLE = "Məhsulu Redaktə Et";
    static constexpr const char* NEW_TITLE = "Yeni Məhsul";
    static constexpr const char* NEW_HEADING = "Yeni Məhsul Əlavə Et";
    static constexpr const char* NEW_STOCK_NOTE = "Məhsul 0 stokla yaranır — stok Mal qəbulu ilə artır";
    static constexpr int WIDTH = 520;
    static constexpr int GRAB_MS = 100;
    static constexpr int FOCUS_MS = 200;
    static constexpr int LABEL_OFFER_MS = 200;

    // Opens the card over the main window and returns at once. The handle is for callers
    // and tests that look at the open card; it ends with the window.
    static std::shared_ptr<ProductCard> _open_product_form(AppContext& ctx, const ProductFormRequest& request,
                                                           ProductSaved on_saved = {});
    // Whether the edition `mode` edits its goods in this card (the retail editions do).
    static bool has_card(const std::string& mode);
    // Makes the card the one the product screen and goods receiving open.
    static void install(AppContext& ctx);

    // Checks every field, asks what needs asking, writes and closes (card_save.cpp).
    void save();
    // Closes without saving.
    void close();
    bool editing() const { return !f.pid.empty(); }
    bool found() const { return f.product.is_object(); }

    // The form state the actions share; widgets are null once the card has closed.
    CardForm f;
    ui::Label* heading = nullptr;
    ui::Label* stock_note = nullptr;
    ui::Label* unit_caption = nullptr;
    ui::SegmentedButton* unit_choice = nullptr;  // null while the unit is locked
    ui::Label* unit_locked = nullptr;            // the lock label in place of the choice
    ui::Button* gen_btn = nullptr;
    ui::Button* cancel_btn = nullptr;
    ui::Button* save_btn = nullptr;
    ui::CheckBox *quick_box = nullptr, *vat_box = nullptr, *bonus_box = nullptr, *weighed_box = nullptr,
                 *discount_box = nullptr;
    // The fields' scrolling view (it scrolls only when the card is taller than the screen).
    ui::ScrollableFrame* form_view = nullptr;
    // The entries in the order Enter walks them (null ones left out).
    std::vector<ui::Entry*> walk;

    std::unique_ptr<CardPrices> prices;
    std::unique_ptr<CardCodes> codes;
    std::unique_ptr<CardCategory> category;
    std::unique_ptr<CardPicture> picture;

  private:
    ProductCard(AppContext& ctx, const ProductFormRequest& request, ProductSaved on_saved);
    void build();
    void build_window();
    void build_buttons();
    void build_heading();
    void build_form();
    void build_name_and_category();
    void build_prices();
    void lock_prices();
    void build_unit_row();
    void build_unit_control(ui::Widget* row2);
    void build_barcode();
    void build_alt_box();
    void build_expiry();
    void build_box();
    void build_plu();
    void build_checks();
    // Sizes the fields' view to the fields or to the screen's room, then the window.
    void fit();
    // Scrolls the fields so that `e` is in sight.
    void show_field(ui::Entry* e);
    void wire_keys();
    void focus_name();

    // The field builders: a muted caption over an entry in `panel`.
    struct FieldPlace {
        int row, col, gap, top, caption_size;  // grid row of the caption; left gap unless col 0
    };
    ui::Entry* place_field(ui::Widget* panel, const std::string& label, const FieldPlace& at, ui::Entry* e);
    ui::Entry* add_field(const std::string& label, int r, int c, const std::string& value);
    ui::Entry* r1_field(ui::Widget* row1, const std::string& label, int col, const std::string& value,
                        const std::string& ph);
    ui::Entry* small_field(ui::Widget* row2, const std::string& label, int col, const std::string& value,
                           const std::string& ph = "");
    ui::Entry* bfield(ui::Widget* bx, int col, const std::string& title, const std::string& value,
                      const std::string& ph);
    ui::CheckBox* chk(const std::string& text, ui::Variable& var, std::function<void()> cmd = {});
    // A muted caption, unplaced.
    ui::Label* caption(ui::Widget* parent, const std::string& text, int size = 13);
    ui::Entry* entry(ui::Widget* parent, int height, const std::string& ph, bool font = true);

    // What the edition and the settings choose.
    bool market_like() const;
    bool setting_on(const std::string& key) const;
    bool user_has_own_right(const std::string& right) const;
    Texts unit_choices() const;
    // The text of a product field.
    std::string field(const char* key) const;

    // The save's parts (card_save.cpp).
    struct Typed;
    std::optional<Typed> read_and_check();
    bool check_prices(const Typed& t);
    bool check_plu(Typed& t);
    bool check_expiry(Typed& t);
    bool check_box(Typed& t);
    bool check_codes(Typed& t);
    bool confirm_unit(const Typed& t);
    Record product_record(const Typed& t) const;
    Record changed_fields(const Record& record) const;
    std::string write_product(const Typed& t, const Record& record);
    void write_picture(const std::string& id);
    void after_save(const std::string& id, double old_price, double new_price);

    AppContext& ctx_;
    // The inputs' texts as the card was filled (card_values.h), before the actions ran.
    Record opening_;
    std::shared_ptr<ProductCard> self_;  // held while the window is open
};

}  // namespace varokan::app
