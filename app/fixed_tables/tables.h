// The fixed tables of the main window: navigation and roles, the sale screen and the
// dashboard, goods and paperwork, the settings window, reports and messages, the home
// page, weather, currencies, branches and the background jobs, with the small look-ups
// their readers share.
//
// The functions here return the retail tables. The tables an edition replaces (the
// labels, menus, role table, stock document kinds and settings pages) are copied into the
// edition's value (app/edition.h); readers take those from the edition in force, never from
// here directly. All tables are constants; a reader that needs a changed list works on a copy. The
// one table filled at run time is the cache of synthesised alert sounds.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/installation.h"

namespace varokan {
using Record = nlohmann::ordered_json;
using Texts = std::vector<std::string>;
}  // namespace varokan

namespace varokan::app {

// An ordered table keyed by text; look-ups walk it (the tables are short).
template <class V>
using Table = std::vector<std::pair<std::string, V>>;
using TextTable = Table<std::string>;

// The value under `key`, or null when the table lacks it.
template <class V>
const V* lookup(const Table<V>& table, std::string_view key) {
    for (const auto& [k, v] : table)
        if (k == key) return &v;
    return nullptr;
}
// The keys of a table, in its order.
template <class V>
Texts keys_of(const Table<V>& table) {
    Texts out;
    for (const auto& kv : table) out.push_back(kv.first);
    return out;
}
bool contains(const Texts& list, std::string_view item);

// ===== Navigation, roles and shells =====

// Every view id of the tables, in side-menu order with `labelprint` last.
const Texts& VIEW_IDS();
// A view id the navigation opens: one of VIEW_IDS, or "home" (tile home page) or "blank".
bool is_view_id(std::string_view view);

struct NavEntry {
    std::string view;
    std::string label;  // icon, two spaces, menu name
    bool operator==(const NavEntry&) const = default;
};
struct NavSection {
    std::string key;  // group key, an upper-case Azerbaijani word
    std::vector<NavEntry> entries;
    bool operator==(const NavSection&) const = default;
};
// The side menu: five groups of views in menu order.
const std::vector<NavSection>& NAV_SECTIONS();
// A label split at its first two consecutive spaces into (icon text, menu name); a label
// without them gives the whole label as both.
std::pair<std::string, std::string> split_nav_label(const std::string& label);

// Group key -> title in the top menu and on the tile home page.
const TextTable& NAV_GROUP_TITLES();
// Group key -> colour on the tile home page.
const TextTable& TILE_GROUP_COLORS();
// The title of a group, or the key itself when it has none.
std::string nav_group_title(const std::string& key);
// The colour of a group, or `accent` (the palette's accent) when it has none.
std::string tile_group_color(const std::string& key, const std::string& accent);

// A menu group of the grouped navigation: key and title null in the retail table, where
// every view stands alone; an edition may key its groups so that they fold.
struct NavGroup {
    std::optional<std::string> key;
    std::optional<std::string> title;  // read by no one
    std::vector<NavEntry> entries;
    bool operator==(const NavGroup&) const = default;
};
// One group (null, null, [view]) per view of `sections`, in menu order.
std::vector<NavGroup> derive_nav_groups(const std::vector<NavSection>& sections);
// The retail table, derived from NAV_SECTIONS once.
const std::vector<NavGroup>& NAV_GROUPS();
// Every view id of the groups, in order: the Ctrl+digit order before the user's filter.
Texts nav_group_views(const std::vector<NavGroup>& groups);
// The key of the first keyed group that holds `view`; none when no keyed group does.
std::optional<std::string> group_of(const std::vector<NavGroup>& groups, std::string_view view);

// Role -> default views, in the role's own order (menus follow NAV_SECTIONS instead).
using RoleViews = Table<Texts>;
const RoleViews& ROLE_VIEWS();
// The default views of `role`; a role the table lacks sees "pos" only.
Texts role_default_views(const RoleViews& table, std::string_view role);

// View id -> title in the rights lists (menu toggles, roles editor, role summary).
const TextTable& VIEW_LABELS();
// (The title of a view is Edition::view_title, app/edition.h.)

// Built-in role -> one-line summary of its rights ("Super" has none).
const TextTable& ROLE_INFO();
// Roles that return sales with no further check, and roles that see every user's sales.
const Texts& CAN_REFUND();
const Texts& SEES_ALL();
bool can_refund(std::string_view role);
bool sees_all(std::string_view role);
// Views the technician's menu toggles cannot hide.
const Texts& SERVICE_LOCKED_VIEWS();

struct UserTemplate {
    std::string name;  // caption in the form and the proposed full name
    std::string role;
    std::string till;   // "" means the automatic till name
    std::string login;  // proposed login name
};
// Ready templates of the new-user form, in offer order.
const std::vector<UserTemplate>& USER_TEMPLATES();
// Views of the custom role "Mühasib" (base role "Operator") that a template creates.
const Texts& MUHASIB_VIEWS();
// Till names offered for "Bu kompüterin adı", after "Avtomatik".
const Texts& TERMINAL_NAMES();

// Buttons of the full-screen till mode: (view id, caption).
const std::vector<NavEntry>& KIOSK_VIEWS();

struct QuickTile {
    std::string view;
    std::string caption;
    std::string icon;  // drawn icon kind
    std::string color;
    std::string hover;
};
// Quick tiles above the dashboard in the icon-rail shell.
const std::vector<QuickTile>& QUICK_TILES();
// Views whose content follows product and stock data that other tills change.
const Texts& EXT_VIEWS();

struct Layout {
    std::string title;
    std::string description;
};
// The sale screen's layouts; a shop stores the key of its choice ("" for the classic one).
enum class PosLayout { Classic, Column, Dock, Big };
// The stored key of a layout, and the layout of a stored key: none for a key no layout has.
const std::string& pos_layout_text(PosLayout layout);
std::optional<PosLayout> pos_layout_of(std::string_view stored);
// Sale-screen layouts (keyed by pos_layout_text) and admin shells; the empty key is the
// classic one.
const Table<Layout>& POS_LAYOUTS();
const Table<Layout>& ADMIN_LAYOUTS();
// The stored layout key as it counts: a key outside the table counts as "".
std::string pos_layout_key(const std::string& stored);
std::string admin_layout_key(const std::string& stored);

// The most shops a computer's shop list may hold (the branch list holds one fewer).
inline constexpr int MAX_STORES = 5;

// ===== Sale screen, dashboard and print =====

struct ActStyle {
    std::string icon;                  // drawn icon kind
    std::optional<std::string> color;  // none: the palette's muted text colour
};
// Big action tiles of the sale screen: shortcut text (or "SELLER") -> style.
const Table<ActStyle>& POS_ACT_STYLE();
// The style of a tile; a key the table lacks gets "check" with no colour.
ActStyle pos_act_style(std::string_view key);

// Extra checkout key (shop setting `pos_pay_key`) and gift-sale key (meta `pos_gift_key`):
// key-symbol name -> label in the settings page's menu.
const TextTable& PAY_KEYS();
const TextTable& GIFT_KEYS();
// The stored choice as it counts: outside the table (or empty) gives "F5" / "".
std::string pay_key_of(const std::string& stored);
std::string gift_key_of(const std::string& stored);

// The not-found sound (network.json `alert_sound`): choice -> name; "0" is silence.
const TextTable& ALERT_SOUNDS();
// A stored choice as it counts: outside ALERT_SOUNDS (or empty) gives "1".
std::string alert_kind_of(const std::string& stored);
struct ToneStep {
    int hz;      // 0: a pause
    double sec;  // duration in seconds
};
// The steps of each sounding choice, played in order.
const Table<std::vector<ToneStep>>& ALERT_TONES();

// Caption and filter value of the quick-pick chip.
inline constexpr std::string_view QUICK_TAB = "⭐ Tez seçim";

struct TileSize {
    std::string key;
    int w, h;                // tile width and height, px
    int name, price, small;  // font sizes: product name, price (bold), small lines
    int cols;                // most columns at this size
    std::string title;       // caption in the size chooser
};
// Product tile sizes, small to large.
const std::vector<TileSize>& TILE_SIZES();
// The row of `key`; an empty key or one without a row gives "M".
const TileSize& tile_size(std::string_view key);
struct GridSize {
    int cols, rows;
};
// Columns and rows of the sale screen's product grid for a product area of w x h px:
// min(cols, w / tile w) but at least 2 columns, (h - 46) / tile h but at least 1 row;
// a side of 50 px or less has no real size yet and counts as 700 (width) or 500 (height).
GridSize pos_grid_size(const TileSize& tile, int area_w, int area_h);

// Most sales open at once on the sale screen, the current one included.
inline constexpr int MAX_POS_TABS = 6;

// The cached dashboard page is reused while it is younger than this (seconds).
inline constexpr int DASH_REUSE_SEC = 120;
bool dash_page_fresh(double age_sec);
// Colours of the dashboard's cash-desk cards; desk i takes entry i mod 6.
const Texts& KASSA_COLORS();
const std::string& kassa_color(std::size_t i);
// A LAN terminal is online while its last request is younger than this (seconds).
inline constexpr int TERM_ONLINE_SEC = 30;
bool terminal_online(double age_sec);

// The most sales the sales-history list loads.
inline constexpr int HISTORY_LIMIT = 1000;

// Default look of the A4 documents, and the keys a stored look may have.
const Record& A4_DEFAULT();
// The designer's caption of each look key.
const TextTable& A4_CAPTIONS();
// Body text sizes and heading sizes the designer offers.
const std::vector<int>& A4_SIZE_CHOICES();
const std::vector<int>& A4_TITLE_CHOICES();
// Font families of the designer, in menu order.
const Texts& A4_FAMILIES();
// The look in force from the stored JSON text (meta `a4_style`): the defaults overlaid
// with the stored keys that A4_DEFAULT has and whose value is of the default's kind
// (number, true/false, text). Text that is not a JSON object counts as an empty one.
Record a4_style(const std::string& stored);
// The family to print: the look's family when it is one of A4_FAMILIES, else "Arial".
std::string a4_family(const Record& style);

// ===== Goods, documents and expenses =====

// Tabs of goods receiving; a kept tab outside them counts as "Qaimələr".
const Texts& RECV_TABS();
std::string recv_tab_of(const std::string& kept);

// Most rows a type-ahead list shows.
inline constexpr int SUGGEST_MAX = 60;
// The muted line under a type-ahead list of `total` results; "" when all are shown.
std::string suggest_more_line(int total);

// Receiving line table: editable column id -> the line field an edit writes (none for
// the derived markup and total columns). The keys are the editable columns.
const Table<std::optional<std::string>>& RECV_COLS();
bool recv_editable(std::string_view col);
// Order of the cell cursor along a line, the columns a forward step walks through, the
// column whose editor opens first without cell mode, and the free-text columns (none).
const Texts& RECV_NAV_COLS();
const Texts& RECV_CHAIN();
inline constexpr std::string_view RECV_FIRST_COL = "q";
const Texts& RECV_TEXT_COLS();
// The cursor column after an arrow step (`step` -1 or +1) from `col`; it stops at the
// ends, and a column outside RECV_NAV_COLS counts as the first.
std::string recv_nav_step(const std::string& col, int step);
// The chain column after `col` on a forward step; none from the last or outside the chain.
std::optional<std::string> recv_chain_next(const std::string& col);

// A range of local days, each end that day at 00:00 and counted in days from 1970-01-01
// (store/clock.h); a missing end is no limit on that side. The end is exclusive.
struct DayRange {
    std::optional<long> start, end;
    bool operator==(const DayRange&) const = default;
};
// Day arithmetic of the period tables, on day numbers: the first day of the day's month,
// the first day of the month before, and the Monday of the day's week.
long first_of_month(long day);
long first_of_previous_month(long day);
long monday_of(long day);
// Period choices of the expenses and safe screens.
const Texts& EXPENSE_PERIODS();
// The range of an expenses period label on the day `today`; an unknown label is open.
DayRange expense_range(const std::string& label, long today);

// First entry of the documents journal's type list: nothing chosen yet.
inline constexpr std::string_view DOC_PICK = "— Sənəd növünü seçin —";

// Tabs of the stock-documents screen.
const Texts& SD_TABS();
struct SdKind {
    std::string id;
    std::string title;
    bool operator==(const SdKind&) const = default;
};
// Kinds of stock document the editor makes, in offer order.
const std::vector<SdKind>& SD_KINDS();
// The title of a kind in `kinds`, or the id itself when it has none.
std::string sd_kind_title(const std::vector<SdKind>& kinds, std::string_view id);
// Units of measure of a product in the market family.
const Texts& UNITS();

// ===== Settings window =====

struct SetTab {
    std::string key;  // the page is built by _set_sec_<key>
    std::string icon;
    std::string title;
    std::string hint;
    bool operator==(const SetTab&) const = default;
};
// The settings pages in list order.
const std::vector<SetTab>& SET_TABS();
// Page key -> the heading it stands under.
const TextTable& SET_GROUP_OF();
// Page key -> extra search words.
const TextTable& SET_KEYWORDS();
// Page key -> subtitle under the open page's heading.
const TextTable& SET_DESC();
// The subtitle of `key`, "" when the table has none.
std::string set_desc(const TextTable& desc, std::string_view key);
// A page's search text: title, hint and search words, folded the Azerbaijani way (sfold:
// "İ", "I" and "ı" all become "i"), so that "İcazə" and "icazə" find the same page.
std::string set_search_text(const SetTab& tab);
// The words of a query, folded as the search texts are; none for a blank query.
Texts set_query_words(const std::string& query);
// Does the folded search text `text` hold every one of `words` (anywhere, in any order)?
bool set_text_holds(const std::string& text, const Texts& words);
// The pages of `tabs` that a query keeps: every word of the folded query occurs in the
// page's search text. An empty query keeps every page.
std::vector<SetTab> set_search(const std::vector<SetTab>& tabs, const std::string& query);
// The headings placed over `tabs` in order: each once, before its first page.
Texts set_headings(const std::vector<SetTab>& tabs);

// The fiscal page's lock. The password is a value of the installation, never of the
// program: its salted slow hash (`FISCAL_LOCK`, store/installation.h) in the installation
// file. An older file may hold instead a plain digest under "fiscal_pass_hash": SHA-256
// (64 lower-case hexadecimal characters) of FISCAL_PASS_PREFIX followed by the password;
// it is still read, and counts only while the file has no salted hash.
inline constexpr std::string_view FISCAL_PASS_PREFIX = varokan::FISCAL_PASS_PREFIX;
// The plain digest of a typed password: trimmed at both ends, the prefix put in front.
std::string fiscal_pass_digest(const std::string& typed);
// The plain digest in force ("" until one is set).
const std::string& FISCAL_PASS_HASH();
// Sets the plain digest; anything but 64 hexadecimal characters sets none.
void set_fiscal_pass_hash(const std::string& digest);
// The value under "fiscal_pass_hash" of the installation's settings record.
std::string fiscal_pass_hash_of(const Record& installation);
// Reads the installation file of `dir` (or the file VAROKAN_INSTALL_FILE names) and sets
// the plain digest from it; a missing or unreadable file sets none.
void load_fiscal_pass_hash(const std::string& dir);
// Does the typed password match the plain digest `expected`? Compared in constant time; no
// expected digest matches nothing.
bool fiscal_pass_ok(const std::string& typed, const std::string& expected);
// Does the typed password open the lock: against the installation's salted hash when it has
// one, else against FISCAL_PASS_HASH(); with neither, nothing opens it.
bool fiscal_pass_ok(const std::string& typed);

// ===== Reports, messaging and races =====

// Period presets of the reports screen ("Xüsusi" takes its range from the date fields).
const Texts& REPORT_PERIODS();
// The preset's half-open range on the day `today`; none for "Xüsusi" and unknown labels.
std::optional<DayRange> report_range(const std::string& label, long today);
// A remembered period as it counts: outside REPORT_PERIODS gives "Bu ay".
std::string report_period_of(const std::string& kept);
// Tabs of the reports screen; the screen appends REPORT_BONUS_TAB after them.
const Texts& REPORT_TABS();
inline constexpr std::string_view REPORT_BONUS_TAB = "Bonuslar";
// REPORT_TABS with the bonus tab appended, as the screen shows them.
Texts report_tabs_shown();
// A remembered tab as it counts: one the screen does not show gives the first tab.
std::string report_tab_of(const std::string& kept);

// Example questions of the question-to-report window; the pharmacy edition ("aptek")
// shows its own example first.
const Texts& AI_EXAMPLES();
const Texts& AI_EXAMPLES_APTEK();
Texts ai_examples(std::string_view mode);

// Birthday kind -> default greeting (four lines joined by line feeds).
const TextTable& BDAY_DEFAULTS();
// The default greeting of a kind: "gift" gives the gift text, anything else the discount one.
const std::string& bday_default(std::string_view kind);
// Default win-back message, its coupon sentence (put in place of {kupon}) and the default
// bonus reminder.
extern const std::string WB_TPL;
extern const std::string WB_COUPON;
extern const std::string BONUS_TPL;
// A shop's message text in effect: the stored text when not empty, else the default.
std::string message_text(const std::string& stored, const std::string& fallback);
// What the win-back settings store for an edited text: "" when it equals the default
// after trimming both, so that the shop keeps following the default.
std::string message_stored_form(const std::string& edited, const std::string& fallback);

// Race period key (race settings field `period`) -> label.
const TextTable& RACE_PERIODS();
// A stored period as it counts: outside the three keys gives "day".
std::string race_period_of(const std::string& stored);
// The key of a chosen label; a label that matches none gives "day".
std::string race_key_of_label(const std::string& label);
// The first day whose sales a race period counts, on the day `today`.
long race_start(const std::string& key, long today);

// ===== Home page, weather, currencies, branches and background jobs =====

struct City {
    std::string name;
    double lat, lon;  // decimal degrees north and east
};
// Weather cities of the home page, in picker order.
const std::vector<City>& HOME_CITIES();
// The stored city (meta `home_city`) trimmed, when it is in the table; else "Bakı".
const City& home_city_of(const std::string& stored);

struct WmoRow {
    std::string symbol;
    std::string text;
};
// WMO weather code -> (symbol, description).
const std::vector<std::pair<int, WmoRow>>& WMO();
// The row of a code; a code the table lacks shows "🌡" with no description.
WmoRow wmo(int code);
// WMO weather code -> kind of drawn weather icon.
const std::vector<std::pair<int, std::string>>& WX_KIND();
// The icon kind of a code; "cloud" for a code the table lacks.
std::string wx_kind(int code);

// Currency code -> sign, and -> badge colour of its converter card.
const TextTable& FX_SYM();
const TextTable& FX_COL();
// The sign of a code, "" when it has none (the home chips then show no sign).
std::string fx_sym(std::string_view code);
// The converter badge: the sign, or the code's first letter when it has none.
std::string fx_badge(const std::string& code);
// The badge colour; "#475569" for a code without one.
std::string fx_col(std::string_view code);

// Line colours of the branches in the owner's seven-day chart; branch i takes i mod 8.
const Texts& BR_COLORS();
const std::string& br_color(std::size_t i);

// Intervals of the background jobs, from the end of one run to the next.
inline constexpr int BR_TICK_MS = 600000;
inline constexpr int BONUS_WEB_TICK_MS = 600000;
inline constexpr int CABINET_TICK_MS = 300000;
inline constexpr int CLOUD_TICK_MS = 1800000;
// Hours between two pings of the maker's panel.
inline constexpr int PANEL_PING_HOURS = 6;
inline constexpr int PANEL_PING_MS = PANEL_PING_HOURS * 3600 * 1000;
// Days of daily figures sent to the owner's cabinet after no or an old (2 days or more)
// successful send; otherwise the web client's standard 2 days.
inline constexpr int CABINET_HISTORY = 60;
// Days to send, from the age in seconds of the last successful send (none: never, or
// not readable).
int cabinet_days(std::optional<double> last_send_age_sec);

struct VrProduct {
    std::string icon;
    std::string title;
    std::string description;
    std::string page;  // path of its page on the maker's site; "" for the front page
};
// The maker's products on the maker panel.
const std::vector<VrProduct>& VR_PRODUCTS();
// The maker's site; its address is a setting of the installation with this default.
inline constexpr std::string_view VR_SITE_DEFAULT = "https://varokan.az";
// The link of a product row on the site `site`.
std::string vr_product_link(const VrProduct& product, std::string_view site = VR_SITE_DEFAULT);
// Where the screen-recording program is looked for when the installation names none, and
// its download page on the site.
const Texts& EKRAN_PATHS();
inline constexpr std::string_view EKRAN_DOWNLOAD_PAGE = "/yukle.php?p=ekran";

}  // namespace varokan::app
