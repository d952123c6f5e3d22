/*
 * Builds the receipt printer, cash drawer, A4 and logo cards, and stores their choices when the
 * host runs the registered saver. Controls show titles while the store keeps keys, so small tables
 * translate both ways when the page is filled and when it is saved. A logo is different: picking
 * or deleting one changes the store at once, and only its switches and size wait for the save. The
 * page keeps its own copy of the logo bytes in logo_png, from which show_prev draws the preview.
 * The receipt test prints the choices on screen, while the logo test saves first and prints from
 * the stored settings.
 */
#include "app/screens/settings/receipt/receipt_page.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/kits/settings_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_dialogs.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/a4_design/a4_design_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/receipt/receipt_test_text.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "app/kits/cards.h"
#include "devices/charsets.h"
#include "devices/escpos.h"
#include "devices/printing.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/images.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

struct Titled {
    const char* key;
    const char* title;
};
// The print methods: direct ESC/POS, or through the system's printer driver with a font.
const Titled MODES[] = {{"escpos", "Birbaşa (termal çek printeri)"}, {"gdi", "Sistem sürücüsü ilə (CUPS)"}};
const Titled SIZES[] = {{"S", "Kiçik"}, {"M", "Orta"}, {"L", "Böyük (tam en)"}};
constexpr std::uintmax_t LOGO_FILE_MAX = 64ull * 1024 * 1024;
constexpr int PREVIEW_W = 280, PREVIEW_H = 100;

// Finds the title shown for a stored key; a key not in the table, such as an empty one, gives the
// caller's fallback.
template <std::size_t N>
std::string title_of(const Titled (&table)[N], const std::string& key, const char* otherwise) {
    for (const Titled& t : table)
        if (key == t.key) return t.title;
    return otherwise;
}
// The way back from a shown title to its key. It compares the title text, so the titles within one
// table must stay distinct.
template <std::size_t N>
std::string key_of(const Titled (&table)[N], const std::string& title, const char* otherwise) {
    for (const Titled& t : table)
        if (title == t.title) return t.key;
    return otherwise;
}
template <std::size_t N>
Texts titles(const Titled (&table)[N]) {
    Texts out;
    for (const Titled& t : table) out.push_back(t.title);
    return out;
}

Texts template_titles() {
    Texts out;
    for (const ReceiptTemplate& t : RECEIPT_TEMPLATES) out.push_back(t.title);
    return out;
}
std::string template_key(const std::string& title) {
    for (const ReceiptTemplate& t : RECEIPT_TEMPLATES)
        if (title == t.title) return t.key;
    // A title that matches no template falls back to this key, so the save still stores a usable
    // template.
    return "standart";
}
// Off is stored as an empty string and not as "0"; the build methods count only "1" as on for the
// drawer and A4 keys.
std::string on_text(const ui::Variable& v) { return v.on() ? "1" : ""; }

// The 1-bit logo as grey pixels.
ui::Pixels grey_pixels(const devices::MonoImage& mono) {
    ui::Pixels p(mono.width, mono.height);
    for (int y = 0; y < mono.height; ++y)
        for (int x = 0; x < mono.width; ++x) {
            unsigned char* px = p.at(x, y);
            // The dots lie row after row, one entry each: in an image 8 wide, the dot at x 3, y 2
            // is entry 2 * 8 + 3 = 19. A set entry becomes black, the others white.
            const unsigned char v = mono.black[static_cast<size_t>(y) * mono.width + x] ? 0 : 255;
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    return p;
}

std::string read_logo_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Fayl oxunmadı: " + path);
    std::string bytes;
    char buf[65536];
    // The last block usually comes up short, which makes read fail although bytes arrived, so
    // gcount has to be asked as well. A file of 70000 bytes gives one full block of 65536 and then
    // 4464 from the failed read.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<size_t>(in.gcount()));
        // The limit is checked while reading, so an oversized file stops at most one buffer past
        // 64 MiB instead of being loaded whole.
        if (bytes.size() > LOGO_FILE_MAX) throw std::runtime_error("Şəkil faylı çox böyükdür");
    }
    return bytes;
}

}  // namespace

void ReceiptPage::build(ui::ScrollableFrame* body) {
    build_printer(body);
    build_drawer(body);
    build_a4(body);
    build_logo(body);
    // Must follow the cards: the preview needs the template menu from build_printer, and the size
    // buttons and label from build_logo.
    show_prev();
    kit()._set_savers.push_back([this] { return save(); });
}

void ReceiptPage::build_printer(ui::Widget* body) {
    Look& look = ctx().look();
    StoreInterface& shop = store();
    SettingsCard* card = kit()._s_card(body, 0, 0, "📃  Çek şablonu və printer", "", 1, 2);
    const auto full = Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({2, 0})}};
    kit()._s_label(card, "Çek şablonu");
    tpl_menu = card->make<ui::OptionMenu>(Record{{"values", template_titles()}, {"height", 34}, {"corner_radius", 10}});
    tpl_menu->set(receipt_template_of(shop.receipt_template()).title);
    tpl_menu->pack(full);
    kit()._s_label(card, "Çek printeri");
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(full);
    platform::Spooler& spooler = *ctx().os().spooler;
    Texts printers{DEFAULT_PR};
    for (const std::string& p : devices::list_printers(spooler)) printers.push_back(p);
    const std::string stored = field(shop.get_settings(), "receipt_printer");
    // A stored printer that the system does not list now is still offered, so it can be shown as
    // the current choice and is kept by a save.
    if (!stored.empty() && std::find(printers.begin(), printers.end(), stored) == printers.end())
        printers.push_back(stored);
    // Packed before the menu, so that the button has its place on the right and the menu expands
    // into what is left of the row.
    _btn2(look, row, "Test", [this] { test_receipt(); }, 34, 10, std::nullopt, false)
        ->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    pr_menu = row->make<ui::OptionMenu>(Record{{"values", printers}, {"height", 34}, {"corner_radius", 10}});
    pr_menu->set(stored.empty() ? DEFAULT_PR : stored);
    pr_menu->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    const Record settings = shop.get_settings();
    kit()._s_label(card, "Çap üsulu");
    mode_seg = card->make<ui::SegmentedButton>(Record{{"values", titles(MODES)}, {"wrap", true}});
    const std::string mode = field(settings, "receipt_print_mode");
    // An empty setting counts as direct printing, and an unknown one shows the first method too.
    // save falls back to the same key.
    mode_seg->set(title_of(MODES, mode.empty() ? "escpos" : mode, MODES[0].title));
    mode_seg->pack(full);
    kit()._s_label(card, "Hərflər (birbaşa çapda)");
    charset_menu = card->make<ui::OptionMenu>(Record{{"values", devices::charset_titles()}, {"height", 34}, {"corner_radius", 10}});
    charset_menu->set(devices::charset_title(field(settings, "receipt_charset")));
    charset_menu->pack(full);
    std::vector<ui::Label*> wrapped;
    const auto note = [&](const std::string& text, const std::string& color, int below = 0) {
        auto* l = card->make<ui::Label>(Record{{"text", text}, {"font", font_spec(11)}, {"text_color", color},
                                               {"wraplength", 320}, {"justify", "left"}, {"anchor", "w"}});
        l->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({8, below})}});
        wrapped.push_back(l);
        return l;
    };
    note("Test çekində \"ç ş ğ ı ö ü\" düz çıxmırsa, \"Latın hərfləri\" seçin.", look._muted());
    const std::string problem = devices::win32_problem(spooler);
    if (!problem.empty()) note("⚠ Çek printerə birbaşa göndərilə bilmir.\n" + problem, COLOR_AMBER);
    // Starts empty; test_receipt writes its outcome here through say.
    status = note("", COLOR_RED, 14);
    // Comes after the last note, since it is handed the labels that the notes collected.
    SettingsPageKit::_s_wrap(card, wrapped);
}

void ReceiptPage::build_drawer(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 0, 1, "💵  Pul qutusu", "Çek printerinə qoşulan pul qutusu");
    // The variable is set before the switch is bound to it by name, so the switch starts in the
    // stored state.
    drawer_var.set_on(text_of(ctx()._get_meta("cash_drawer", "")) == "1");
    kit()._s_switch(kit()._s_row(card, "Nəğd satışda pul qutusu açılsın"), drawer_var.name());
    SettingsRow* row = kit()._s_row(card, "Yoxlama", "qutu açılmalıdır");
    // The drawer of the saved settings' printer, not of a choice not saved yet.
    _btn2(ctx().look(), row, "Qutunu aç", [this] { ctx().desk()._open_drawer(true, preview); }, 34, 10,
          std::nullopt, false)
        ->pack(Record{{"side", "right"}});
}

void ReceiptPage::build_a4(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(
        body, 1, 1, "📄  A4 formatında çap",
        "Adi printerdə; brauzer açılır — PDF-ə də saxlamaq olur. Seçilməsə də hər sənədin pəncərəsində "
        "ayrıca \"📄 A4\" düyməsi var.");
    a4d_var.set_on(text_of(ctx()._get_meta("a4_docs", "")) == "1");
    kit()._s_switch(kit()._s_row(card, "Mal qəbulu qaiməsi və anbar sənədləri"), a4d_var.name());
    a4s_var.set_on(text_of(ctx()._get_meta("a4_sales", "")) == "1");
    kit()._s_switch(kit()._s_row(card, "Satış — çek pəncərəsində \"Çap\" A4 qaimə"), a4s_var.name());
    SettingsRow* row = kit()._s_row(card, "A4 forması", "şrift, ölçü, tünd çap, sütunlar — önbaxışla");
    // The command holds the context and not the page, as the design window needs nothing from this
    // page.
    AppContext* c = &ctx();
    _btn2(ctx().look(), row, "🎨  Formanı dəyiş", [c] { _a4_design_dialog(*c); }, 34, 10, std::nullopt, false)
        ->pack(Record{{"side", "right"}});
}

void ReceiptPage::build_logo(ui::Widget* body) {
    Look& look = ctx().look();
    StoreInterface& shop = store();
    SettingsCard* card = kit()._s_card(
        body, 2, 0, "🖼  Loqo — çekdə və A4-də",
        "Obyektin loqosu çekin yuxarısında (ağ-qara) və A4 sənədlərin başında çap olunur. PNG / JPG seçin — "
        "ağ fonlu, sadə loqo çekdə daha aydın çıxır.",
        2);
    const Record cfg = shop.logo_cfg();
    // Kept by the page so that show_prev can redraw at another size without asking the store
    // again.
    logo_png = shop.logo_png().data;
    lr_var.set_on(truth_of(member(cfg, "receipt")));
    la_var.set_on(truth_of(member(cfg, "a4")));
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({8, 0})}});
    preview = row->make<ui::Label>(Record{{"text", ""}, {"width", 300}, {"height", 110}, {"fg_color", "#ffffff"},
                                          {"corner_radius", 10}, {"text_color", "#888888"}});
    preview->pack(Record{{"side", "left"}});
    auto* column = row->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    column->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({14, 0})}});
    auto* buttons = column->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    buttons->pack(Record{{"anchor", "w"}});
    _btn2(look, buttons, "📷  Şəkil seç", [this] { pick_logo(); }, 34, 10, std::nullopt, false)
        ->pack(Record{{"side", "left"}});
    _btn2(look, buttons, "Sil", [this] { del_logo(); }, 34, 10, std::nullopt, false)
        ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    // Both boxes write "1" or "0" into page variables only; the store gets them in save.
    for (auto [text, var] : {std::pair<const char*, ui::Variable*>{"Çekdə loqo", &lr_var}, {"A4 sənədlərdə loqo", &la_var}})
        column->make<ui::CheckBox>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._text()},
                                          {"variable", var->name()}, {"onvalue", "1"}, {"offvalue", "0"}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({8, 0})}});
    auto* sizes = column->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    sizes->pack(Record{{"anchor", "w"}, {"pady", Record::array({8, 0})}});
    sizes->make<ui::Label>(Record{{"text", "Çekdə ölçü"}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    // Another size redraws the preview at once, from the bytes the page holds.
    size_seg = sizes->make<ui::SegmentedButton>(Record{{"values", titles(SIZES)}}, [this](const std::string&) { show_prev(); });
    // A missing or unknown size shows the middle one, matching the "M" that save falls back to.
    size_seg->set(title_of(SIZES, field(cfg, "size"), "Orta"));
    size_seg->pack(Record{{"side", "left"}});
    _btn2(look, column, "🖨  Sınaq çeki", [this] { test_logo(); }, 34, 10, std::nullopt, false)
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({8, 0})}});
    logo_msg = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                            {"anchor", "w"}, {"justify", "left"}});
    logo_msg->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({6, 14})}});
}

void ReceiptPage::say(ui::Label* line, const std::string& text, const std::string& color) {
    // Does nothing while the line has not been built.
    if (line) line->configure(Record{{"text", text}, {"text_color", color}});
}

// Taken from the template showing in the menu, which may not be saved yet.
int ReceiptPage::chosen_cols() const { return receipt_template_of(template_key(tpl_menu->get())).line_chars; }

std::string ReceiptPage::chosen_printer() const {
    const std::string p = pr_menu->get();
    // The default entry is stored as an empty name, and build_printer turns an empty name back
    // into that entry.
    return p == DEFAULT_PR ? "" : p;
}

// Returns "" when the settings were stored, else the store's refusal for the host to show. The
// three logo keys go out one by one before the other settings, which travel together in one
// record.
std::string ReceiptPage::save() {
    StoreInterface& shop = store();
    shop.set_meta("logo_receipt", on_text(lr_var));
    shop.set_meta("logo_a4", on_text(la_var));
    shop.set_meta("logo_size", key_of(SIZES, size_seg->get(), "M"));
    ShopHooks hooks = shop_hooks(ctx());
    // Called after the three logo keys are written, so that it does not run on a half-changed set.
    hooks.logo_changed();
    // The business name the store holds now, so that a name changed meanwhile stays.
    const Record data{{"business_name", field(shop.get_settings(), "business_name")},
                      {"receipt_template", template_key(tpl_menu->get())},
                      {"receipt_printer", chosen_printer()},
                      {"receipt_print_mode", key_of(MODES, mode_seg->get(), "escpos")},
                      {"receipt_charset", devices::charset_code(charset_menu->get())},
                      {"cash_drawer", on_text(drawer_var)},
                      {"a4_docs", on_text(a4d_var)},
                      {"a4_sales", on_text(a4s_var)}};
    // A refusal returns before the reload, so the settings are reloaded only after the store took
    // them.
    if (auto refused = shop.save_settings(data)) return *refused;
    hooks.reload_settings();
    return "";
}

// Prints with the printer, template, method and letters showing on the page, so a choice can be
// tried before it is saved.
void ReceiptPage::test_receipt() {
    const int cols = chosen_cols();
    const std::string text = test_receipt_text(cols);
    platform::Spooler& spooler = *ctx().os().spooler;
    const bool gdi = key_of(MODES, mode_seg->get(), "escpos") == "gdi";
    // Each print method has its own availability check, so the test asks only about the method
    // that is chosen.
    if (!(gdi ? devices::has_win32(spooler) : devices::has_win32print(spooler))) {
        std::string why = devices::win32_problem(spooler);
        // The spooler may report no problem of its own although printing with a font is not
        // available; this text then points to the direct method.
        if (why.empty())
            why = "Sistem sürücüsü ilə şriftlə çap bu kompüterdə işləmir — \"Birbaşa (termal çek printeri)\" üsulunu seçin.";
        say(status, "✗ " + why, COLOR_RED);
        return;
    }
    try {
        if (gdi) {
            devices::TextPrintOptions options;
            options.cols = cols;
            options.title = "Varokan test";
            devices::print_text(chosen_printer(), text, options, spooler);
        } else {
            devices::EscposOptions options;
            options.cols = cols;
            // Letters are chosen for direct printing only; the branch through the system driver
            // passes no charset.
            options.charset = devices::charset_code(charset_menu->get());
            devices::print_escpos(chosen_printer(), text, options, spooler);
        }
        // Says only that the print call returned without an exception, not that paper came out.
        say(status, "✓ Test çeki göndərildi", COLOR_EMERALD);
    } catch (const std::exception& e) {
        say(status, std::string("✗ ") + e.what(), COLOR_RED);
    }
}

void ReceiptPage::test_logo() {
    // What follows reads the template, printer and logo settings back from the store, so the
    // choices on the page have to be written first.
    save();
    platform::Spooler& spooler = *ctx().os().spooler;
    if (!devices::has_win32print(spooler)) {
        say(logo_msg, "Birbaşa çap bu kompüterdə mümkün deyil — sınaq çeki göndərilmədi.", COLOR_AMBER);
        return;
    }
    try {
        StoreInterface& shop = store();
        // The same width goes to the text options and to the logo, so both are laid out for one
        // paper width.
        const int cols = receipt_template_of(shop.receipt_template()).line_chars;
        ShopHooks hooks = shop_hooks(ctx());
        const Record settings = hooks.shop_settings();
        const std::string name = field(settings, "business_name");
        devices::EscposOptions options;
        options.cols = cols;
        options.logo = hooks.receipt_logo(cols);
        // A shop without a name still gets a heading line, with the program's name in its place.
        devices::print_escpos_lines(field(settings, "receipt_printer"),
                                    {{name.empty() ? "Varokan" : name, "CB"}, {"Loqo sinaq ceki", "C"}}, options, spooler);
        say(logo_msg, "✓ Sınaq çeki göndərildi", COLOR_EMERALD);
    } catch (const std::exception& e) {
        say(logo_msg, std::string("✗ ") + e.what(), COLOR_RED);
    }
}

void ReceiptPage::show_prev() {
    // Nothing to draw on until build_logo has made the label.
    if (!preview) return;
    if (logo_png.empty()) {
        preview->configure(Record{{"image", nullptr}, {"text", "loqo yoxdur"}});
        return;
    }
    try {
        // The fallback is empty here, unlike in save, so that a missing choice is told in the
        // preview instead of being drawn as the middle size.
        const std::string size = key_of(SIZES, size_seg->get(), "");
        if (size.empty()) throw std::runtime_error("ölçü seçilməyib");
        // The cast cuts the product to whole dots, then the division and multiplication round down
        // to a multiple of 8, so that a row of one-bit dots fills whole bytes. A product of 300.5
        // becomes 300, then 37 * 8 = 296.
        const int width = static_cast<int>(devices::receipt_dots(chosen_cols()) * DataStore::LOGO_SIZES.at(size)) / 8 * 8;
        const devices::MonoImage mono = devices::logo_image(logo_png, width);
        // The smaller ratio keeps the proportions inside 280 by 100, and the 1.0 stops a small
        // logo from being enlarged. A logo of 400 by 200 gives 0.7 and 0.5, so it is shown at 200
        // by 100. The lower bound of 1 below matters for very flat images: 560 by 1 scales to a
        // height of 0.5, which would be cut to 0.
        const double sc = std::min({double(PREVIEW_W) / mono.width, double(PREVIEW_H) / mono.height, 1.0});
        const ui::ThemedImage image = ui::ThemedImage::from_pixels(grey_pixels(mono), std::max(1, int(mono.width * sc)),
                                                                   std::max(1, int(mono.height * sc)));
        // Held by the page so that the image outlives this call.
        preview_image = image;
        preview->configure(Record{{"image", image.option_for(*preview)}, {"text", ""}});
    } catch (const std::exception& e) {
        // A logo that cannot be drawn leaves the page usable: the old image is taken off and the
        // reason stands in its place.
        preview->configure(Record{{"image", nullptr}, {"text", std::string("önbaxış alınmadı: ") + e.what()}});
    }
}

void ReceiptPage::pick_logo() {
    ui::FileDialog dialog;
    dialog.parent = preview;
    dialog.title = "Loqo şəkli";
    dialog.filetypes = {{"Şəkil", {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif"}}};
    const std::string path = ctx().tables().dialogs()._table_open_dialog(dialog);
    // An empty path means that no file was chosen; the present logo and its switches stay.
    if (path.empty()) return;
    try {
        // The file's bytes go to the store, so that a LAN client's logo reaches the server.
        store().set_logo(std::nullopt, Bytes{read_logo_file(path)});
    } catch (const std::exception& e) {
        say(logo_msg, std::string("✗ ") + e.what(), COLOR_RED);
        // Leaves before anything on the page changes, so the preview and switches still match the
        // former logo.
        return;
    }
    // Read back from the store instead of reusing the file's bytes, so the preview shows what the
    // store now holds.
    logo_png = store().logo_png().data;
    // A new logo is switched on for receipts and A4 papers, but on the page only. The logo itself
    // is already stored, while these two wait for the save, as the message below says.
    lr_var.set_on(true);
    la_var.set_on(true);
    shop_hooks(ctx()).logo_changed();
    say(logo_msg, "✓ Loqo yükləndi — \"Yadda saxla\" ilə təsdiqləyin", COLOR_EMERALD);
    show_prev();
}

void ReceiptPage::del_logo() {
    // Takes effect at once, without the save button. The page's copy has to be emptied as well, or
    // show_prev would go on drawing the deleted logo.
    store().clear_logo();
    logo_png.clear();
    shop_hooks(ctx()).logo_changed();
    say(logo_msg, "Loqo silindi", ctx().look()._muted());
    show_prev();
}

}  // namespace varokan::app
