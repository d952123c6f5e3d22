/*
 * Runs a settings window in which each choice is stored and drawn on a sample label straight away.
 * pick, pick_size and reset change cur, then redraw writes what differs from stored and renders
 * the preview from cur. The object owns itself through self_ and lets go when the window's Destroy
 * event arrives. A test print hands its values to a background job and gets the result back
 * through test_done.
 */
#include "app/screens/labels/label_designer.h"

#include <exception>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/background/job_watch.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_dialog.h"
#include "app/screens/labels/picture_image.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "devices/label_error.h"
#include "devices/label_jobs.h"
#include "devices/label_previews.h"
#include "devices/label_style.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int DSG_GRAB_MS = 100;
constexpr int DSG_POLL_MS = 15;
constexpr int DSG_SCALE = 2;
constexpr const char* DSG_TITLE = "Etiketin forması";
constexpr const char* DSG_HINT =
    "\"Dar\" barkodu bəzi skanerlər çətin oxuyur — sınaq çapı ilə yoxlayın. Böyük etiketdə (58×40) yazılar "
    "yuxarıya yığılırsa: \"Sətirlər arası\" və ya \"Ortada\".";

Record dsg_pad(int before, int after) { return Record::array({before, after}); }

}  // namespace

std::weak_ptr<LabelDesigner> LabelDesigner::last_;

std::shared_ptr<LabelDesigner> LabelDesigner::open_now() {
    std::shared_ptr<LabelDesigner> d = last_.lock();
    // win stays set after the window is gone, so the path is checked too; a designer still held by
    // a caller's pointer then counts as closed.
    return d && d->win && ui::window_exists(d->win_path_) ? d : nullptr;
}

std::shared_ptr<LabelDesigner> LabelDesigner::_label_designer(AppContext& ctx, const Record& sample,
                                                              std::function<void()> on_saved) {
    std::shared_ptr<LabelDesigner> d(new LabelDesigner(ctx, std::move(on_saved)));
    // The designer holds a pointer to itself, so it lives on even if the caller drops the result.
    // The Destroy handler made in build releases it.
    d->self_ = d;
    last_ = d;
    d->cur = _label_cfg(ctx);
    // Taken from the values just read, so the redraw at the end of build finds no difference and
    // writes nothing.
    for (const std::string& k : designer_saved_keys()) d->stored[k] = d->cur[k];
    d->sample = designer_sample(sample, text_of(ctx._get_meta("business_name", "")));
    d->build();
    return d;
}

void LabelDesigner::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_path_ = win->path();
    // Read before grab_later takes the grab for this window, so that save can hand it back to the
    // earlier holder.
    grab_before_ = ui::grab_current();
    win->title(DSG_TITLE);
    win->transient(main);
    grab_later(win, DSG_GRAB_MS);
    win->bind("<Destroy>", [this](const ui::Event& e) {
        // Only the event of the window itself ends the object; one that names another widget, such
        // as a child, is passed over.
        if (e.widget == win_path_) self_.reset();
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "✎  Barkod etiketinin forması"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", dsg_pad(16, 0)}});
    card->make<ui::Label>(Record{{"text", "Dəyişiklik dərhal aşağıdakı şəkildə görünür. Cennik və çəki etiketinə aid deyil."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}});
    // Buttons, then info, then warn are packed from the bottom up before the body, so the
    // scrolling part gets only the space left and the buttons stay in view in a low window.
    build_buttons(card);
    info = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                        {"justify", "left"}, {"wraplength", 560}});
    info->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}});
    warn = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12, true)}, {"text_color", COLOR_RED}});
    warn->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}, {"pady", dsg_pad(6, 0)}});
    body = card->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", dsg_pad(10, 0)}});
    body->columnconfigure(1, Record{{"weight", 1}});
    build_size(body);
    build_rows(body);
    body->make<ui::Label>(Record{{"text", DSG_HINT}, {"font", font_spec(11)}, {"text_color", look._muted()},
                                 {"wraplength", 560}, {"justify", "left"}})
        ->grid(Record{{"row", 30}, {"column", 0}, {"columnspan", 2}, {"sticky", "w"}, {"pady", dsg_pad(2, 6)}});
    auto* box = body->make<ui::Frame>(Record{{"fg_color", "#ffffff"}, {"corner_radius", 12}});
    box->grid(Record{{"row", 31}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}, {"pady", dsg_pad(4, 0)}});
    pv = box->make<ui::Label>(Record{{"text", ""}, {"text_color", "#000000"}, {"wraplength", 520}});
    pv->pack(Record{{"padx", 12}, {"pady", 12}});
    redraw();
    win->bind("<Escape>", [this](const ui::Event&) {
        save(true);
        return ui::Flow::Break;
    });
    win->protocol_close([this] { save(true); });
    DialogKit::_center_dialog(win, 640, 780);
}

void LabelDesigner::build_size(ui::ScrollableFrame* body) {
    Look& look = ctx_.look();
    sizes = designer_sizes(cur);
    const std::string now = designer_size_key(cur);
    Texts captions;
    std::string chosen;
    for (const auto& [key, caption] : sizes) {
        captions.push_back(caption);
        // Compared by key, since cur gives "30x20" while the menu shows "30×20 mm"; the first
        // match is kept.
        if (key == now && chosen.empty()) chosen = caption;
    }
    body->make<ui::Label>(Record{{"text", "Etiket ölçüsü"}, {"font", font_spec(13)}, {"text_color", look._text()}, {"anchor", "w"}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"pady", 4}, {"padx", dsg_pad(0, 12)}});
    size_menu = body->make<ui::OptionMenu>(
        Record{{"values", captions}, {"width", 160}, {"height", 32}, {"corner_radius", 8}, {"font", font_spec(12)}},
        [this](const std::string& v) { pick_size(v); });
    size_menu->set(chosen);
    size_menu->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}, {"pady", 4}});
}

void LabelDesigner::build_rows(ui::ScrollableFrame* body) {
    const bool clothing = ctx_.mode() == "geyim";
    for (const DesignerRow& r : designer_rows())
        if (clothing || !r.clothing_only) row(body, r);
}

void LabelDesigner::row(ui::ScrollableFrame* body, const DesignerRow& r) {
    Look& look = ctx_.look();
    body->make<ui::Label>(Record{{"text", r.title}, {"font", font_spec(13)}, {"text_color", look._text()}, {"anchor", "w"}})
        ->grid(Record{{"row", r.grid_row}, {"column", 0}, {"sticky", "w"}, {"pady", 4}, {"padx", dsg_pad(0, 12)}});
    Texts captions;
    for (const auto& [value, caption] : r.opts) captions.emplace_back(caption);
    const std::string key = r.key;
    auto* seg = body->make<ui::SegmentedButton>(Record{{"values", captions}, {"height", 32}, {"font", font_spec(12)}},
                                                [this, key](const std::string& caption) { pick(key, caption); });
    // A stored value that is not among the choices shows the first caption, but cur keeps that
    // value until a segment is picked or the row is reset.
    seg->set(designer_caption(r.opts, field(cur, key)));
    seg->grid(Record{{"row", r.grid_row}, {"column", 1}, {"sticky", "w"}, {"pady", 4}});
    segs[key] = {seg, r.opts};
}

void LabelDesigner::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", dsg_pad(8, 14)}});
    for (int c = 0; c < 3; ++c) bar->columnconfigure(c, Record{{"weight", 1}, {"uniform", "dsgn"}});
    _btn2(look, bar, "Standart", [this] { reset(); }, 42, 0)
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", dsg_pad(0, 4)}});
    test_btn = _btn2(look, bar, "🏷  Sınaq çap", [this] { test(); }, 42, 0);
    test_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", 4}});
    bar->make<ui::Button>(Record{{"text", "Yadda saxla"}, {"height", 42}, {"corner_radius", 12}, {"font", font_spec(14, true)},
                                 {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { save(true); })
        ->grid(Record{{"row", 0}, {"column", 2}, {"sticky", "ew"}, {"padx", dsg_pad(4, 0)}});
}

void LabelDesigner::pick(const std::string& key, const std::string& caption) {
    const auto it = segs.find(key);
    if (it == segs.end()) return;
    const std::optional<std::string> value = designer_value(it->second.second, caption);
    if (!value) return;
    cur[key] = *value;
    redraw();
}

void LabelDesigner::pick_size(const std::string& caption) {
    for (const auto& [key, shown] : sizes) {
        if (shown != caption) continue;
        const std::size_t x = key.find('x');
        // Just one "x" is accepted: "58x40" gives 58 and 40, while a key with two of them leaves
        // cur as it was.
        if (x == std::string::npos || key.find('x', x + 1) != std::string::npos) return;
        cur["label_w"] = key.substr(0, x);
        cur["label_h"] = key.substr(x + 1);
        redraw();
        return;
    }
}

std::optional<std::string> LabelDesigner::save(bool close) {
    std::optional<std::string> failed;
    // stored moves along after each key that went through, so a failure at the third of five keys
    // leaves two done and three for the next pass.
    for (const std::string& k : changed_keys(cur, stored)) {
        try {
            ctx_._set_meta(k, field(cur, k));
            stored[k] = field(cur, k);
        } catch (const std::exception& e) {
            failed = e.what();
            break;  // the rest waits for the next pass
        }
    }
    if (!close) return failed;
    if (failed && win && ui::window_exists(win_path_))
        ctx_.dialogs().over(win).error(DSG_TITLE, "Etiketin forması yadda saxlanmadı:\n" + *failed);
    std::shared_ptr<LabelDesigner> keep = self_;  // lives through the callback
    // Destroying the window runs the handler that resets self_. Without keep the object could be
    // gone before grab_before_ and on_saved_ are used below.
    if (win && ui::window_exists(win_path_)) win->release_and_destroy();
    give_grab_back(grab_before_);
    if (on_saved_) on_saved_();
    return failed;
}

void LabelDesigner::redraw() {
    if (const std::optional<std::string> failed = save(false)) {
        say("Yadda saxlanmadı: " + *failed, COLOR_RED);
        // The flag marks that info shows a store failure, which the next good pass then clears.
        // Without it every pick would also wipe other messages, such as the result of a test
        // print.
        unsaved_ = true;
    } else if (unsaved_) {
        say("", ctx_.look()._muted());
        unsaved_ = false;
    }
    // Drawn even after a failed pass, because the preview comes from cur and not from the store.
    draw_preview();
}

void LabelDesigner::draw_preview() {
    Look& look = ctx_.look();
    std::optional<devices::LabelPreview> shown;
    try {
        shown = devices::preview_image(sample, cur, label_layouts(), DSG_SCALE);
    } catch (const std::exception& e) {
        image = ui::ThemedImage();
        // A look that cannot be drawn puts the reason where the picture was; the window stays open
        // and the next pick tries again.
        pv->configure(Record{{"text", std::string("Önbaxış yoxdur: ") + e.what()}, {"image", nullptr}});
        return;
    }
    const devices::LabelPreview& drawn = *shown;
    // The picture is drawn at scale 2 and shown no wider than 460: one of 920×613 appears as
    // 460×306.
    const auto [w, h] = designer_shown_size(drawn.picture.width(), drawn.picture.height());
    image = picture_image(drawn.picture, w, h);
    pv->configure(Record{{"text", ""}, {"image", image.option_for(*pv)}});
    // One line serves both cases, so its colour is set each time: red for an overflow, muted for
    // the plain size.
    if (drawn.overflow)
        warn->configure(Record{{"text", "⚠  Etiketə sığmır — şrifti və ya barkodu kiçildin"}, {"text_color", COLOR_RED}});
    else
        warn->configure(Record{{"text", "Etiket: " + field(cur, "label_w") + "×" + field(cur, "label_h") + " mm"},
                               {"text_color", look._muted()}});
}

void LabelDesigner::reset() {
    for (const std::string& k : designer_style_keys()) {
        cur[k] = std::string(devices::label_default(k));
        // cur changes for every style key, but only the rows that were built have a segment to
        // update.
        if (const auto it = segs.find(k); it != segs.end())
            it->second.first->set(designer_caption(it->second.second, field(cur, k)));
    }
    redraw();
}

void LabelDesigner::say(const std::string& text, const std::string& color) {
    // The path test keeps a late message from touching the widgets of a closed window.
    if (info && ui::window_exists(win_path_)) info->configure(Record{{"text", text}, {"text_color", color}});
}

void LabelDesigner::test() {
    if (job_) return;  // one test label at a time
    save(false);
    platform::Spooler* spooler = ctx_.os().spooler;
    if (!spooler) {
        say("Printer xidməti yoxdur.", COLOR_RED);
        return;
    }
    // The printer setup as stored, the look as shown: a pass that could not store the look
    // still prints what the window shows.
    Record cfg = _label_cfg(ctx_);
    for (const std::string& k : designer_saved_keys()) cfg[k] = cur[k];
    // A stored kind such as "price" is test-printed as "barcode"; "geyim" is kept only when both
    // the shop mode and the kind say so.
    cfg["label_kind"] = ctx_.mode() == "geyim" && field(cur, "label_kind") == "geyim" ? "geyim" : "barcode";
    Record item = sample;
    item["qty"] = 1;
    test_btn->configure(Record{{"state", "disabled"}});
    say("Sınaq etiketi printerə göndərilir…", ctx_.look()._muted());
    const devices::LayoutChooser layouts = label_layouts();
    // The values are captured rather than this, so the worker does not touch the designer, which
    // may be closed while it runs. The spooler is a bare pointer and has to outlive the job.
    job_ = std::make_shared<BackgroundJob>([item, cfg, layouts, spooler]() -> Record {
        try {
            devices::print_labels({item}, cfg, layouts, *spooler);
            return Record{{"ok", true}};
        } catch (const devices::LabelError& e) {
            // The text of a LabelError is shown as it is, while test_done puts a heading over a
            // failure it finds under "err".
            return Record{{"label_error", e.what()}};
        }
    });
    // A weak pointer, so a pending test print does not keep a closed designer alive; its result is
    // then dropped.
    std::weak_ptr<LabelDesigner> self = self_;
    when_job_ends(*win, job_, [self](const Record& result) {
        if (auto d = self.lock()) d->test_done(result);
    }, DSG_POLL_MS);
}

void LabelDesigner::test_done(const Record& result) {
    job_.reset();
    test_btn->configure(Record{{"state", "normal"}});
    if (const std::string e = field(result, "label_error"); !e.empty())
        say(e, COLOR_RED);
    else if (const std::string f = field(result, "err"); !f.empty())
        say("Sınaq etiketini çapa göndərmək alınmadı:\n" + f, COLOR_RED);
    else
        say("✓ Sınaq etiketi çapa göndərildi", COLOR_EMERALD);
}

}  // namespace varokan::app
