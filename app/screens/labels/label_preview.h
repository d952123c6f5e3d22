// The preview "Etiket — nümunə": the first twelve labels of a job drawn as the label printer
// will print them, each with its count, the size of the job, a warning naming labels whose
// text does not fit, and the choice between printing and going back to the label dialog.
//
// Window thread only; the pictures are drawn while the window is built.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/images.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The texts of the preview, without a window.
// "3 mal · cəmi 7 etiket · 30×20 mm".
std::string preview_subtitle(const Records& out, const Record& cfg);
// The warning naming the first three names, "" for none.
std::string overflow_warning(const Texts& names);
// "… və daha 1 mal (eyni formada)", "" when every item is shown.
std::string more_line(std::size_t goods);
// The shown size of a picture: shrunk to at most 300 wide, never enlarged.
std::pair<int, int> shown_size(int width, int height);

class LabelPreviewWindow {
  public:
    static constexpr std::size_t SHOWN = 12;

    // Opens the preview of `out` over `parent`; `on_print` runs after the window has gone
    // when the user chooses to print. Returns at once.
    static std::shared_ptr<LabelPreviewWindow> _label_preview(AppContext& ctx, ui::Toplevel* parent,
                                                              const Records& out,
                                                              std::function<void()> on_print);
    static std::shared_ptr<LabelPreviewWindow> open_now();

    void go();    // print
    void back();  // close without printing

    ui::Toplevel* win = nullptr;
    ui::Label* subtitle = nullptr;
    ui::Label* warning = nullptr;  // null without a warning
    ui::Label* more = nullptr;     // null when every item is shown
    ui::Button* print_btn = nullptr;
    std::vector<ui::Label*> pictures;  // one per shown item: its picture or the red failure
    std::vector<ui::ThemedImage> images;

  private:
    explicit LabelPreviewWindow(AppContext& ctx) : ctx_(ctx) {}
    void build(ui::Toplevel* parent, const Records& out);
    void build_cells(ui::Widget* area, const Records& out, const Record& cfg, Texts& overflowing);
    void build_buttons(ui::Widget* card, long long total);

    AppContext& ctx_;
    std::function<void()> on_print_;
    std::shared_ptr<LabelPreviewWindow> self_;
    std::string win_path_;
    static std::weak_ptr<LabelPreviewWindow> last_;
};

}  // namespace varokan::app
