// The label designer "Etiketin forması": the size and look of the barcode label chosen
// setting by setting, each choice drawn at once on a sample label and stored at once.
//
// A store pass writes only the size and style keys whose value differs from the one last
// stored (at opening: the settings as read), so opening and closing without a change write
// nothing, and the printer, language, kind and gap are never written. A pass that fails
// (a LAN client whose server is away) says so in the window and keeps the changes for the
// next pass. Closing ("Yadda saxla", the close box, Escape) always closes: a final pass
// runs first, its failure is shown in a box, then the window goes and the opener's
// callback runs.
//
// The test print goes to the spooler on a worker thread; its button is disabled until the
// spooler has answered, and the message comes back on the window thread.
//
// Window thread only, except the spooler call of a test print.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/labels/designer_values.h"
#include "store/record.h"
#include "ui/images.h"

namespace varokan::ui {
class Button;
class Label;
class OptionMenu;
class SegmentedButton;
class ScrollableFrame;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class BackgroundJob;

class LabelDesigner {
  public:
    // Opens the designer over the main window and returns at once. `sample` (a LabelItem,
    // or null for the designer's own) is drawn and test-printed; `on_saved` runs after the
    // window has closed.
    static std::shared_ptr<LabelDesigner> _label_designer(AppContext& ctx, const Record& sample = nullptr,
                                                          std::function<void()> on_saved = {});
    // The designer open now, or null.
    static std::shared_ptr<LabelDesigner> open_now();

    // A segment of the row of `key` chosen by its caption; a size chosen by its caption.
    void pick(const std::string& key, const std::string& caption);
    void pick_size(const std::string& caption);
    // Stores what changed and draws the preview.
    void redraw();
    // Stores what changed; with `close` also closes the window and runs the callback.
    // Answers the failure of the store pass, none when it went through.
    std::optional<std::string> save(bool close = true);
    void reset();
    void test();
    bool printing() const { return job_ != nullptr; }

    // ---- the window and its state (tests read and drive them) ----
    Record sample;
    Record cur;      // every label key as edited now
    Record stored;   // the size and style keys as last stored (read at opening)
    std::map<std::string, std::pair<ui::SegmentedButton*, devices::LabelChoices>> segs;
    std::vector<std::pair<std::string, std::string>> sizes;
    ui::Toplevel* win = nullptr;
    ui::ScrollableFrame* body = nullptr;
    ui::OptionMenu* size_menu = nullptr;
    ui::Label* info = nullptr;
    ui::Label* warn = nullptr;
    ui::Label* pv = nullptr;
    ui::Button* test_btn = nullptr;
    ui::ThemedImage image;  // the preview on show

  private:
    LabelDesigner(AppContext& ctx, std::function<void()> on_saved) : ctx_(ctx), on_saved_(std::move(on_saved)) {}
    void build();
    void build_rows(ui::ScrollableFrame* body);
    void row(ui::ScrollableFrame* body, const DesignerRow& r);
    void build_size(ui::ScrollableFrame* body);
    void build_buttons(ui::Widget* card);
    void draw_preview();
    void say(const std::string& text, const std::string& color);
    void test_done(const Record& result);

    AppContext& ctx_;
    std::function<void()> on_saved_;
    std::shared_ptr<LabelDesigner> self_;
    std::shared_ptr<BackgroundJob> job_;
    std::string win_path_;
    std::string grab_before_;  // the window that held the grab when this one opened
    bool unsaved_ = false;  // the last store pass failed and said so
    static std::weak_ptr<LabelDesigner> last_;
};

}  // namespace varokan::app
