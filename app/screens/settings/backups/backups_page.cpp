#include "app/screens/settings/backups/backups_page.h"

#include <filesystem>

#include "app/app_context.h"
#include "app/background/cloud_backup_run.h"
#include "app/background/site_copy_file.h"
#include "app/background/upload_outcome.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/window_kits.h"
#include "app/lifecycle/closing.h"
#include "app/lifecycle/extra_backup_start.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/recovery/foreign_copy_step.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "app/screens/settings/backups/cloud_restore_dialog.h"
#include "net/client_store.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "store/installation.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace fs = std::filesystem;

namespace varokan::app {

namespace {

constexpr const char* EXTRA_FOLDER = "Varokan_nusxe";
constexpr const char* RESTORE_TITLE = "Bərpa";

// The site's host as the cards name it ("varokan.az").
std::string site_host() {
    std::string site = MAKER_SITE();
    const size_t scheme = site.find("://");
    if (scheme != std::string::npos) site = site.substr(scheme + 3);
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

std::string count_of(const Record& info, const char* key) {
    const Record& v = member(info, key);
    return v.is_number_integer() ? std::to_string(v.get<int64_t>()) : "?";
}

std::string shown_time_or(const Record& value, const std::string& none) {
    const std::string text = text_of(value);
    return text.empty() ? none : shown_upload_time(text);
}

ui::Label* status_line(ui::Widget* card, const std::string& color) {
    Record opts{{"text", ""}, {"font", font_spec(12)}, {"justify", "left"}, {"anchor", "w"},
                {"wraplength", 320}};
    if (!color.empty()) opts["text_color"] = color;
    return card->make<ui::Label>(opts);
}

// A transparent row across `card` with two buttons of equal width.
void button_pair(Look& look, ui::Widget* card, const std::string& left, ui::Callback on_left,
                 const std::string& right, ui::Callback on_right,
                 const std::optional<std::string>& right_color = std::nullopt) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(10, 4)}});
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "bk"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "bk"}});
    _btn2(look, row, left, std::move(on_left), 36)
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", pad(0, 5)}});
    _btn2(look, row, right, std::move(on_right), 36, 10, right_color)
        ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", pad(5, 0)}});
}

}  // namespace

BackupLine cabinet_status_text(StoreInterface* store, const std::string& muted) {
    if (!database_here(store)) return {"Kabinetə məlumatı server kompüteri göndərir", muted};
    const std::string last = trim(text_of(store->get_meta(CABINET_KEYS.last, "")));
    const std::string err = trim(text_of(store->get_meta(CABINET_KEYS.err, "")));
    std::string text = last.empty() ? "Hələ göndərilməyib (proqram açılandan 2 dəq. sonra avtomatik)"
                                    : "✓ Son göndərmə: " + shown_upload_time(last);
    if (!err.empty()) text += "\n✗ Son cəhd: " + err;
    return {text, !err.empty() ? COLOR_RED : !last.empty() ? COLOR_EMERALD : muted};
}

std::string extra_folder_of_choice(const std::string& chosen) {
    fs::path p = fs::path(chosen).lexically_normal();
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    if (p.filename() != EXTRA_FOLDER) p /= EXTRA_FOLDER;
    return p.string();
}

RestoreQuestion restore_question(const std::string& path, const Record& copy, const Record& current) {
    const std::string shop = text_of(member(copy, "business"));
    std::string text = fs::path(path).filename().string();
    text += "\n\nNÜSXƏDƏ:\n  Dükan: " + (shop.empty() ? "— (dükan məlumatı doldurulmayıb)" : shop);
    text += "\n  Mallar: " + count_of(copy, "products") + "   Satışlar: " + count_of(copy, "sales") +
            "   Müştərilər: " + count_of(copy, "customers");
    text += "\n  Son satış: " + shown_time_or(member(copy, "last_sale"), "satış yoxdur");
    text += "\n\nİNDİKİ BAZADA: mallar " + count_of(current, "products") + ", satışlar " +
            count_of(current, "sales") + "\n\n";
    RestoreQuestion q;
    q.empty_copy = shop.empty() && count_of(copy, "products") == "0" && count_of(copy, "sales") == "0";
    if (q.empty_copy) {
        q.title = "⚠ Nüsxə BOŞDUR";
        q.text = text +
                 "Bu nüsxədə məlumat yoxdur (və ya dükan məlumatı doldurulmayıb). Bərpa etsəniz, "
                 "proqram BOŞ baza ilə açılacaq.\n\nYenə də bərpa edilsin?";
    } else {
        q.title = "Nüsxədən bərpa";
        q.text = text +
                 "İndiki baza bu nüsxə ilə əvəz olunacaq. Nüsxədən sonrakı satışlar və dəyişikliklər "
                 "itəcək (indiki baza əvvəlcə backups qovluğuna \"berpadan_evvel\" adı ilə "
                 "saxlanır).\n\nDavam edilsin?";
    }
    return q;
}

void BackupsPage::default_hooks() {
    auto* window = dynamic_cast<MainWindow*>(&ctx());
    if (!cloud_backup)
        cloud_backup = [window](bool force, Done done) {
            if (window) window->net_services()._cloud_backup(force, std::move(done));
        };
    if (!cabinet_send)
        cabinet_send = [window](bool force, Done done) {
            if (window) window->net_services()._cabinet_send(force, std::move(done));
        };
    if (!cloud_restore_dialog)
        cloud_restore_dialog = [this](OnFile on_file) {
            open_cloud_restore_dialog(ctx(), std::move(on_file));
        };
    if (!pick_folder)
        pick_folder = [this] {
            ui::FileDialog d;
            d.parent = ctx().content_parent();
            d.title = "Nüsxə qovluğunu seçin";
            return ui::ask_directory(d);
        };
    if (!pick_file)
        pick_file = [this](const std::string& initial_dir) {
            ui::FileDialog d;
            d.parent = ctx().content_parent();
            d.title = "Bərpa üçün nüsxəni seçin";
            d.filetypes = {{"Varokan bazası", {".db"}}};
            d.initialdir = initial_dir;
            return ui::ask_open_file(d);
        };
    if (!pick_installation) pick_installation = pick_installation_file;
    if (!end_program)
        end_program = [window] {
            if (window) window->closing()._close_now();
        };
}

void BackupsPage::build(ui::ScrollableFrame* body) {
    default_hooks();
    const std::string host = site_host();
    build_folder_card(body);
    build_cloud_card(body, host);
    build_cabinet_card(body, host);
}

void BackupsPage::build_folder_card(ui::Widget* body) {
    Look& look = ctx().look();
    SettingsCard* card = kit()._s_card(
        body, 0, 0, "💾  Fləşka / ikinci disk",
        "Proqramın yanındakı backups qovluğuna hər gün avtomatik nüsxə alınır. Kompüter xarab "
        "olsa, o da itə bilər — əlavə qovluq seçin: fləşka, ikinci disk və ya Google Drive / "
        "OneDrive qovluğu. Nüsxə girişdə və növbə bağlananda ora köçürülür (son 30 gün).",
        1, 2);
    kit()._s_label(card, "Əlavə nüsxə qovluğu", 18, 6);
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 18}});
    folder = row->make<ui::Entry>(Record{{"height", 36},
                                         {"corner_radius", 10},
                                         {"fg_color", look._bg()},
                                         {"border_color", look._border()},
                                         {"text_color", look._text()},
                                         {"placeholder_text", "məs. E:\\Varokan_nusxe"}});
    folder->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    _btn2(look, row, "📁", [this] { pick(); }, 36, 44)
        ->pack(Record{{"side", "left"}, {"padx", pad(8, 0)}});
    const std::string stored = store().extra_backup_dir();
    if (!stored.empty()) folder->insert("0", stored);
    status1 = status_line(card, look._muted());
    kit()._set_savers.push_back([this] { return save_folder(); });
    card->make<ui::Button>(Record{{"text", "⬇  İndi köçür"},
                                  {"height", 38},
                                  {"corner_radius", 12},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER},
                                  {"font", font_spec(13, true)}},
                           [this] { copy_now(); })
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(10, 4)}});
    status1->pack(Record{{"anchor", "w"}, {"padx", pad(18, 0)}, {"pady", pad(2, 6)}});
    show_last();
    _btn2(look, card, "♻  Nüsxədən bərpa et", [this] { restore(); }, 38, 10, COLOR_AMBER)
        ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(4, 4)}});
    SettingsPageKit::_s_wrap(card, {status1});
}

void BackupsPage::build_cloud_card(ui::Widget* body, const std::string& host) {
    SettingsCard* card = kit()._s_card(
        body, 0, 1, "☁  Saytda nüsxə",
        "Bazanın şifrəli surəti hər gün və növbə bağlananda " + host +
            "-a yüklənir, son 3 gün saxlanılır. Virus və ya disk xarab olsa belə saytdakı nüsxə "
            "qalır.");
    status2 = status_line(card, "");
    status2->pack(Record{{"anchor", "w"}, {"padx", pad(18, 0)}, {"pady", pad(2, 0)}});
    button_pair(ctx().look(), card, "☁  İndi yüklə", [this] { cloud_now(); }, "♻  Saytdan bərpa",
                [this] { cloud_restore(); }, COLOR_AMBER);
    cloud_show();
    SettingsPageKit::_s_wrap(card, {status2});
}

void BackupsPage::build_cabinet_card(ui::Widget* body, const std::string& host) {
    // The summary carries the names of the customers in debt with their debts, so the card
    // names what stays on this computer rather than promising that no name leaves it.
    SettingsCard* card = kit()._s_card(
        body, 1, 1, "📱  Müştəri kabineti",
        "Satışların xülasəsi hər 5 dəqiqədən bir " + host +
            "/kabinet-ə göndərilir — sahibkar telefondan baxır. Bazanın özü və alıcıların "
            "telefonları göndərilmir; borclu alıcıların yalnız adları borcları ilə gedir.");
    status3 = status_line(card, "");
    status3->pack(Record{{"anchor", "w"}, {"padx", pad(18, 0)}, {"pady", pad(2, 0)}});
    button_pair(ctx().look(), card, "📤  İndi göndər", [this] { cab_now(); }, "🌐  Kabineti aç",
                [this] { open_cabinet(); });
    cab_show();
    SettingsPageKit::_s_wrap(card, {status3});
}

void BackupsPage::set_line(ui::Label* line, const std::string& text, const std::string& color) {
    line->configure(Record{{"text", text}, {"text_color", color}});
}

BackupsPage::Done BackupsPage::while_shown(ui::Label* line,
                                           std::function<void(bool, const std::string&)> then) {
    return [alive = alive_, path = line->path(), then = std::move(then)](bool ok, const std::string& m) {
        if (!*alive || !ui::window_exists(path)) return;
        then(ok, m);
    };
}

std::string BackupsPage::save_folder() {
    store().set_meta("backup_extra_dir", trim(folder->get()));
    return "";
}

void BackupsPage::show_last() {
    const std::string last = text_of(store().get_meta("backup_extra_last", ""));
    set_line(status1, last.empty() ? "Hələ köçürülməyib" : "Son köçürmə: " + shown_upload_time(last),
             ctx().look()._muted());
}

void BackupsPage::pick() {
    const std::string chosen = pick_folder();
    if (chosen.empty()) return;
    folder->erase("0", "end");
    folder->insert("0", extra_folder_of_choice(chosen));
}

void BackupsPage::copy_now() {
    save_folder();
    if (trim(folder->get()).empty())
        return set_line(status1, "Əlavə nüsxə söndürüldü", ctx().look()._muted());
    DataStore* db = database_here(ctx().shop_store());
    if (!db) {
        // A LAN client: the store refuses a server's operation with its own error.
        const auto [ok, message] = store().copy_backup_extra(std::nullopt);
        return show_copy(ok, message);
    }
    // A slow or stuck stick must not hang the window: the copy runs on a worker with a
    // connection of its own under the busy window, one extra copy at a time.
    set_line(status1, "Köçürülür…", ctx().look()._muted());
    ctx().kits().dialog_kit()._busy_run(
        "Əlavə nüsxə köçürülür",
        [mode = db->mode(), db_path = db->db_path()] {
            return extra_copy_by_hand(mode, db_path, std::nullopt);
        },
        [this, alive = alive_, path = status1->path()](const Record& r) {
            if (!*alive || !ui::window_exists(path)) return;
            if (r.contains("err")) return show_copy(false, text_of(r["err"]));
            show_copy(truth_of(member(r, "ok")), text_of(member(r, "text")));
        });
}

void BackupsPage::show_copy(bool ok, const std::string& message) {
    if (ok)
        set_line(status1, "✓ Köçürüldü: " + message, COLOR_EMERALD);
    else
        set_line(status1, "✗ " + message, COLOR_RED);
}

bool BackupsPage::can_restore() {
    if (net::client_link(ctx().shop_store())) {
        set_line(status1, "Bərpa yalnız server kompüterində edilir", COLOR_RED);
        return false;
    }
    if (!ctx()._is_admin()) {
        set_line(status1, "Bərpanı yalnız Admin edə bilər", COLOR_RED);
        return false;
    }
    return true;
}

void BackupsPage::restore() {
    if (!can_restore()) return;
    const std::string extra = store().extra_backup_dir();
    auto* db = database_here(ctx().shop_store());
    const std::string path = pick_file(!extra.empty() ? extra : db ? db->backup_dir() : "");
    if (!path.empty()) restore_file(path);
}

void BackupsPage::restore_file(const std::string& path) {
    StoreInterface& s = store();
    Dialogs& dialogs = ctx().dialogs();
    const Record info = s.backup_info(path);
    if (!info.is_object()) {
        // Another computer's copy is restored only as the copy that opened here.
        ForeignCopyStep step{dialogs, pick_installation};
        std::string err;
        const std::string opened = open_foreign_copy(step, path, err);
        if (opened.empty())
            return dialogs.error(RESTORE_TITLE, err.empty() ? "Bu fayl Varokan bazası deyil və ya oxunmadı." : err);
        restore_file(opened);
        drop_site_copy(opened);
        return;
    }
    auto* db = database_here(&s);
    Record current = db ? s.backup_info(db->db_path()) : Record();
    const RestoreQuestion q = restore_question(path, info, current.is_object() ? current : Record::object());
    // The window's yes/no boxes take "no" for Enter, which the empty copy's question needs.
    if (!dialogs.ask_yes_no(q.title, q.text)) return;
    const std::optional<std::string> err = s.restore_backup(path);
    if (err) return dialogs.error(RESTORE_TITLE, *err);
    dialogs.info(RESTORE_TITLE, "Baza bərpa olundu. Proqram bağlanacaq — yenidən açın.");
    end_program();
}

void BackupsPage::cloud_show() {
    const CloudState state = cloud_status_text(ctx().shop_store(), ctx().look()._muted());
    set_line(status2, state.text, state.color);
}

void BackupsPage::cloud_now() {
    set_line(status2, "Yüklənir… (internetdən asılı olaraq bir neçə dəqiqə)", ctx().look()._muted());
    cloud_backup(true, while_shown(status2, [this](bool ok, const std::string& m) {
                     if (!ok) return set_line(status2, "✗ " + m, COLOR_RED);
                     cloud_show();
                     status2->configure(Record{{"text", text_of(status2->cget("text")) + "  (" + m + ")"}});
                 }));
}

void BackupsPage::cloud_restore() {
    if (!can_restore()) return;
    cloud_restore_dialog([this, alive = alive_](const std::string& path) {
        if (*alive) restore_file(path);
    });
}

void BackupsPage::cab_show() {
    const BackupLine line = cabinet_status_text(ctx().shop_store(), ctx().look()._muted());
    set_line(status3, line.text, line.color);
}

void BackupsPage::cab_now() {
    set_line(status3, "Göndərilir…", ctx().look()._muted());
    cabinet_send(true, while_shown(status3, [this](bool ok, const std::string& m) {
                     cab_show();
                     if (!ok) set_line(status3, "✗ " + m, COLOR_RED);
                 }));
}

void BackupsPage::open_cabinet() {
    const platform::Platform& os = ctx().os();
    if (os.browser) os.browser->open_url(MAKER_SITE() + "/kabinet/");
}

}  // namespace varokan::app
