// The product card's form state: the window, its fields and what the card's actions change
// before the save writes it. The card builds it (product_card.cpp); the price, code,
// category and picture actions and the save read and change it under these names. A field
// the edition or the shop's settings leave out is null.
//
// Window thread only; the state ends with the card.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/product_form_opener.h"
#include "store/wire.h"
#include "store/record.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

// The picture change waiting for the save: new bytes, or the stored picture to be removed.
struct CardPictureChange {
    std::optional<Bytes> data;
    bool remove = false;
};

// The unit choice with the three operations of an entry: `insert` chooses a unit unless the
// unit is locked; `erase` does nothing.
class UnitProxy {
  public:
    UnitProxy(ui::Variable& unit, const bool& locked) : unit_(unit), locked_(locked) {}
    std::string get() const { return unit_.get(); }
    void erase() {}
    void insert(const std::string& value) {
        if (!locked_) unit_.set(value);
    }

  private:
    ui::Variable& unit_;
    const bool& locked_;
};

struct CardForm {
    // What the card was opened with.
    std::string pid;
    ProductSaved on_saved;
    std::string barcode;
    Record preset;
    // The product of the loaded list whose id is `pid`; null for a new product.
    Record product;

    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
    ui::Frame* form = nullptr;

    // The picture row.
    CardPictureChange img_state;
    ui::Label* thumb = nullptr;
    ui::Label* ilbl = nullptr;
    ui::Button* del_btn = nullptr;

    ui::Entry* name_e = nullptr;
    ui::Entry* cat_e = nullptr;
    ui::Entry* cost_e = nullptr;
    ui::Entry* mk_e = nullptr;
    ui::Entry* price_e = nullptr;
    bool keep_price = false;
    ui::Entry* min_stock_e = nullptr;
    ui::Entry* ws_e = nullptr;

    bool unit_lock = false;
    Texts units;
    std::string default_unit;
    std::unique_ptr<ui::Variable> unit_var;
    std::unique_ptr<UnitProxy> unit_e;

    ui::Label* bc_lbl = nullptr;
    ui::Entry* barcode_e = nullptr;
    ui::Frame* alt_box = nullptr;
    bool has_alts = false;
    ui::Label* alt_lbl = nullptr;
    ui::Entry* alt_e = nullptr;
    ui::Button* add_btn = nullptr;

    bool show_exp = false, show_box = false;
    ui::Entry* exp_e = nullptr;
    ui::Entry* box_e = nullptr;
    ui::Entry* boxp_e = nullptr;
    ui::Entry* boxbc_e = nullptr;

    std::unique_ptr<ui::Variable> weighed_var;
    std::string plu;  // the PLU in force (`plu_state`)
    ui::Frame* plu_box = nullptr;
    ui::Entry* plu_e = nullptr;
    ui::Label* plu_info = nullptr;

    ui::Frame* checks = nullptr;
    std::vector<ui::Widget*> cells;
    std::unique_ptr<ui::Variable> quick_var, vat_var, bonus_var, discount_var;
};

}  // namespace varokan::app
