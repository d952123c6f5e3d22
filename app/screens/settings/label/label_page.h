// The settings page "Etiket və tərəzi" (`label`): this computer's label printer (printer,
// command language, label size and gap) with a test label, the scale barcode format with
// its sample and a scan check that reads a label with the values on the card before they
// are saved, and a hint for shops that come from 1C. The label printer keys stay on this
// computer; the scale format is the shop's.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/screens/settings/settings_page.h"
#include "store/scale_barcodes.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Frame;
class Label;
class OptionMenu;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class SettingsCard;

class LabelPage : public SettingsPage {
  public:
    static constexpr const char* NO_PRINTER = "(printer tapılmadı)";

    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;

    // The label printer card's saver: printer, language, width, height, gap.
    std::string save();
    // Saves, then prints one test label with the settings now stored.
    void test();
    // The label designer closed: the width and height entries show the stored size.
    void designer_closed();

    // The scale format now on the card.
    ScaleFormat fmt_now() const;
    void draw();
    std::string save_scale();
    void run_test();

    // Opens the label designer, which calls back when it closes; the program's designer
    // unless set before the build.
    std::function<void(std::function<void()> on_saved)> open_designer;

    ui::OptionMenu* printer = nullptr;
    ui::OptionMenu* lang = nullptr;
    std::map<std::string, ui::Entry*> sizes;  // label_w, label_h, label_gap
    ui::Label* status = nullptr;
    ui::Entry* pre_e = nullptr;
    ui::SegmentedButton* len_seg = nullptr;
    ui::Frame* parts = nullptr;
    ui::Entry* test_e = nullptr;
    ui::Label* test_msg = nullptr;
    SettingsCard* scale_card = nullptr;

  private:
    void build_printer(ui::Widget* body);
    void build_scale(ui::Widget* body);
    void build_hint(ui::Widget* body);
};

}  // namespace varokan::app
