/*
 * Lays out three cards and keeps pointers to their input widgets, which the savers and the test
 * actions read back later, so build() must run before them. Each of the two editable cards adds
 * its own saver to the kit's list. The printer card's test goes through the store: it saves first,
 * then prints from the configuration read anew. The scale card works the other way round: its
 * sample and its scan check use the format on the card, and only its saver changes the stored
 * format and the one the program reads with.
 */
#include "app/screens/settings/label/label_page.h"

#include <exception>

#include "app/app_context.h"
#include "app/edition.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_designer.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/label/scale_sample.h"
#include "devices/label_jobs.h"
#include "devices/label_layouts.h"
#include "devices/label_style.h"
#include "devices/printing.h"
#include "platform/platform.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

// Paired by index with SIZE_CAPTIONS. The same keys name the stored settings, the entries in
// `sizes` and the defaults asked of label_default, so a change here reaches all of these.
const char* const SIZE_KEYS[] = {"label_w", "label_h", "label_gap"};
const char* const SIZE_CAPTIONS[] = {"En (mm)", "Hündürlük (mm)", "Aralıq (mm)"};
const char* const EMPTY_LIST =
    "Printer siyahısı boşdur: bu kompüterdə çap xidməti (CUPS) qurulmayıb və ya heç bir printer əlavə edilməyib.";

// The barcode is a valid EAN-13: 4 + 6 plus 3 × (7 + 1) makes 34, and the check digit 6 completes
// 40.
Record test_label() {
    return Record{{"name", "TEST ETIKET"}, {"price", "9.99 AZN"}, {"barcode", "4760000000016"}, {"qty", 1}};
}

// The shop's stored format ([prefixes, length] as the store gives it).
ScaleFormat stored_format(StoreInterface& shop) {
    // A stored value that is not a pair falls back to prefix 22 with a five-digit code. Both ways
    // pass through normalize_scale_format, so callers can compare the result with fmt_now().
    const Record f = shop.scale_format();
    return f.is_array() && f.size() == 2 ? normalize_scale_format(f[0], f[1]) : normalize_scale_format("22", 5);
}

}  // namespace

void LabelPage::build(ui::ScrollableFrame* body) {
    // A designer set beforehand is kept. The default one captures the context pointer and not the
    // page.
    if (!open_designer) {
        AppContext* c = &ctx();
        open_designer = [c](std::function<void()> on_saved) {
            LabelDesigner::_label_designer(*c, nullptr, std::move(on_saved));
        };
    }
    build_printer(body);
    build_scale(body);
    build_hint(body);
}

void LabelPage::build_printer(ui::Widget* body) {
    Look& look = ctx().look();
    const Record cfg = _label_cfg(ctx());
    const Texts printers = devices::list_printers(*ctx().os().spooler);
    SettingsCard* card =
        kit()._s_card(body, 0, 0, "🏷  Etiket printeri", "Xprinter, TSC, Godex → TSPL   •   Zebra → ZPL", 1, 2);
    kit()._s_label(card, "Printer");
    printer = card->make<ui::OptionMenu>(Record{{"values", printers.empty() ? Texts{NO_PRINTER} : printers},
                                                {"height", 34}, {"corner_radius", 10}});
    // A stored printer is shown without checking it against the list, so one that is absent at the
    // moment is not replaced by the first found. The first found is proposed only when nothing is
    // stored.
    const std::string stored = field(cfg, "label_printer");
    printer->set(!stored.empty() ? stored : (printers.empty() ? "" : printers.front()));
    printer->pack(Record{{"fill", "x"}, {"padx", 18}});
    kit()._s_label(card, "Əmr dili");
    // The menu offers the bare language keys, because save() stores the chosen text as it stands.
    Texts langs;
    for (const auto& [key, title] : devices::LANGS) langs.emplace_back(key);
    lang = card->make<ui::OptionMenu>(Record{{"values", langs}, {"height", 34}, {"corner_radius", 10}});
    lang->set(field(cfg, "label_lang"));
    lang->pack(Record{{"fill", "x"}, {"padx", 18}});
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"padx", 8}});
    for (int i = 0; i < 3; ++i) {
        // The shared `uniform` group keeps the three columns equally wide whatever their captions
        // need.
        row->columnconfigure(i, Record{{"weight", 1}, {"uniform", "lsz"}});
        auto* cell = row->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        cell->grid(Record{{"row", 0}, {"column", i}, {"sticky", "ew"}});
        sizes[SIZE_KEYS[i]] = kit()._s_field(cell, SIZE_CAPTIONS[i], member(cfg, SIZE_KEYS[i]), 10);
    }
    // The same label later carries the result of the test print, which replaces the empty-list
    // notice.
    status = card->make<ui::Label>(Record{{"text", printers.empty() ? EMPTY_LIST : ""}, {"font", font_spec(12)},
                                          {"text_color", COLOR_AMBER}, {"wraplength", 320}, {"justify", "left"},
                                          {"anchor", "w"}});
    status->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({10, 0})}});
    SettingsPageKit::_s_wrap(card, {status});
    // The saver captures `this`, so the page has to live as long as the kit may call it.
    kit()._set_savers.push_back([this] { return save(); });
    _btn2(look, card, "🏷  Test etiketi", [this] { test(); }, 40)
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({12, 0})}});
    if (open_designer)
        _btn2(look, card, "✎  Barkod etiketinin forması",
              [this] {
                  // Stores the typed values before the designer opens. designer_closed() refills
                  // width and height from the store, so an edit not yet saved would be lost there.
                  save();
                  open_designer([this] { designer_closed(); });
              },
              40)
            ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({8, 16})}});
}

// Returns "" for stored, as a saver does; no value is refused here.
std::string LabelPage::save() {
    StoreInterface& shop = store();
    shop.set_meta("label_printer", printer->get());
    shop.set_meta("label_lang", lang->get());
    for (const char* key : SIZE_KEYS) {
        const std::string typed = trim(sizes.at(key)->get());
        // A cleared entry stores the key's default and not an empty text. The entry itself stays
        // blank.
        shop.set_meta(key, typed.empty() ? std::string(devices::label_default(key)) : typed);
    }
    return "";
}

// Printing reads the configuration again after save(), so the label shows what is stored and not a
// separate copy of the card. A LabelError ends as red text in the status label; the settings saved
// before it remain stored.
void LabelPage::test() {
    save();
    try {
        const devices::LayoutChooser layouts = [](const std::string& kind, const Record& c) {
            return devices::label_layout_for(kind, c);
        };
        devices::print_labels({test_label()}, _label_cfg(ctx()), layouts, *ctx().os().spooler);
        status->configure(Record{{"text", "✓ Test etiketi çapa göndərildi"}, {"text_color", COLOR_EMERALD}});
    } catch (const devices::LabelError& e) {
        status->configure(Record{{"text", e.what()}, {"text_color", COLOR_RED}});
    }
}

// Only width and height are refilled; the gap entry keeps what was typed.
void LabelPage::designer_closed() {
    const Record cfg = _label_cfg(ctx());
    for (const char* key : {"label_w", "label_h"}) {
        ui::Entry* e = sizes.at(key);
        if (!e || !e->exists()) continue;
        e->erase("0");
        e->insert("0", field(cfg, key));
    }
}

// ----- The scale barcode card

void LabelPage::build_scale(ui::Widget* body) {
    Look& look = ctx().look();
    scale_card = kit()._s_card(body, 0, 1, "⚖  Tərəzi barkodu",
                               "Tərəzinin çap etdiyi etiketin barkodu kassada belə oxunur. 1C-dən keçən mağazada formatı "
                               "köhnə proqramdakı kimi qoyun — tərəzini yenidən proqramlamaq lazım olmur.");
    const ScaleFormat f = stored_format(store());
    pre_e = kit()._s_entry(kit()._s_row(scale_card, "Prefiks", "tərəzi barkodunun ilk rəqəmləri; bir neçəsi: 21, 22"), 110,
                           joined_prefixes(f, ", "), "", "", "center");
    SettingsRow* len_row = kit()._s_row(scale_card, "Malın kodu (PLU)", "barkodda neçə rəqəmdir");
    // Picking another code length redraws the sample at once. The callback is in place before
    // `parts` is made, which is why draw() checks for null.
    len_seg = len_row->make<ui::SegmentedButton>(Record{{"values", Texts{"4", "5", "6"}}, {"width", 120}},
                                                 [this](const std::string&) { draw(); });
    len_seg->set(std::to_string(f.code_len));
    len_seg->pack(Record{{"side", "right"}});
    parts = scale_card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    parts->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({6, 0})}});
    // On key release the entry already holds the new text; on key press the sample would lag one
    // character behind.
    pre_e->bind("<KeyRelease>", [this](const ui::Event&) {
        draw();
        return ui::Flow::Go;
    }, true);
    draw();
    // The scale format has a saver of its own, so the test print of the other card, which calls
    // save(), leaves it alone.
    kit()._set_savers.push_back([this] { return save_scale(); });
    kit()._s_label(scale_card, "Yoxlama: tərəzinin etiketini skanerlə oxudun");
    test_e = scale_card->make<ui::Entry>(Record{{"height", 38}, {"corner_radius", 10}, {"fg_color", look._bg()},
                                                {"border_color", look._border()}, {"text_color", look._text()},
                                                {"font", Record::array({"Consolas", 14})},
                                                {"placeholder_text", "məs. 2200012012505"}});
    test_e->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({4, 0})}});
    test_e->bind("<Return>", [this](const ui::Event&) {
        run_test();
        return ui::Flow::Break;
    });
    test_msg = scale_card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"wraplength", 320},
                                                  {"justify", "left"}, {"anchor", "w"}});
    test_msg->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({6, 0})}});
    SettingsPageKit::_s_wrap(scale_card, {test_msg});
    _btn2(look, scale_card, "Yoxla", [this] { run_test(); }, 36)
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({8, 16})}});
    // The card is taken out of the grid but not destroyed. Its saver is already registered and
    // still reads pre_e and len_seg, so those widgets must go on existing.
    if (!ctx().edition().HAS_SCALE) scale_card->grid_forget();
}

// The one place where the card's raw texts become a format; the sample, the saver and the scan
// check all use it and so agree on what was typed.
ScaleFormat LabelPage::fmt_now() const { return normalize_scale_format(pre_e->get(), len_seg->get()); }

// Rebuilds the sample from nothing on each change. The loop relies on destroy() taking the widget
// out of children(); otherwise it would not end.
void LabelPage::draw() {
    if (!parts) return;
    while (!parts->children().empty()) parts->children().back()->destroy();
    Look& look = ctx().look();
    const ScaleFormat f = fmt_now();
    for (const SampleField& s : scale_sample(f)) {
        auto* row = parts->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        row->pack(Record{{"fill", "x"}});
        row->make<ui::Label>(Record{{"text", s.caption}, {"font", font_spec(12)}, {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}});
        row->make<ui::Label>(Record{{"text", s.digits}, {"font", Record::array({"Consolas", 14, "bold"})},
                                    {"text_color", look._accent()}})
            ->pack(Record{{"side", "right"}});
    }
    const std::string warning = scale_sample_warning(f);
    if (!warning.empty())
        parts->make<ui::Label>(Record{{"text", warning}, {"font", font_spec(11)}, {"text_color", COLOR_AMBER}})
            ->pack(Record{{"anchor", "w"}});
}

std::string LabelPage::save_scale() {
    StoreInterface& shop = store();
    const ScaleFormat now = fmt_now();
    const ScaleFormat was = stored_format(shop);
    // Both sides are normalised, so saving the page with the format unchanged writes no settings
    // and adds no audit row.
    if (now.prefixes != was.prefixes || now.code_len != was.code_len) {
        shop.set_meta("scale_prefixes", joined_prefixes(now, ","));
        shop.set_meta("scale_code_len", std::to_string(now.code_len));
        shop.audit("Tərəzi barkodu formatı", scale_format_details(now));
    }
    // Runs even when nothing changed, so the format the program reads with always matches the card
    // after a save.
    set_scale_format(joined_prefixes(now, ","), now.code_len);
    return "";
}

// An empty entry returns early and leaves the previous result on show.
void LabelPage::run_test() {
    const std::string code = trim(test_e->get());
    if (code.empty()) return;
    // The code is read in the format on the card; the program's own format stays as it is.
    StoreInterface& shop = store();
    // The look-up holds `shop` by reference, which is fine because check_scale_code calls it
    // during the check and does not keep it.
    const ScaleCheck check =
        check_scale_code(code, fmt_now(), [&shop](const std::string& plu) { return shop.find_by_plu(plu); });
    test_msg->configure(Record{{"text", check.text}, {"text_color", check.ok ? COLOR_EMERALD : COLOR_RED}});
    // With the text selected, the next scan, which arrives as typed keys, replaces this code
    // instead of being added to it.
    test_e->select_all();
}

void LabelPage::build_hint(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(
        body, 1, 1, "💡  1C-dən keçid",
        "Malları 1C-dən Excel-ə çıxarın: Ad, Barkod, Qiymət və \"Код весов\" / PLU sütunu ilə. Anbar → Excel-dən idxal "
        "PLU-nu olduğu kimi götürür (öndəki sıfırlar itmir), təkrarlanan PLU-ları göstərir. Sonra burada tərəzinin köhnə "
        "etiketini oxudub yoxlayın. Etiketin eni və hündürlüyü rulonun ölçüsü ilə eyni olmalıdır.");
    // An empty strip that leaves space under the card's text.
    card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 8}})->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::app
