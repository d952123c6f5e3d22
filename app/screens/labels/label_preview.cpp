/*
 * Shows a preview window with pictures of the first labels of a job, and runs the caller's print
 * callback if the user confirms. The factory makes the object own itself through self_, and the
 * window's destruction or back() ends that ownership. build lays out the window and leaves the
 * pictures to build_cells, which also reports the labels whose text does not fit. Both ways out
 * pass through back(), with go() calling the callback afterwards.
 */
#include "app/screens/labels/label_preview.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "app/dialogs/dialog_kit.h"
#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_dialog.h"
#include "app/screens/labels/label_items.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "devices/label_previews.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int PREVIEW_GRAB_MS = 100;
constexpr int PREVIEW_SCALE = 2;
// Widest picture on screen; shown_size scales wider ones down to it.
constexpr double WIDEST = 300.0;
constexpr std::size_t WARNED = 3;

Record pv_pad(int before, int after) { return Record::array({before, after}); }

}  // namespace

// Weak, so that remembering the latest window does not keep a closed one alive.
std::weak_ptr<LabelPreviewWindow> LabelPreviewWindow::last_;

// Goods and labels are counted apart: two items with qty 3 and 5 read as 2 goods and 8 labels.
std::string preview_subtitle(const Records& out, const Record& cfg) {
    return std::to_string(out.size()) + " mal · cəmi " + std::to_string(label_total(out)) + " etiket · " +
           field(cfg, "label_w") + "×" + field(cfg, "label_h") + " mm";
}

// Names at most three labels and does not count the rest. An empty result tells build to create no
// warning line.
std::string overflow_warning(const Texts& names) {
    if (names.empty()) return "";
    std::string joined;
    for (std::size_t i = 0; i < names.size() && i < WARNED; ++i) joined += (i ? ", " : "") + names[i];
    return "⚠  Bəzi etiketlərdə yazı sığmır: " + joined + " — «✎ Forma» ilə şrifti kiçildin.";
}

std::string more_line(std::size_t goods) {
    if (goods <= LabelPreviewWindow::SHOWN) return "";
    return "… və daha " + std::to_string(goods - LabelPreviewWindow::SHOWN) + " mal (eyni formada)";
}

// Shrinks but does not enlarge: 600×400 gives k = 0.5 and 300×200, while 200×100 stays as it is. A
// width of 0 takes k = 1 and so avoids the division.
std::pair<int, int> shown_size(int width, int height) {
    const double k = width > 0 ? std::min(1.0, WIDEST / width) : 1.0;
    return {static_cast<int>(width * k), static_cast<int>(height * k)};
}

// A living object is not enough, since a caller may still hold one whose window is gone; the
// window path is checked as well.
std::shared_ptr<LabelPreviewWindow> LabelPreviewWindow::open_now() {
    std::shared_ptr<LabelPreviewWindow> w = last_.lock();
    return w && w->win && ui::window_exists(w->win_path_) ? w : nullptr;
}

std::shared_ptr<LabelPreviewWindow> LabelPreviewWindow::_label_preview(AppContext& ctx, ui::Toplevel* parent,
                                                                       const Records& out,
                                                                       std::function<void()> on_print) {
    std::shared_ptr<LabelPreviewWindow> w(new LabelPreviewWindow(ctx));
    // The object now holds itself, so the window goes on working when the caller drops the
    // returned pointer. It must be set before build, whose destroy handler releases it.
    w->self_ = w;
    w->on_print_ = std::move(on_print);
    last_ = w;
    w->build(parent, out);
    return w;
}

void LabelPreviewWindow::build(ui::Toplevel* parent, const Records& out) {
    Look& look = ctx_.look();
    // The configuration is read here and not passed in, so choices that should show in the preview
    // must be stored before it opens.
    const Record cfg = _label_cfg(ctx_);
    ui::Widget* owner = parent ? static_cast<ui::Widget*>(parent) : &ctx_.tables().root();
    win = owner->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    // Kept as a copy so that later checks can ask whether the window exists without going through
    // the widget pointer.
    win_path_ = win->path();
    win->title("Etiket — nümunə");
    win->transient(*owner);
    grab_later(win, PREVIEW_GRAB_MS);
    win->bind("<Destroy>", [this](const ui::Event& e) {
        // Destroy events of child widgets can arrive here too, hence the path check. The reset may
        // free this object, so nothing after it may use a member.
        if (e.widget == win_path_) self_.reset();
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "👁  Çapdan əvvəl nümunə"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", pv_pad(16, 2)}});
    subtitle = card->make<ui::Label>(Record{{"text", preview_subtitle(out, cfg)}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    subtitle->pack(Record{{"anchor", "w"}, {"padx", 20}});
    const long long total = label_total(out);
    // Packed before the expanding picture area, because packing hands out space in order and the
    // buttons must keep theirs when the window is low.
    build_buttons(card, total);
    auto* area = card->make<ui::ScrollableFrame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}, {"height", 380}});
    Texts overflowing;
    // Must run before the warning is made, as drawing is what fills the list of names. The area
    // itself is packed after the warning, so that the warning gets its space at the bottom first.
    build_cells(area, out, cfg, overflowing);
    if (const std::string w = overflow_warning(overflowing); !w.empty()) {
        warning = card->make<ui::Label>(Record{{"text", w},
                                               {"font", font_spec(12, true)},
                                               {"text_color", COLOR_RED},
                                               {"wraplength", 560},
                                               {"justify", "left"},
                                               {"anchor", "w"}});
        warning->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", pv_pad(8, 0)}});
    }
    area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", pv_pad(10, 0)}});
    win->bind("<Escape>", [this](const ui::Event&) {
        back();
        return ui::Flow::Break;
    });
    win->bind("<Return>", [this](const ui::Event&) {
        go();
        return ui::Flow::Break;
    });
    // Closing from the title bar counts as going back, so nothing is printed.
    win->protocol_close([this] { back(); });
    const std::size_t shown = std::min(out.size(), SHOWN);
    // Two pictures of the widest display size, their margins and the scroll bar need 720.
    DialogKit::_center_dialog(win, shown >= 2 ? 720 : 420, 600);
}

// Builds one cell per shown label, with its picture or an error text and its count below. A label
// that fails to draw costs its own cell and not the window.
void LabelPreviewWindow::build_cells(ui::Widget* area, const Records& out, const Record& cfg, Texts& overflowing) {
    Look& look = ctx_.look();
    const Records shown(out.begin(), out.begin() + static_cast<long>(std::min(out.size(), SHOWN)));
    const int columns = shown.size() >= 2 ? 2 : 1;
    const devices::LayoutChooser layouts = label_layouts();
    // An empty slot means the joint drawing gave no picture for that label, and the loop below
    // draws it alone.
    std::vector<std::optional<devices::LabelPreview>> drawn(shown.size());
    try {
        // One failing label makes this whole call throw, which leaves the slots empty and sends
        // each label through its own try block.
        std::vector<devices::LabelPreview> all = devices::preview_images(shown, cfg, layouts, PREVIEW_SCALE);
        for (std::size_t i = 0; i < all.size() && i < drawn.size(); ++i) drawn[i] = std::move(all[i]);
    } catch (const std::exception&) {
        // Each label is then drawn alone below.
    }
    for (std::size_t k = 0; k < shown.size(); ++k) {
        auto* cell = area->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        // Cells fill row by row: with two columns, k = 3 lands in row 1, column 1.
        cell->grid(Record{{"row", static_cast<int>(k) / columns}, {"column", static_cast<int>(k) % columns}, {"padx", 6}, {"pady", 10}, {"sticky", "n"}});
        try {
            const devices::LabelPreview pv = drawn[k] ? *drawn[k] : devices::preview_image(shown[k], cfg, layouts, PREVIEW_SCALE);
            const auto [w, h] = shown_size(pv.picture.width(), pv.picture.height());
            ui::ThemedImage img = ui::ThemedImage::from_bytes(pv.picture.png(), w, h);
            auto* pic = cell->make<ui::Label>(Record{{"text", ""}, {"image", img.option_for(*cell)}});
            pic->pack();
            // Moved into a member so that the image outlives this pass of the loop, as the label
            // showing it does.
            images.push_back(std::move(img));
            pictures.push_back(pic);
            // The warning therefore speaks for the labels drawn here, not for goods beyond SHOWN.
            if (pv.overflow) overflowing.push_back(field(shown[k], "name"));
        } catch (const std::exception& e) {
            auto* bad = cell->make<ui::Label>(Record{{"text", std::string("Nümunə alınmadı: ") + e.what()},
                                                     {"font", font_spec(12)},
                                                     {"text_color", COLOR_RED},
                                                     {"wraplength", 280}});
            bad->pack();
            // The error text takes the picture's place in the list, which keeps the entries in
            // step with the shown labels.
            pictures.push_back(bad);
        }
        cell->make<ui::Label>(Record{{"text", "× " + field(shown[k], "qty")}, {"font", font_spec(12, true)}, {"text_color", look._muted()}})
            ->pack(Record{{"pady", pv_pad(4, 0)}});
    }
    if (const std::string line = more_line(out.size()); !line.empty()) {
        more = area->make<ui::Label>(Record{{"text", line}, {"font", font_spec(12)}, {"text_color", look._muted()}});
        // A row number far below the cells keeps this line last however many rows they take up.
        more->grid(Record{{"row", 99}, {"column", 0}, {"columnspan", 2}, {"pady", 8}});
    }
}

void LabelPreviewWindow::build_buttons(ui::Widget* card, long long total) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 14}});
    // The shared uniform group gives both columns the same width, whatever the length of the
    // button texts.
    bar->columnconfigure(0, Record{{"weight", 1}, {"uniform", "pvbtn"}});
    bar->columnconfigure(1, Record{{"weight", 1}, {"uniform", "pvbtn"}});
    bar->make<ui::Button>(Record{{"text", "← Geri"},
                                 {"height", 44},
                                 {"corner_radius", 12},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()},
                                 {"font", font_spec(13)}},
                          [this] { back(); })
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", pv_pad(0, 5)}});
    print_btn = bar->make<ui::Button>(Record{{"text", "🏷  Çap et (" + std::to_string(total) + ")"},
                                             {"height", 44},
                                             {"corner_radius", 12},
                                             {"fg_color", COLOR_EMERALD},
                                             {"hover_color", COLOR_EMERALD_HOVER},
                                             {"font", font_spec(14, true)}},
                                      [this] { go(); });
    print_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", pv_pad(5, 0)}});
}

void LabelPreviewWindow::go() {
    // Copied to a local first, because back() can release the last reference to this object; after
    // it only the local may be used.
    std::function<void()> print = on_print_;
    back();  // the window goes first: whatever printing shows stands over the dialog
    if (print) print();
}

void LabelPreviewWindow::back() {
    // Taking over self_ keeps the object alive until this function returns. Destroying the window
    // runs the destroy handler, which reads win_path_ and resets self_; without this local it
    // could free the object in the middle of the call. The existence check makes a repeated call
    // harmless while someone still holds the object.
    std::shared_ptr<LabelPreviewWindow> keep = std::move(self_);
    if (win && ui::window_exists(win_path_)) win->release_and_destroy();
}

}  // namespace varokan::app
