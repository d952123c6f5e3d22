// The A4 price-tag window "A4 cennik": the label dialog's goods as price tags on A4
// sheets in three sizes, shown one sheet at a time, printed on an ordinary printer as one
// job or saved as one PDF file.
//
// A sheet is drawn only when it is shown, at the size it is shown at; printing and the PDF
// draw the sheets one by one on a worker thread, their button disabled until the work has
// ended, and the message comes back on the window thread. Printing refuses when there are
// no sheets (their layout failed). The chosen size (meta `a4_tag_size`) and the printer
// printed to (meta `a4_printer`) are this computer's own settings.
//
// Window thread only, except the work of a print or a PDF.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "store/record.h"
#include "ui/images.h"

namespace varokan::devices {
class PriceTagPages;
}

namespace varokan::ui {
class Button;
class Frame;
class Label;
class OptionMenu;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class BackgroundJob;

class A4TagsWindow {
  public:
    // Opens the window over `parent` (the main window when null) for the tag items and
    // returns at once; the first layout follows 60 ms later.
    static std::shared_ptr<A4TagsWindow> _a4_tags_window(AppContext& ctx, ui::Toplevel* parent, const Records& items);
    static std::shared_ptr<A4TagsWindow> open_now();

    void choose_size(const std::string& key);
    void build();
    void show();
    void step(int by);  // ◀ (−1) or ▶ (+1)
    void do_print();
    void save_pdf();
    void close();
    bool busy() const { return job_ != nullptr; }

    // ---- the window and its state (tests read and drive them) ----
    struct PageState {
        std::string size = "s3";
        std::shared_ptr<const devices::PriceTagPages> pages;  // null: no sheets
        int i = 0;
        ui::ThemedImage img;
    } st;
    Records items;
    long long total = 0;
    Texts printers;
    std::map<std::string, ui::Button*> sbtn;
    ui::Toplevel* win = nullptr;
    ui::Frame* left = nullptr;
    ui::Label* view = nullptr;
    ui::Label* page_lbl = nullptr;
    ui::Label* cnt = nullptr;
    ui::Label* msg = nullptr;
    ui::OptionMenu* pv = nullptr;
    ui::Button* print_btn = nullptr;
    ui::Button* pdf_btn = nullptr;

    int page_count() const;

  private:
    explicit A4TagsWindow(AppContext& ctx) : ctx_(ctx) {}
    void build_window(ui::Toplevel* parent);
    void build_panel(ui::Widget* panel);
    void on_cfg();
    void say(const std::string& text, const std::string& color);
    void run(ui::Button* button, std::function<Record()> work, std::function<void(const Record&)> done);

    AppContext& ctx_;
    std::shared_ptr<A4TagsWindow> self_;
    std::shared_ptr<BackgroundJob> job_;
    std::string win_path_;
    std::string grab_before_;  // the window that held the grab when this one opened
    std::optional<std::pair<int, int>> last_sz_;
    static std::weak_ptr<A4TagsWindow> last_;
};

}  // namespace varokan::app
