/*
 * Brings the goods sold by weight to a scale, either straight over the network or as a file for
 * the scale's own program. A direct send runs from `direct_send` through the brand's route into
 * `start_upload`, with the slow work on a worker and its answer collected by a timer on the window
 * thread. `busy_scales`, shared by all dialogs, keeps a second upload off an address in use. The
 * setting "scale_sent" records what an address received, and the status column and the
 * changed-goods upload are worked out from it. Pending uploads hold the dialog object, so it can
 * outlive its window.
 */
#include "app/screens/scale_upload/scale_dialog.h"

#include <filesystem>
#include <system_error>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/background/worker_answer.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/scale_upload/scale_ping.h"
#include "app/screens/scale_upload/scale_sent.h"
#include "devices/digi_scale.h"
#include "devices/rongta_upload.h"
#include "devices/scale_sdk_files.h"
#include "devices/user_data_folder.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/text_fold.h"
#include "store/money.h"
#include "store/scale_items.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

// Milliseconds between two looks at a running upload.
constexpr int POLL_MS = 300;
constexpr const char* TITLE = "Tərəziyə yüklə";
constexpr const char* CHG_TEXT = "⚡  Yalnız dəyişənlər";
constexpr const char* ALL_TEXT = "⚡  Hamısını yüklə (ilk yükləmə)";
constexpr const char* BUSY_TEXT = "⏳  Yüklənir...";
std::string meta_text(AppContext& ctx, const std::string& key) { return text_of(ctx._get_meta(key, "")); }

Record pad(int a, int b) { return Record::array({a, b}); }

Record field_look(const Look& look, int width) {
    return Record{{"height", 32}, {"fg_color", look._card()}, {"border_color", look._border()},
                  {"text_color", look._text()}, {"font", font_spec(12)}, {"width", width}};
}

Record muted_label(const Look& look, const std::string& text) {
    return Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()}};
}

// Works on the text alone and does not touch the disk: "." and ".." parts are folded, and on
// Windows forward slashes become backslashes.
std::string normal_path(const std::string& p) { return fs::path(p).lexically_normal().string(); }

// A key that is not in the table gives the first brand's title, so the menu still has something to
// show.
std::string brand_title(const std::string& key) {
    for (const auto& [k, title] : SCALE_BRANDS)
        if (k == key) return std::string(title);
    return std::string(SCALE_BRANDS[0].second);
}

// The date without its dashes, for a file name: "2024-05-07" gives "20240507".
std::string today_compact() {
    std::string iso = iso_text(local_today());
    std::string out;
    for (char c : iso)
        if (c != '-') out += c;
    return out;
}

// Compares with the portable condition, so a system's own error code that maps to "permission
// denied" matches as well.
bool is_denied(const std::exception& e) {
    const auto* se = dynamic_cast<const std::system_error*>(&e);
    if (se && se->code() == std::errc::permission_denied) return true;
    const auto* fe = dynamic_cast<const fs::filesystem_error*>(&e);
    return fe && fe->code() == std::errc::permission_denied;
}

// The hosts line the DIGI transfer program needs, asked for before it is written.
std::string digi_hosts_question(const std::string& address, const std::string& host) {
    return "DIGI proqramı tərəziyə \"" + host + "\" adı ilə qoşulur. Bunun üçün sistemin hosts faylına\n    " + address +
           "    " + host + "\nsətri yazılmalıdır (bir dəfəlik).\n\nİndi yazılsın? Sistem admin icazəsi soruşacaq.";
}

}  // namespace

// Gathers the calls that reach devices, the network and the file windows. The dialog makes these
// calls through its routes, so a caller can hand in others and run it without a scale.
ScaleRoutes system_scale_routes() {
    ScaleRoutes r;
    r.rongta = [](const Records& records, const std::string& address, const std::string& sdk) -> ScaleAnswer {
        return devices::scale_direct_upload(devices::rongta_computer(), records, address, sdk);
    };
    r.digi_probe = [](const std::string& address) {
        DigiProbe p;
        p.number = devices::detect_number(address);
        // The host name is made from the scale's number, so the hosts file can be checked only
        // once a number was found; without one `hosts_ok` keeps its initial value.
        if (p.number) p.hosts_ok = devices::hosts_ok(devices::this_computer().hosts_file, address, devices::host_name(*p.number));
        return p;
    };
    r.digi_hosts_fix = [](const std::string& address, int number) {
        return devices::hosts_fix(devices::this_computer(), address, devices::host_name(number));
    };
    r.digi = [](const Records& records, const std::string& address, const std::string& tool, int number) {
        return devices::upload(devices::this_computer(), records, address, tool, number);
    };
    r.ping = [](const std::string& address) { return scale_answers(address); };
    r.save_file = [](const ui::FileDialog& d) { return ui::ask_save_file(d); };
    r.choose_dir = [](const ui::FileDialog& d) { return ui::ask_directory(d); };
    return r;
}

std::weak_ptr<ScaleDialog> ScaleDialog::last_;

// One set for the whole program, so a dialog opened anew still sees an upload that an earlier one
// started. It is touched on the window thread alone and therefore has no lock; the workers must
// stay away from it.
std::set<std::string>& ScaleDialog::busy_scales() {
    static std::set<std::string> busy;
    return busy;
}

// A live object is not enough: during an upload it remains after its window has closed, so the
// window is asked for too.
std::shared_ptr<ScaleDialog> ScaleDialog::open_now() {
    std::shared_ptr<ScaleDialog> d = last_.lock();
    return d && d->open() ? d : nullptr;
}

// Asks by the stored path, because `win` keeps its old value after the window was destroyed and
// must not be followed then.
bool ScaleDialog::open() const { return win && !win_path_.empty() && ui::window_exists(win_path_); }

// Destroying the window fires the binding set in `build`, which gives up `self_`; the caller needs
// no further clean-up.
void ScaleDialog::close() {
    if (open()) win->destroy();
}

std::shared_ptr<ScaleDialog> ScaleDialog::_scale_dialog(AppContext& ctx, ScaleRoutes routes) {
    std::shared_ptr<ScaleDialog> d(new ScaleDialog(ctx, std::move(routes)));
    // Loaded before `build`, which takes the count in the header and the state of the buttons from
    // it. This list serves the table; exports and uploads ask the store again.
    d->items = ctx.shop_store()->scale_items();
    // The object holds itself until its window is destroyed, so the caller may drop the returned
    // pointer.
    d->self_ = d;
    // A weak reference to the newest dialog. An earlier one is not closed by this, but `open_now`
    // no longer finds it.
    last_ = d;
    d->build();
    return d;
}

void ScaleDialog::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    // Needed by `build_strip`, which shows this folder when none has been stored.
    default_sdk = (fs::path(devices::user_data_folder()) / "terezi_sdk").string();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    // Kept as text while the window exists, for `open` and for the destroy binding below.
    win_path_ = win->path();
    win->title(TITLE);
    win->transient(main);
    grab_later(win, 100);
    win->bind("<Destroy>", [this](const ui::Event& e) {
        // A binding on a toplevel also receives the destroy events of the widgets inside it, so
        // the path is compared to react to the window itself. The reset may delete this object,
        // and nothing of it may be used after that line.
        if (e.widget == win_path_) self_.reset();
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "⚖  Tərəziyə yüklə"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", pad(16, 0)}});
    header = card->make<ui::Label>(muted_label(
            look, std::to_string(items.size()) +
                          " çəki malı  •  barkod: 22 + PLU (5) + çəki qramla (5) + yoxlama rəqəmi"));
    header->pack(Record{{"anchor", "w"}, {"padx", 20}});
    build_strip(card);
    build_buttons(card);  // packed at the bottom first, so the list takes what is left
    auto [frame, t] = ctx_.tables()._fast_table(card, ColumnDefs{{"plu", "PLU", 70, "w", false},
                                                                  {"name", "Ad", 280, "w", true},
                                                                  {"price", "Qiymət", 90, "e", false},
                                                                  {"bc", "Barkod", 140, "w", false},
                                                                  {"st", "Tərəzidə", 110, "w", false}});
    tree = t;
    tree->configure(Record{{"height", 8}});
    tree->call("tag", {"configure", "new", "-foreground", COLOR_EMERALD});
    tree->call("tag", {"configure", "chg", "-foreground", COLOR_AMBER});
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}, {"pady", pad(8, 4)}});
    // This hint row stays because `on_ip` returns early when there are no goods and so does not
    // refill the table.
    if (items.empty())
        TableKit::_tree_fill(*tree, {TableRow{"0", Record::array({"", "Çəki malı yoxdur — məhsulu açıb \"Çəki ilə satılır\" qutusunu işarələyin", "", "", ""}), {}}});
    ip_e->bind("<FocusOut>", [this](const ui::Event&) {
        on_ip();
        return ui::Flow::Go;
    });
    // Fills the table for the stored address. It needs the address field, the table and the button
    // of the changed goods, so it can run only after the parts above were built.
    on_ip();
    refresh_buttons();
    DialogKit::_center_dialog(win, 780, 740);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

// Shows the stored brand, address and SDK folder. The address and the folder are stored again when
// they are used, not while the user types.
void ScaleDialog::build_strip(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* strip = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    strip->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", pad(10, 0)}});
    auto at = [](ui::Widget* w, int row, int col, int span = 1) {
        w->grid(Record{{"row", row}, {"column", col}, {"columnspan", span}, {"padx", 6}, {"pady", 6}, {"sticky", "w"}});
    };
    at(strip->make<ui::Label>(muted_label(look, "Tərəzi")), 0, 0);
    Texts titles;
    for (const auto& [k, title] : SCALE_BRANDS) titles.emplace_back(title);
    brand_menu = strip->make<ui::OptionMenu>(
            Record{{"values", titles}, {"width", 190}, {"height", 32}, {"font", font_spec(12)}},
            [this](const std::string& title) { on_brand(title); });
    // The store keeps the brand's key while the menu works with titles, so the key is translated
    // here and back again in `on_brand`.
    brand_menu->set(brand_title(ctx_.shop_store()->scale_brand()));
    at(brand_menu, 0, 1);
    at(strip->make<ui::Label>(muted_label(look, "IP")), 0, 2);
    Record ip_look = field_look(look, 140);
    ip_look["placeholder_text"] = "192.168.1.50";
    ip_e = strip->make<ui::Entry>(ip_look);
    ip_e->insert("0", meta_text(ctx_, "scale_ip"));
    at(ip_e, 0, 3);
    conn_btn = strip->make<ui::Button>(Record{{"text", "Bağlantını yoxla"}, {"width", 120}, {"height", 32}, {"fg_color", COLOR_BLUE}},
                                       [this] { check_conn(); });
    at(conn_btn, 0, 4);
    conn_lbl = strip->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}});
    at(conn_lbl, 0, 5);
    at(strip->make<ui::Label>(muted_label(look, "SDK")), 1, 0);
    sdk_e = strip->make<ui::Entry>(field_look(look, 360));
    const std::string sdk = meta_text(ctx_, "scale_sdk_dir");
    sdk_e->insert("0", sdk.empty() ? default_sdk : sdk);
    at(sdk_e, 1, 1, 3);
    at(strip->make<ui::Button>(Record{{"text", "📁"}, {"width", 40}, {"height", 32}, {"fg_color", COLOR_BLUE}},
                               [this] { pick_sdk(); }),
       1, 4);
}

// Packs its rows from the bottom of the card upwards, so the first one made is the lowest: the
// file buttons, then the note on changed goods, the two upload buttons, the message line and the
// instructions. Swapping blocks here swaps them on the screen.
void ScaleDialog::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    const bool any = !items.empty();
    const Record off{{"state", any ? "normal" : "disabled"}};
    auto* files = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    files->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", pad(4, 16)}});
    // Columns share what is left over their buttons' own widths, so no text is cut.
    for (int c = 0; c < 4; ++c) files->columnconfigure(c, Record{{"weight", 1}});
    // The column number decides where a button stands, not the order of making: from the left
    // create file, general CSV, close, write to folder.
    auto cell = [files](ui::Widget* w, int col) {
        w->grid(Record{{"row", 0}, {"column", col}, {"sticky", "ew"}, {"padx", 4}});
    };
    folder_btn = files->make<ui::Button>(Record{{"text", "📁  Qovluğa yaz"}, {"height", 40}, {"corner_radius", 12}, {"fg_color", COLOR_BLUE}},
                                         [this] { quick_send(); });
    cell(folder_btn, 3);
    make_btn = files->make<ui::Button>(Record{{"text", "📄  Fayl yarat"}, {"height", 40}, {"corner_radius", 12},
                                              {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                       [this] { export_file(".xlsx"); });
    cell(make_btn, 0);
    generic_btn = files->make<ui::Button>(Record{{"text", "Ümumi CSV (digər tərəzi)"}, {"height", 40}, {"corner_radius", 12}, {"fg_color", COLOR_BLUE}},
                                          [this] { export_file(".csv", true); });
    cell(generic_btn, 1);
    cell(files->make<ui::Button>(Record{{"text", "Bağla"}, {"height", 40}, {"corner_radius", 12}, {"fg_color", look._bg()},
                                        {"hover_color", look._border()}, {"text_color", look._text()}},
                                 [this] { close(); }),
         2);
    card->make<ui::Label>(Record{{"text", "«Yalnız dəyişənlər» — son yükləmədən sonra yeni əlavə olunan və adı / qiyməti dəyişən mallar. "
                                          "Siyahıda: yaşıl — yeni, narıncı — dəyişib."},
                                 {"font", font_spec(11)}, {"text_color", look._muted()}, {"justify", "left"}, {"wraplength", 700}})
        ->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}});
    auto* direct = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    direct->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", pad(6, 2)}});
    // Equal widths for both upload buttons, even when a count makes one caption longer.
    for (int c = 0; c < 2; ++c) direct->columnconfigure(c, Record{{"weight", 1}, {"uniform", "d"}});
    all_btn = direct->make<ui::Button>(Record{{"text", ALL_TEXT}, {"height", 44}, {"corner_radius", 12}, {"font", font_spec(14, true)},
                                              {"fg_color", COLOR_AMBER}, {"hover_color", "#d97706"}},
                                       [this] { direct_send(false); });
    all_btn->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 4}});
    chg_btn = direct->make<ui::Button>(Record{{"text", CHG_TEXT}, {"height", 44}, {"corner_radius", 12}, {"font", font_spec(14, true)},
                                              {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                                       [this] { direct_send(true); });
    chg_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", 4}});
    // Without goods these four are switched off. The general CSV button is missing here because
    // its state also depends on the brand and is set in `refresh_buttons`.
    for (ui::Button* b : {folder_btn, make_btn, all_btn, chg_btn}) b->configure(off);
    msg = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_EMERALD}, {"justify", "left"}, {"wraplength", 620}});
    msg->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}});
    card->make<ui::Label>(
            Record{{"text",
                    "Necə yükləmək:\n"
                    "• Rongta: \"Fayl yarat\" → Plu.csv (Rongta proqramının öz formatı). Rongta proqramında PLU → Import → "
                    "Plu.csv → Download (tərəziyə göndər).\n"
                    "• CAS (CL-Works) / DIGI: Excel faylı → proqramda PLU → Import → sütunları uyğunlaşdırın (PLU No, Item "
                    "Code, Name, Unit Price) → tərəziyə göndərin.\n"
                    "Qiymət dəyişəndə eyni addımları təkrarlayın."},
                   {"font", font_spec(12)}, {"text_color", look._text()}, {"justify", "left"}, {"wraplength", 620}})
        ->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}, {"pady", pad(4, 2)}});
}

// Does nothing once the window has gone, so code that comes back from a worker may call it without
// asking first.
void ScaleDialog::say(const std::string& text, const std::string& color) {
    if (open()) msg->configure(Record{{"text", text}, {"text_color", color}});
}

// The typed address in the form used as the key of `busy_scales` and of the record of sent goods.
// Both must go through here, or one scale could appear under two keys.
std::string ScaleDialog::address() const { return scale_address(ip_e->get()); }

// Stores the key that belongs to the chosen title; a title not in the table changes nothing. The
// store must be written before the buttons are refreshed, since `refresh_buttons` reads the brand
// back from there.
void ScaleDialog::on_brand(const std::string& title) {
    for (const auto& [k, t] : SCALE_BRANDS)
        if (t == title) {
            ctx_._set_meta("scale_brand", std::string(k));
            break;
        }
    refresh_buttons();
}

// For "rongta" the general CSV is switched off and the file button names Plu.csv; other brands get
// the Excel caption, and the general CSV as long as there are goods.
void ScaleDialog::refresh_buttons() {
    const bool rongta = ctx_.shop_store()->scale_brand() == "rongta";
    generic_btn->configure(Record{{"state", !rongta && !items.empty() ? "normal" : "disabled"}});
    make_btn->configure(Record{{"text", rongta ? "📄  Plu.csv yarat (Rongta)" : "📄  Fayl yarat (Excel)"}});
}

void ScaleDialog::pick_sdk() {
    ui::FileDialog d;
    d.parent = win;
    d.title = "PBUSDRV.dll olan qovluğu seçin";
    const std::string chosen = routes_.choose_dir(d);
    // A cancelled window gives an empty text; the field and the stored folder then stay as they
    // were.
    if (chosen.empty()) return;
    const std::string path = normal_path(chosen);
    sdk_e->erase("0");
    sdk_e->insert("0", path);
    ctx_._set_meta("scale_sdk_dir", path);
}

// Writes the file on this computer from the goods the store gives now (on a LAN client the
// server sends the goods, never a file of its own), and says how it went.
void ScaleDialog::write_file(const std::string& path, const std::string& brand, const std::string& after) {
    try {
        const int64_t n = write_scale_file(path, brand, ctx_.shop_store()->scale_items());
        say("✓ " + std::to_string(n) + " mal yazıldı: " + path + after, COLOR_EMERALD);
    } catch (const ValidationError& e) {
        say(std::string("✗ ") + e.what(), COLOR_RED);
    } catch (const std::exception& e) {
        // The hint about Excel belongs to `export_file`, which passes no `after`. `quick_send`
        // passes one, so there a denied write shows the system's own message.
        if (after.empty() && is_denied(e))
            say("✗ Fayla yazmaq olmadı — Excel-də açıqdırsa, bağlayın", COLOR_RED);
        else
            say(std::string("✗ ") + e.what(), COLOR_RED);
    }
}

// The brand can overrule the caller's wish: for "rongta" the extension becomes ".csv" even when
// ".xlsx" was asked for. With `generic` the stored brand is not looked at.
void ScaleDialog::export_file(const std::string& ext_in, bool generic) {
    const std::string brand = generic ? "generic" : ctx_.shop_store()->scale_brand();
    const std::string ext = brand == "rongta" ? ".csv" : ext_in;
    ui::FileDialog d;
    d.parent = win;
    d.defaultextension = ext;
    d.initialdir = meta_text(ctx_, "scale_export_dir");
    // Rongta's file has a fixed name; others carry the date, as in "terezi_PLU_20240507.xlsx".
    d.initialfile = brand == "rongta" ? "Plu.csv" : "terezi_PLU_" + today_compact() + ext;
    d.filetypes = {ext == ".xlsx" ? ui::FileType{"Excel faylı", {"*.xlsx"}} : ui::FileType{"CSV faylı", {"*.csv"}}};
    const std::string path = routes_.save_file(d);
    if (path.empty()) return;
    // Stored before the write, so the next window opens in this folder even when writing fails.
    ctx_._set_meta("scale_export_dir", fs::path(path).parent_path().string());
    write_file(path, brand, "");
}

// Writes into a work folder that is asked for once and then reused. Unlike in `export_file`, the
// name has no date, so later runs aim at the same path.
void ScaleDialog::quick_send() {
    std::string dir = meta_text(ctx_, "scale_work_dir");
    std::error_code ec;
    // The form with an error code does not throw, so a folder that was deleted or cannot be
    // reached counts as none and the user picks again.
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        ui::FileDialog d;
        d.parent = win;
        d.title = "Tərəzi proqramının iş qovluğunu seçin";
        const std::string chosen = routes_.choose_dir(d);
        if (chosen.empty()) return;
        dir = normal_path(chosen);
        ctx_._set_meta("scale_work_dir", dir);
    }
    const std::string brand = ctx_.shop_store()->scale_brand();
    const std::string path = (fs::path(dir) / (brand == "rongta" ? "Plu.csv" : "terezi_PLU.xlsx")).string();
    write_file(path, brand, "\nTərəzi proqramında \"Download\" basın.");
}

// Pings the typed address on a worker and shows the answer beside the button. The address is
// stored before it is checked, so an empty or malformed one is kept as well.
void ScaleDialog::check_conn() {
    const std::string typed = trim(ip_e->get());
    ctx_._set_meta("scale_ip", typed);
    if (typed.empty()) {
        conn_lbl->configure(Record{{"text", "IP yazın"}, {"text_color", COLOR_AMBER}});
        return;
    }
    if (!scale_address_ok(typed)) {
        conn_lbl->configure(Record{{"text", "✗ IP ünvanı düzgün deyil"}, {"text_color", COLOR_RED}});
        return;
    }
    conn_btn->configure(Record{{"state", "disabled"}});
    conn_lbl->configure(Record{{"text", "…"}, {"text_color", ctx_.look()._muted()}});
    // Copied out so that the worker uses nothing of the dialog, which may be gone before the ping
    // returns.
    auto ping = routes_.ping;
    auto job = std::make_shared<BackgroundJob>([ping, typed] { return Record{{"ok", ping(typed)}}; });
    // Weak on purpose, unlike in `start_upload`: a ping leaves nothing to record, so it need not
    // keep a closed dialog alive.
    std::weak_ptr<ScaleDialog> me = self_;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [job, me, poll] {
        // Looks again in 100 ms instead of waiting for the worker, so the window thread stays
        // free.
        if (job->running()) {
            ui::Tk::get().after(100, [poll] { (*poll)(); });
            return;
        }
        auto d = me.lock();
        if (!d || !d->open()) return;
        const bool ok = truth_of(member(job->result(), "ok"));
        d->conn_btn->configure(Record{{"state", "normal"}});
        d->conn_lbl->configure(Record{{"text", ok ? "✓ Tərəzi şəbəkədədir" : "✗ Cavab yoxdur"}, {"text_color", ok ? COLOR_EMERALD : COLOR_RED}});
    };
    ui::Tk::get().after(100, [poll] { (*poll)(); });
}

// What this address is recorded to have received. The setting is read on each call, so an upload
// that has just been recorded counts at once; an empty answer is taken to mean that nothing was
// sent there yet.
Record ScaleDialog::sent_map(const std::string& addr) const {
    return scale_snapshot(scale_sent_record(meta_text(ctx_, "scale_sent")), addr);
}

// Compares the goods with the record of the address now typed, refills the table and returns how
// many have a status. Of ten goods with two new and one changed it returns 3.
int ScaleDialog::fill_tree() {
    const Record snap = sent_map(address());
    std::vector<TableRow> rows;
    int count = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Record& it = items[i];
        const std::string st = scale_status(it, snap);
        if (!st.empty()) ++count;
        // The status doubles as the row's tag, so it has to equal the tag names "new" and "chg"
        // set up in `build` for the row to be coloured. The row's id is the position in `items`.
        rows.push_back(TableRow{std::to_string(i),
                                Record::array({member(it, "PLU No"), field(it, "Ad (orijinal)"), fmt_money(member(it, "Unit Price")),
                                               field(it, "Barcode"), scale_status_text(st, snap)}),
                                st.empty() ? Texts{} : Texts{st}});
    }
    TableKit::_tree_fill(*tree, rows);
    return count;
}

// With `counted` false the number is left out, as for an address with no record, where there is
// nothing to compare with; with a count of 3 the caption ends in "(3)".
void ScaleDialog::chg_caption(int count, bool counted) {
    chg_btn->configure(Record{{"text", counted ? std::string(CHG_TEXT) + " (" + std::to_string(count) + ")" : std::string(CHG_TEXT)}});
}

// Runs when the address field loses the focus and once from `build`, because another address means
// another record and so other statuses. The focus event may also come while the window is closing,
// hence the test for an open one.
void ScaleDialog::on_ip() {
    if (items.empty() || !open()) return;
    const int count = fill_tree();
    chg_caption(count, !sent_map(address()).empty());
}

void ScaleDialog::remember(const std::string& addr, const Records& sent) {
    // Stored before the table is refilled, because `fill_tree` reads the record back from the
    // setting. This part also runs with the window closed.
    ctx_._set_meta("scale_sent", scale_sent_with(meta_text(ctx_, "scale_sent"), addr, sent));
    if (!open() || items.empty()) return;
    chg_caption(fill_tree(), true);
}

// The DIGI transfer program: in the folder kept for it, in "terezi_digi" of the data
// folder or below the program's own folder, else in a folder the user picks, whose folder
// that really holds it is kept. "" when none is found.
std::string ScaleDialog::digi_tool() {
    const std::vector<std::string> places = {meta_text(ctx_, "scale_digi_dir"), (fs::path(data_dir()) / "terezi_digi").string(),
                                             executable_dir()};
    if (const auto tool = devices::find_tool(places)) return *tool;
    ui::FileDialog d;
    d.parent = win;
    d.title = "DIGI proqramının qovluğu (TWSWTCP.EXE olan)";
    const std::string chosen = routes_.choose_dir(d);
    const auto tool = chosen.empty() ? std::nullopt : devices::find_tool({chosen});
    // A cancelled window and a folder without the program end alike: "" is returned and the stored
    // folder is left alone.
    if (!tool) return "";
    ctx_._set_meta("scale_digi_dir", normal_path(fs::path(*tool).parent_path().string()));
    return *tool;
}

// Checks what can be checked at once, asks the user, then hands a complete `Run` to the brand's
// route. Up to that point neither the button nor the scale is taken, so the early returns have
// nothing to undo.
void ScaleDialog::direct_send(bool only_changed) {
    const std::string addr = address();
    const std::string sdk_typed = scale_address(sdk_e->get());
    ctx_._set_meta("scale_ip", addr);
    ctx_._set_meta("scale_sdk_dir", sdk_typed);
    if (busy_scales().count(addr)) {
        say("Bu tərəziyə yükləmə artıq gedir — qurtarmasını gözləyin.", COLOR_AMBER);
        return;
    }
    // Asked for now and in the form meant for direct sending, so goods edited since the dialog
    // opened go out with their present data.
    Records records = ctx_.shop_store()->scale_direct_items();
    if (only_changed) {
        const Record snap = sent_map(addr);
        // Without an earlier upload there is nothing to compare with, so the user is sent to the
        // full upload.
        if (snap.empty()) {
            say("Bu tərəziyə hələ Varokan-dan yükləmə olmayıb — əvvəlcə «Hamısını yüklə» basın.", COLOR_AMBER);
            return;
        }
        records = scale_changed(records, snap);
        if (records.empty()) {
            say("✓ Dəyişən mal yoxdur — tərəzidəki adlar və qiymətlər hazırdır.", COLOR_EMERALD);
            return;
        }
    }
    if (!ctx_.dialogs().over(win).ask_yes_no(TITLE, scale_upload_question(records.size(), only_changed, addr))) return;
    // Holds copies of the goods and the address, so a later edit in the address field cannot
    // change where the upload goes or under which address it is recorded.
    Run run;
    run.records = std::move(records);
    run.addr = addr;
    run.btn = only_changed ? chg_btn : all_btn;
    // Read before `hold` puts the busy text on the button; `stop` and the end of the upload
    // restore it from here.
    run.caption = text_of(run.btn->cget("text"));
    // Brands other than "digi" take the Rongta route.
    run.digi = ctx_.shop_store()->scale_brand() == "digi";
    if (run.digi)
        digi_send(run);
    else
        rongta_send(run, sdk_typed);
}

// The upload's button busy and its scale taken, from the first slow step on.
void ScaleDialog::hold(const Run& run) {
    run.btn->configure(Record{{"state", "disabled"}, {"text", BUSY_TEXT}});
    // The address must be released again, by `stop` or when the upload's result is taken.
    // Otherwise `direct_send` would refuse this scale until the program ends.
    busy_scales().insert(run.addr);
}

// The upload ends before it sent anything: the button back, the scale free, the reason shown.
void ScaleDialog::stop(const Run& run, const std::string& text) {
    // Released before the test for an open window, because the set outlives the dialog and the
    // address would stay blocked after an early close.
    busy_scales().erase(run.addr);
    if (!open()) return;
    run.btn->configure(Record{{"state", "normal"}, {"text", run.caption}});
    say(text, COLOR_RED);
}

void ScaleDialog::rongta_send(const Run& run, const std::string& sdk_typed) {
    hold(run);
    say("Tərəziyə qoşulur...", ctx_.look()._muted());
    // The route and the folder are copied for the worker, which must not read members that belong
    // to the window thread.
    auto route = routes_.rongta;
    const std::string fallback = default_sdk;
    start_upload(run, [route, records = run.records, addr = run.addr, sdk_typed, fallback] {
        // A typed SDK folder that is no SDK gives way to the program's own one when that is.
        const bool use_default = std::holds_alternative<std::string>(devices::scale_sdk_files(sdk_typed)) &&
                                 std::holds_alternative<devices::SdkFiles>(devices::scale_sdk_files(fallback));
        // `scale_sdk_files` answers with a text for a folder that is no SDK and with the files for
        // one that is. When neither folder is an SDK, the typed one is passed on.
        return route(records, addr, use_default ? fallback : sdk_typed);
    });
}

// The DIGI upload: the program found here, then on a worker the scale's number and its hosts
// line looked up; a missing line is written only after the user agreed, on the worker that
// then uploads.
void ScaleDialog::digi_send(const Run& run) {
    // Searched before `hold`, since it may open a folder window; if the user cancels, the button
    // and the scale were never taken.
    const std::string tool = digi_tool();
    if (tool.empty()) {
        say("✗ TWSWTCP.EXE tapılmadı — DIGI ötürmə proqramının qovluğunu seçin", COLOR_RED);
        return;
    }
    hold(run);
    say("Tərəzinin şəbəkə nömrəsi axtarılır...", ctx_.look()._muted());
    auto probe = routes_.digi_probe;
    std::shared_ptr<ScaleDialog> keep = self_;  // the object outlives its window until the answer came
    on_worker<DigiProbe>([probe, addr = run.addr] { return probe(addr); },
                         [keep, run, tool](const std::string& err, const DigiProbe& found) {
                             keep->digi_probed(run, tool, err, found);
                         },
                         POLL_MS, 300);
}

void ScaleDialog::digi_probed(const Run& run, const std::string& tool, const std::string& err, const DigiProbe& found) {
    // A failed lookup and a closed window both end here. In the second case `stop` frees the scale
    // and shows nothing.
    if (!err.empty() || !open()) return stop(run, "✗ " + err);
    if (!found.number)
        return stop(run, "✗ " + run.addr +
                                 " ünvanında DIGI-nin qəbul portu (2001–2099) açıq deyil. Tərəzinin menyusunda şəbəkə (LAN/TCP) "
                                 "ayarlarını və tərəzi nömrəsini yoxlayın.");
    // The given run is constant, so the number found goes into a copy; the upload and the audit
    // line use it from there.
    Run sent = run;
    sent.number = *found.number;
    const bool fix = !found.hosts_ok;
    if (fix && !ctx_.dialogs().over(win).ask_yes_no("DIGI tərəzi", digi_hosts_question(run.addr, devices::host_name(sent.number))))
        return stop(run, "✗ hosts faylı qurulmayıb — yükləmə dayandırıldı");
    // The window may have been closed while the question was up. The empty text is never shown
    // then, and the call serves to free the scale.
    if (!open()) return stop(run, "");
    say("DIGI tərəziyə (" + run.addr + ") göndərilir...", ctx_.look()._muted());
    auto fixer = routes_.digi_hosts_fix;
    auto upload = routes_.digi;
    start_upload(sent, [fixer, upload, fix, tool, records = sent.records, addr = sent.addr, n = sent.number] {
        if (fix) {
            const ScaleAnswer fixed = fixer(addr, n);
            // A failed change of the hosts file becomes the upload's own answer: its message is
            // shown, nothing is sent and nothing is recorded.
            if (!fixed.first) return fixed;
        }
        return upload(records, addr, tool, n);
    });
}

// Runs the upload on a worker and takes its result on the window thread: a success is
// recorded in `scale_sent` and audited whether the dialog is still open or not.
void ScaleDialog::start_upload(const Run& run, std::function<ScaleAnswer()> work) {
    // The pair is packed into a record, the form in which a background job hands its result over;
    // the timer below reads "ok" and "msg" from it.
    auto job = std::make_shared<BackgroundJob>([work] {
        const ScaleAnswer a = work();
        return Record{{"ok", a.first}, {"msg", a.second}};
    });
    // The poll holds what it needs: the store's side runs whether the dialog is open or not.
    AppContext* ctx = &ctx_;
    std::shared_ptr<ScaleDialog> keep = self_;  // the object outlives its window until the result came
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [job, keep, poll, ctx, run] {
        // While the worker runs, the function puts itself back on the timer and returns, so the
        // window stays responsive.
        if (job->running()) {
            ui::Tk::get().after(POLL_MS, [poll] { (*poll)(); });
            return;
        }
        // First of all on completion, for success and failure alike and before the store is used,
        // so an error further down cannot leave the scale taken.
        busy_scales().erase(run.addr);
        const Record& r = job->result();
        const bool ok = truth_of(member(r, "ok"));
        // An "err" entry means the work broke off without an answer of its own and gets a lead-in;
        // otherwise the route's message is used. If both are empty, a general text stands in, so
        // the user does not see a bare mark.
        std::string text = member(r, "err").is_null() ? field(r, "msg") : "Yükləmə başlamadı: " + field(r, "err");
        if (text.empty()) text = "Yükləmə başlamadı";
        if (ok) {
            if (run.digi)
                ctx->shop_store()->audit("Tərəziyə PLU yükləndi (DIGI)",
                                         run.addr + " (№" + std::to_string(run.number) + "): " + text);
            else
                ctx->shop_store()->audit("Tərəziyə PLU yükləndi", run.addr + ": " + text);
            // The setting is read at this moment and not when the upload began, so what another
            // scale's upload recorded in between is carried on. A failed upload skips this, and
            // its goods keep their status.
            ctx->_set_meta("scale_sent", scale_sent_with(meta_text(*ctx, "scale_sent"), run.addr, run.records));
        }
        // What follows touches widgets, among them the button in `run`, and those are gone with
        // the window.
        if (!keep->open()) return;
        run.btn->configure(Record{{"state", "normal"}, {"text", run.caption}});
        keep->say((ok ? "✓ " : "✗ ") + text, ok ? COLOR_EMERALD : COLOR_RED);
        // Must come after the caption was put back, since that text still carries the count from
        // before the upload; the refilled table gives the new one.
        if (ok && !keep->items.empty()) keep->chg_caption(keep->fill_tree(), true);
    };
    ui::Tk::get().after(POLL_MS, [poll] { (*poll)(); });
}

// Hands the product screens a way to open this dialog without knowing it. The context is held by
// reference and has to outlive that hook.
void install_scale_dialog(AppContext& ctx) {
    product_windows().scale_dialog = [&ctx] { ScaleDialog::_scale_dialog(ctx); };
}

}  // namespace varokan::app
