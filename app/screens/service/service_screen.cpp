/*
 * Builds the technician page and keeps it up to date. build admits only the service login and
 * remembers the parent; build_page then stacks the facts, the setting cards, the wipe section and
 * the backup section. The counts read for the facts are kept in counts_ and reused for the wipe
 * rows, so build_facts must run before build_wipe. Ticks in the rows drive the bulk button through
 * sync, and both ways of wiping meet in open_wipe. After a run the whole page is destroyed and
 * built again, which refreshes the counts.
 */
#include "app/screens/service/service_screen.h"

#include <vector>

#include "app/cash_desk/cash_desk.h"
#include "app/edition.h"
#include "app/screens/service/data_wipe.h"
#include "app/screens/service/pos_prices_card.h"
#include "app/screens/settings/messaging/messaging_card.h"
#include "app/screens/service/service_toggles_card.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "net/client_store.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/service_tables.h"
#include "store/store_interface.h"
#include "ui/check_box.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/fiscal/fiscal_settings_card.h"
#include "app/screens/pos/font_spec.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// The bulk button's text without a count; sync appends the number of ticked rows to it.
const char* const BULK = "🗑  Seçilənləri sil";

// An empty mode is treated as "market", so the mode lists and the title lookup always get a real
// key.
std::string mode_of(AppContext& ctx) { return ctx.mode().empty() ? std::string("market") : ctx.mode(); }

}  // namespace

// Joins the pairs with three spaces: an object with a = 12 and b = 3 gives "a: 12   b: 3".
// Anything but an object, such as null, gives an empty line.
std::string facts_counts_line(const Record& counts) {
    std::string out;
    if (!counts.is_object()) return out;
    for (const auto& [key, n] : counts.items())
        out += (out.empty() ? "" : "   ") + key + ": " + (n.is_number() ? n.dump() : text_of(n));
    return out;
}

// Without the library the answer is no, whatever the file looks like. With it, a known local file
// must also not be plain, since a file can be left unencrypted; with no local path the library
// alone decides.
bool database_encrypted(bool library, const std::optional<std::string>& local_path) {
    return library && (!local_path || !db_is_plain(*local_path));
}

ServiceScreen::ServiceScreen(AppContext& ctx) : Screen(ctx) {}
ServiceScreen::~ServiceScreen() = default;

void ServiceScreen::build(ui::Widget* parent) {
    if (!ctx_._is_service()) {
        // Any other login is sent to the sale screen and nothing of this page is built.
        ctx_._navigate("pos");
        return;
    }
    parent_ = parent;
    build_page();
}

// Throws the page away and builds a new one in the same parent, so that counts, ticks and the
// fiscal section's lock state are all read afresh.
void ServiceScreen::rebuild() {
    // The call comes deferred from open_wipe, and the user may have left the screen by then;
    // without a living page there is nothing to replace.
    if (!parent_ || !page_ || !ui::window_exists(page_->path())) return;
    page_->destroy();
    page_ = nullptr;
    // The holder was a child of the destroyed page, so the pointer must be cleared; a new one is
    // set only in the fiscal modes, and open_fiscal_card tests it for null.
    fiscal_holder_ = nullptr;
    // The old rows point at destroyed widgets, and build_wipe appends; keeping them would double
    // the list and falsify the counts in sync.
    wipe_rows.clear();
    build_page();
}

// The sections are packed from top to bottom in the order of these calls, so moving a call moves
// its section.
void ServiceScreen::build_page() {
    auto* page = parent_->make<ui::ScrollableFrame>(TRANSPARENT);
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20},
                      {"pady", pad(14, 16)}});
    page_ = page;
    build_head(page);
    build_facts(page);
    const Edition& edition = ctx_.edition();
    // An edition may bring its own toggles card; the common one is used when it sets no such
    // function.
    if (edition._service_toggles_card)
        toggles = edition._service_toggles_card(ctx_, page);
    else
        toggles = std::make_unique<ServiceTogglesCard>(ctx_, page);
    const std::string mode = mode_of(ctx_);
    if (contains(MARKET_LIKE, mode)) prices = std::make_unique<PosPricesCard>(ctx_, page);
    if (contains(FISCAL_MODES, mode)) {
        // The holder reserves the section's place on the page. The note and the card are both
        // built inside it, so unlocking can swap them without moving the sections below.
        fiscal_holder_ = page->make<ui::Frame>(TRANSPARENT);
        fiscal_holder_->pack(Record{{"fill", "x"}, {"pady", pad(14, 0)}});
        // An already open fiscal lock shows the settings at once; otherwise the note with its
        // password button stands in for them.
        if (ctx_.desk().fiscal_lock_open())
            build_fiscal_card();
        else
            build_locked_note();
    }
    // The retail editions' WhatsApp and birthday card; the restaurant has none.
    if (contains(FISCAL_MODES, mode)) {
        auto* holder = page->make<ui::Frame>(TRANSPARENT);
        holder->pack(Record{{"fill", "x"}, {"pady", pad(14, 0)}});
        whatsapp = std::make_unique<MessagingCard>(ctx_);
        whatsapp->build_card(holder);
    }
    build_wipe(page, counts_);
    build_backup(page);
}

void ServiceScreen::build_facts(ui::Widget* page) {
    Look& look = ctx_.look();
    StoreInterface& store = *ctx_.shop_store();
    // Kept in the member so that the wipe rows show the same numbers as this line, from one
    // reading of the store.
    counts_ = store.counts();
    const net::ClientLink* link = net::client_link(&store);
    auto* own = dynamic_cast<DataStore*>(&store);
    // A LAN client has no file of its own to show, so it names its server as host:port; a local
    // store shows its file path, and any other kind leaves the place empty.
    const std::string path = link ? link->host() + ":" + std::to_string(link->port())
                                  : own ? own->db_path() : "";
    const std::string mode = mode_of(ctx_);
    // A mode without a title is shown by its own key rather than left blank.
    const auto title = APP_TITLES.find(mode);
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(10, 6)}});
    card->make<ui::Label>(Record{{"text", "Baza: " + path},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"wraplength", 800},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(12, 2)}});
    card->make<ui::Label>(Record{{"text", "Rejim: " + (title == APP_TITLES.end() ? mode : title->second)},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", 2}});
    facts_counts = card->make<ui::Label>(Record{{"text", facts_counts_line(counts_)},
                                                {"font", font_spec(12, true)},
                                                {"text_color", look._text()},
                                                {"wraplength", 800},
                                                {"justify", "left"}});
    facts_counts->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(2, 12)}});
    // Only a store that is a DataStore has a file to inspect here. For any other, the text
    // reflects just whether this program has the encryption library.
    const bool encrypted = database_encrypted(
        db_encrypted(), own ? std::optional<std::string>(own->db_path()) : std::nullopt);
    encryption = page->make<ui::Label>(Record{
        {"text", encrypted ? "🔒  Baza şifrələnib (SQLCipher, AES-256) — başqa proqramla açılmır"
                           : "⚠  Baza ŞİFRƏSİZDİR — şifrələmə modulu yoxdur (SQLCipher "
                             "kitabxanasını əlavə edib proqramı yenidən yığın)"},
        {"font", font_spec(13, true)},
        {"text_color", encrypted ? COLOR_EMERALD : COLOR_RED}});
    encryption->pack(Record{{"anchor", "w"}, {"pady", pad(2, 4)}});
}

// Makes one row per entry of WIPE_TARGETS, with a button that wipes that group alone and a box
// that adds it to the bulk wipe. Expects wipe_rows to be empty on entry.
void ServiceScreen::build_wipe(ui::Widget* page, const Record& counts) {
    Look& look = ctx_.look();
    page->make<ui::Label>(Record{{"text", "Məlumatların silinməsi"},
                                 {"font", font_spec(16, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(14, 4)}});
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}});
    auto* top = card->make<ui::Frame>(TRANSPARENT);
    top->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", pad(12, 6)}});
    // all_var is a member and survives a rebuild, while the new rows start unticked; without the
    // reset the box could show "all" over empty rows.
    all_var.set_on(false);
    top->make<ui::CheckBox>(Record{{"text", "Hamısını seç"},
                                   {"font", font_spec(13, true)},
                                   {"text_color", look._text()},
                                   {"fg_color", COLOR_RED},
                                   {"hover_color", WIPE_RED_HOVER},
                                   {"variable", all_var.name()}},
                            [this] { toggle_all(); })
        ->pack(Record{{"side", "left"}});
    // Starts disabled because no row is ticked yet; sync enables it at the first tick.
    bulk = top->make<ui::Button>(Record{{"text", BULK},
                                        {"width", 190},
                                        {"height", 32},
                                        {"corner_radius", 10},
                                        {"fg_color", COLOR_RED},
                                        {"hover_color", WIPE_RED_HOVER},
                                        {"font", font_spec(13, true)},
                                        {"state", "disabled"}});
    bulk->set_command([this] { wipe_ticked(); });
    bulk->pack(Record{{"side", "right"}});
    for (const auto& [key, label] : WIPE_TARGETS) {
        const Record& n = member(counts, key);
        // The variable sits behind a pointer, so it stays the same object, with the name the box
        // is bound to, when the row is moved into wipe_rows below.
        WipeRow row{key, label, std::make_unique<ui::Variable>("0"), nullptr, nullptr};
        auto* line = card->make<ui::Frame>(TRANSPARENT);
        line->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 3}});
        // The command gets its own copy of the key and looks the row up when pressed, so it does
        // not depend on the loop's variables or on the row's place in the vector.
        const std::string k = key;
        row.button = line->make<ui::Button>(Record{{"text", "Sil"},
                                                   {"width", 90},
                                                   {"height", 32},
                                                   {"corner_radius", 10},
                                                   {"fg_color", COLOR_RED},
                                                   {"hover_color", WIPE_RED_HOVER}},
                                            [this, k] { wipe_one(k); });
        row.button->pack(Record{{"side", "right"}});
        // A count of 12 shows as "(12 qeyd)"; a group whose count is absent or not a number shows
        // 0 and can still be wiped.
        row.box = line->make<ui::CheckBox>(
            Record{{"text", label + "   (" + (n.is_number() ? n.dump() : std::string("0")) + " qeyd)"},
                   {"font", font_spec(13)},
                   {"text_color", look._text()},
                   {"fg_color", COLOR_RED},
                   {"hover_color", WIPE_RED_HOVER},
                   {"variable", row.var->name()}},
            [this] { sync(); });
        row.box->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
        // The row is moved from here on and must not be used below this line.
        wipe_rows.push_back(std::move(row));
    }
    // An empty strip of height 10 that keeps the last row off the card's lower edge.
    card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 10}})->pack(Record{{"fill", "x"}});
}

void ServiceScreen::build_backup(ui::Widget* page) {
    Look& look = ctx_.look();
    page->make<ui::Label>(Record{{"text", "Ehtiyat nüsxə"},
                                 {"font", font_spec(16, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(14, 4)}});
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    card->make<ui::Label>(Record{{"text", "Silmədən əvvəl nüsxə götürmək tövsiyə olunur. Silmə özü "
                                          "də əvvəlcə nüsxə götürür."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(12, 6)}});
    // A copy on request, through the shop hooks. It is independent of the wipe: run_wipe makes its
    // own backup and does not look at whether this button was used.
    card->make<ui::Button>(Record{{"text", "💾  İndi ehtiyat nüsxə götür"},
                                  {"width", 260},
                                  {"height", 40},
                                  {"corner_radius", 12},
                                  {"font", font_spec(13, true)},
                                  {"fg_color", COLOR_BLUE}},
                           [this] { shop_hooks(ctx_).manual_backup(); })
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(0, 14)}});
}

// Derives the "all" box and the bulk button from the rows, which hold the real state. With 3 of 7
// rows ticked the box is off and the button ends in " (3)"; with 7 of 7 the box turns on; with
// none the button is disabled and loses its number.
void ServiceScreen::sync() {
    size_t n = 0;
    for (const WipeRow& r : wipe_rows) n += r.var->on() ? 1 : 0;
    all_var.set_on(n == wipe_rows.size());
    if (n > 0)
        bulk->configure(Record{{"state", "normal"}, {"text", std::string(BULK) + " (" + std::to_string(n) + ")"}});
    else
        bulk->configure(Record{{"state", "disabled"}, {"text", BULK}});
}

// The box has already changed all_var when this runs, so its value is simply copied to the rows.
// The count in sync is then either all or none, which leaves the box as the user set it.
void ServiceScreen::toggle_all() {
    for (WipeRow& r : wipe_rows) r.var->set_on(all_var.on());
    sync();
}

// Collects keys and labels in the same pass, which keeps the two lists parallel as run_wipe needs,
// in the order of the rows.
void ServiceScreen::wipe_ticked() {
    std::vector<std::string> keys, labels;
    for (const WipeRow& r : wipe_rows)
        if (r.var->on()) {
            keys.push_back(r.key);
            labels.push_back(r.label);
        }
    // With nothing ticked the lists are empty and _service_wipe opens no window.
    open_wipe(keys, labels);
}

// Wipes the row's own group whether or not it is ticked, and ignores the ticks of the others. An
// unknown key does nothing.
void ServiceScreen::wipe_one(const std::string& key) {
    for (const WipeRow& r : wipe_rows)
        if (r.key == key) open_wipe({r.key}, {r.label});
}

// Holding the dialog in wipe_dialog keeps it alive while it is open. The assignment also lets go
// of the previous dialog, and stores null when the new one was not allowed.
void ServiceScreen::open_wipe(const std::vector<std::string>& keys,
                              const std::vector<std::string>& labels) {
    // The page is built again after the run has returned, not from inside the dialog's
    // own button.
    wipe_dialog = _service_wipe(ctx_, page_, keys, labels, [this] {
        // The zero delay puts the rebuild into Tk's event loop, after confirm has finished; the
        // page that carries the pressed button's row is replaced only then.
        ui::Tk::get().after(0, [this] { rebuild(); });
    });
}

void ServiceScreen::build_head(ui::Widget* page) {
    page->make<ui::Label>(Record{{"text", "🛠  Servis paneli"},
                                 {"font", font_spec(22, true)},
                                 {"text_color", COLOR_RED}})
        ->pack(Record{{"anchor", "w"}});
    page->make<ui::Label>(
            Record{{"text", "Yalnız proqram təminatçısı üçün. Buradakı əməliyyatlar geri qaytarılmır."},
                   {"font", font_spec(13)},
                   {"text_color", ctx_.look()._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 0)}});
}

// Heading and note both go into fiscal_holder_, so that open_fiscal_card can clear them together
// by destroying the holder's children.
void ServiceScreen::build_locked_note() {
    Look& look = ctx_.look();
    FiscalSettingsCard::build_title(fiscal_holder_, ctx_);
    auto* card = fiscal_holder_->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    card->make<ui::Label>(Record{{"text", "🔒  Vergi kassasının ayarları parolla qorunur."},
                                 {"font", font_spec(13, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(14, 2)}});
    card->make<ui::Label>(
            Record{{"text", "Ayarları görmək və dəyişmək üçün vergi kassası ayarlarının parolunu daxil edin."},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}});
    card->make<ui::Button>(Record{{"text", "🔓  Parolu daxil et"},
                                  {"height", 36},
                                  {"corner_radius", 10},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { open_fiscal_card(); })
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(10, 14)}});
}

// Returns false and leaves the note in place when there is no fiscal section or the unlock did not
// succeed; true means that the settings card now stands there.
bool ServiceScreen::open_fiscal_card() {
    if (!fiscal_holder_ || !ctx_.desk()._fiscal_unlock()) return false;
    // The note goes, with the button that asked; the card takes its place.
    std::vector<ui::Widget*> note;
    // The children are copied to a list first, so that the destroying loop does not walk the
    // holder's own list while widgets leave it.
    for (const auto& child : fiscal_holder_->children()) note.push_back(child.get());
    for (ui::Widget* w : note) w->destroy();
    build_fiscal_card();
    return true;
}

// Reached from build_page when the lock is already open and from open_fiscal_card after the
// password; both make sure that the holder exists first.
void ServiceScreen::build_fiscal_card() { ctx_.desk()._service_fiscal_card(fiscal_holder_); }

}  // namespace varokan::app
