// The window "A4 forması": the shop's A4 style (font, text and title sizes, bold, dark
// print, the invoice's barcode and discount columns, signature places) with a miniature of
// an invoice in that style beside the controls. Every change stores the whole style at once
// (meta `a4_style`), so the next A4 page is made in it; "Standart" stores the defaults and
// opens the window anew; the preview opens the newest sale's invoice in the browser without
// printing. Not modal: the owner stays usable, and several designers may be open.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class OptionMenu;
class SegmentedButton;
class Switch;
class TkWidget;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The stored text of a style record: its keys in the default record's order, ", " and ": "
// between them, letters outside ASCII written as they are.
std::string a4_style_text(const Record& style);

class A4DesignWindow {
  public:
    static constexpr const char* TITLE = "A4 forması";
    static constexpr const char* NO_SALE = "Önbaxış üçün ən azı bir satış olmalıdır.";

    // Opens a designer owned by `parent` (the main window when none) and returns at once.
    static std::shared_ptr<A4DesignWindow> open(AppContext& ctx, ui::Widget* parent = nullptr);

    // Puts `changes` into the working style, stores the whole style and draws it again.
    void save(const Record& changes);
    // Stores the defaults, closes this window and opens a new one.
    void reset();
    // The newest sale's invoice in the browser, without the print dialog.
    void preview();
    // Paints the miniature of the working style.
    void draw();
    void close();

    const Record& style() const { return style_; }

    ui::Toplevel* win = nullptr;
    ui::TkWidget* canvas = nullptr;
    ui::OptionMenu* family = nullptr;
    ui::SegmentedButton* size = nullptr;
    ui::SegmentedButton* title = nullptr;
    std::map<std::string, ui::Switch*> switches;  // by style key

  private:
    A4DesignWindow(AppContext& ctx, ui::Widget* parent);
    void build();
    void controls(ui::Widget* column);
    void buttons(ui::Widget* card);

    AppContext& ctx_;
    ui::Widget* parent_;
    Record style_;
    std::shared_ptr<A4DesignWindow> self_;
};

// The receipt settings' "🎨  Formanı dəyiş".
void _a4_design_dialog(AppContext& ctx, ui::Widget* parent = nullptr);

}  // namespace varokan::app
