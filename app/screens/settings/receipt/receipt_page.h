// The settings page "Çek və printer" (`receipt`): the receipt template, printer, print
// method and letters of direct printing, the cash drawer, the A4 switches and the A4 form
// designer, and the logo for receipts and A4 pages with its preview. The logo picture is
// stored at once when chosen or deleted; everything else waits for the save button. The
// "Test" button prints the choices on the screen, saved or not; "🖨  Sınaq çeki" saves the
// page first and prints the stored logo as receipts print it.
//
// Window thread only.
#pragma once

#include <map>
#include <string>

#include "app/screens/settings/settings_page.h"
#include "ui/images.h"
#include "ui/variable.h"

namespace varokan::ui {
class CheckBox;
class Label;
class OptionMenu;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class SettingsCard;

class ReceiptPage : public SettingsPage {
  public:
    // The printer entry that stands for this computer's default printer (stored as "").
    static constexpr const char* DEFAULT_PR = "Sistemin standart printeri";

    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;

    // The page's save: the three logo keys, then the eight receipt keys of the shop
    // settings; "" when stored, else the store's refusal.
    std::string save();
    // The plain test receipt with the choices on the screen.
    void test_receipt();
    // Saves the page, then prints the shop name with the stored logo.
    void test_logo();
    // The logo as the receipt printer prints it, at the chosen template and size.
    void show_prev();
    void pick_logo();
    void del_logo();

    ui::OptionMenu* tpl_menu = nullptr;
    ui::OptionMenu* pr_menu = nullptr;
    ui::SegmentedButton* mode_seg = nullptr;
    ui::OptionMenu* charset_menu = nullptr;
    ui::Variable drawer_var, a4d_var, a4s_var, lr_var, la_var;
    ui::SegmentedButton* size_seg = nullptr;
    ui::Label* status = nullptr;    // the printer status line
    ui::Label* preview = nullptr;   // the logo preview box
    ui::Label* logo_msg = nullptr;  // the logo message line
    std::string logo_png;           // the logo as stored now
    ui::ThemedImage preview_image;  // the picture the preview shows (kept while shown)

  private:
    void build_printer(ui::Widget* body);
    void build_drawer(ui::Widget* body);
    void build_a4(ui::Widget* body);
    void build_logo(ui::Widget* body);
    void say(ui::Label* line, const std::string& text, const std::string& color);
    int chosen_cols() const;
    std::string chosen_printer() const;
};

}  // namespace varokan::app
