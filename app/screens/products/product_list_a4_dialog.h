// The dialog "A4 çap — mallar" of the product screen: all products or one category (the
// screen's filter chosen first when it names one), only those with stock, grouped under
// category headings, and for an administrator the purchase price; "🖨  Çap et" opens the
// A4 product list and closes the dialog, an empty choice says so and keeps it open.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/a4/a4_product_list.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class CheckBox;
class RadioButton;
class Toplevel;
class Variable;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class SearchMenu;

class ProductListA4Dialog {
  public:
    static constexpr const char* TITLE = "A4 çap — mallar";
    static constexpr const char* EMPTY = "Bu seçimdə mal yoxdur.";

    // Opens the dialog over the main window and returns at once; `screen_category` is the
    // product screen's category filter ("Bütün kateqoriyalar" or "" for none).
    static std::shared_ptr<ProductListA4Dialog> open(AppContext& ctx, const std::string& screen_category);
    ~ProductListA4Dialog();

    // The choice as the controls stand.
    A4ListChoice choice() const;
    // The print step: the page, or the message of an empty choice.
    void go();
    void close();

    ui::Toplevel* win = nullptr;
    ui::RadioButton* all = nullptr;
    ui::RadioButton* one = nullptr;
    SearchMenu* picker = nullptr;  // none when the shop has no categories
    ui::CheckBox* in_stock = nullptr;
    ui::CheckBox* grouped = nullptr;
    ui::CheckBox* with_cost = nullptr;  // an administrator's only
    ui::Button* print = nullptr;

  private:
    explicit ProductListA4Dialog(AppContext& ctx);
    void build(const std::string& screen_category);
    void choose_category();

    AppContext& ctx_;
    Texts categories_;
    std::size_t product_count_ = 0;
    std::unique_ptr<ui::Variable> scope_, category_;
    std::shared_ptr<ProductListA4Dialog> self_;
};

// Puts the dialog behind the product screen's "🖨  A4 çap".
void install_product_list_a4(AppContext& ctx);

}  // namespace varokan::app
