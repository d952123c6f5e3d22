// Navigation, role and shell tables: the side menu and its groups, the role defaults and
// rights lists, the till mode, the dashboard's quick tiles, the layouts and the user
// templates.
#include <algorithm>

#include "app/fixed_tables/tables.h"
#include "store/enum_names.h"
#include "store/refund_rights.h"
#include "store/screen_sections.h"

namespace varokan::app {

bool contains(const Texts& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

const Texts& VIEW_IDS() {
    static const Texts ids = {
        "dashboard",  "pos",       "history",   "shifts",   "products", "receiving", "whmove",
        "inventory",  "stockdocs", "documents", "expenses", "safe",     "suppliers", "customers",
        "gift_cards", "reports",   "audit",     "users",    "settings", "service",   "labelprint"};
    return ids;
}

bool is_view_id(std::string_view view) {
    return contains(VIEW_IDS(), view) || view == "home" || view == "blank";
}

const std::vector<NavSection>& NAV_SECTIONS() {
    static const std::vector<NavSection> sections = {
        {"GÜNDƏLİK",
         {{"dashboard", "▦  İdarəetmə paneli"},
          {"pos", "🛒  POS Kassa"},
          {"history", "📄  Satış tarixçəsi"},
          {"shifts", "⏱  Növbələr"}}},
        {"ANBAR",
         {{"products", "🛍  Məhsullar"},
          {"receiving", "📥  Mal qəbulu"},
          {"whmove", "🔁  Anbar → Mağaza"},
          {"inventory", "📦  Anbar idarəetməsi"},
          {"stockdocs", "📋  Anbar sənədləri"},
          {"documents", "📚  Ümumi sənədlər"},
          {"expenses", "💸  Sair xərclər"},
          {"safe", "🔐  Seyf"}}},
        {"PUL",
         {{"suppliers", "🏢  Firmalar"},
          {"customers", "👥  Müştərilər · nisyə"},
          {"gift_cards", "🎁  Hədiyyə kartları"}}},
        {"ANALİZ", {{"reports", "📈  Hesabatlar"}, {"audit", "🕵  Hərəkət jurnalı"}}},
        {"İDARƏ",
         {{"users", "👤  İstifadəçilər"},
          {"settings", "⚙  Parametrlər"},
          {"service", "🛠  Servis"}}},
    };
    return sections;
}

std::pair<std::string, std::string> split_nav_label(const std::string& label) {
    const auto at = label.find("  ");
    if (at == std::string::npos) return {label, label};
    return {label.substr(0, at), label.substr(at + 2)};
}

const TextTable& NAV_GROUP_TITLES() {
    static const TextTable titles = {
        {"GÜNDƏLİK", "Gündəlik"}, {"ANBAR", "Anbar"}, {"PUL", "Pul"},
        {"ANALİZ", "Analiz"},     {"İDARƏ", "İdarə"},
    };
    return titles;
}

const TextTable& TILE_GROUP_COLORS() {
    static const TextTable colors = {
        {"GÜNDƏLİK", "#16a34a"}, {"ANBAR", "#2563eb"}, {"PUL", "#d97706"},
        {"ANALİZ", "#7c3aed"},   {"İDARƏ", "#64748b"},
    };
    return colors;
}

std::string nav_group_title(const std::string& key) {
    const auto* title = lookup(NAV_GROUP_TITLES(), key);
    return title ? *title : key;
}

std::string tile_group_color(const std::string& key, const std::string& accent) {
    const auto* color = lookup(TILE_GROUP_COLORS(), key);
    return color ? *color : accent;
}

std::vector<NavGroup> derive_nav_groups(const std::vector<NavSection>& sections) {
    std::vector<NavGroup> groups;
    for (const auto& section : sections)
        for (const auto& entry : section.entries)
            groups.push_back({std::nullopt, std::nullopt, {entry}});
    return groups;
}

const std::vector<NavGroup>& NAV_GROUPS() {
    static const std::vector<NavGroup> groups = derive_nav_groups(NAV_SECTIONS());
    return groups;
}

Texts nav_group_views(const std::vector<NavGroup>& groups) {
    Texts views;
    for (const auto& group : groups)
        for (const auto& entry : group.entries) views.push_back(entry.view);
    return views;
}

std::optional<std::string> group_of(const std::vector<NavGroup>& groups, std::string_view view) {
    for (const auto& group : groups) {
        if (!group.key) continue;
        for (const auto& entry : group.entries)
            if (entry.view == view) return group.key;
    }
    return std::nullopt;
}

// The store holds the table: the LAN server checks a caller's sections against the same rows.
const RoleViews& ROLE_VIEWS() { return RETAIL_ROLE_SECTIONS(); }

Texts role_default_views(const RoleViews& table, std::string_view role) {
    const auto* views = lookup(table, role);
    return views ? *views : Texts{"pos"};
}

const TextTable& VIEW_LABELS() {
    static const TextTable labels = {
        {"dashboard", "İdarəetmə Paneli"},
        {"reports", "Hesabatlar"},
        {"pos", "POS Kassa"},
        {"history", "Satış Tarixçəsi"},
        {"shifts", "Növbələr"},
        {"receiving", "Mal Qəbulu"},
        {"whmove", "Anbar → Mağaza"},
        {"suppliers", "Firmalar"},
        {"expenses", "Sair Xərclər"},
        {"safe", "Seyf"},
        {"documents", "Sənədlər"},
        {"inventory", "Anbar İdarəetməsi"},
        {"stockdocs", "Anbar Sənədləri"},
        {"users", "İstifadəçilər"},
        {"settings", "Parametrlər"},
        {"customers", "Müştərilər"},
        {"gift_cards", "Hədiyyə kartları"},
        {"audit", "Hərəkət jurnalı"},
        {"labelprint", "Etiket çapı"},
        {"products", "Məhsullar"},
    };
    return labels;
}

const TextTable& ROLE_INFO() {
    static const TextTable info = {
        {"Admin", "Bütün bölmələr, qaytarma, istifadəçilər, limitsiz endirim"},
        {"Operator", "POS, öz tarixçəsi, növbələr, anbar • endirim 20%-dək"},
        {"Kassir", "POS, öz tarixçəsi, növbələr • endirim 10%-dək"},
    };
    return info;
}

const Texts& CAN_REFUND() { return REFUND_ROLES; }

const Texts& SEES_ALL() {
    static const Texts roles = {"Admin", "Super"};
    return roles;
}

bool can_refund(std::string_view role) { return contains(CAN_REFUND(), role); }
bool sees_all(std::string_view role) { return contains(SEES_ALL(), role); }

const Texts& SERVICE_LOCKED_VIEWS() {
    static const Texts views = {"pos", "users", "settings"};
    return views;
}

const std::vector<UserTemplate>& USER_TEMPLATES() {
    static const std::vector<UserTemplate> templates = {
        {"Admin", "Admin", "", "admin2"},           {"Operator", "Operator", "", "operator"},
        {"Kassa 1", "Kassir", "Kassa 1", "kassa1"}, {"Mühasib", "Mühasib", "", "muhasib"},
        {"Kassa 2", "Kassir", "Kassa 2", "kassa2"}, {"Kassa 3", "Kassir", "Kassa 3", "kassa3"},
    };
    return templates;
}

const Texts& MUHASIB_VIEWS() {
    static const Texts views = {"dashboard", "reports", "history",   "receiving", "suppliers",
                                "expenses",  "safe",    "documents", "customers"};
    return views;
}

const Texts& TERMINAL_NAMES() {
    static const Texts names = {"Admin", "Kassa 1", "Kassa 2", "Kassa 3", "Operator", "Mühasib"};
    return names;
}

const std::vector<NavEntry>& KIOSK_VIEWS() {
    static const std::vector<NavEntry> views = {
        {"pos", "🛒  Kassa"},
        {"history", "📄  Tarixçə"},
        {"shifts", "⏱  Növbə / X"},
    };
    return views;
}

const std::vector<QuickTile>& QUICK_TILES() {
    static const std::vector<QuickTile> tiles = {
        {"pos", "Yeni satış", "pos", "#16a34a", "#15803d"},
        {"receiving", "Mal qəbulu", "receiving", "#2563eb", "#1d4ed8"},
        {"products", "Yeni mal", "products", "#7c3aed", "#6d28d9"},
        {"customers", "Nisyə ödənişi", "customers", "#d97706", "#b45309"},
        {"expenses", "Xərc yaz", "expenses", "#dc2626", "#b91c1c"},
        {"reports", "Hesabatlar", "reports", "#0d9488", "#0f766e"},
    };
    return tiles;
}

const Texts& EXT_VIEWS() {
    static const Texts views = {"products", "inventory", "dashboard", "receiving"};
    return views;
}

namespace {

// Every sale-screen layout once, with its stored key.
const EnumNames<PosLayout>& pos_layout_keys() {
    static const EnumNames<PosLayout> keys = {
        {PosLayout::Classic, ""},
        {PosLayout::Column, "col"},
        {PosLayout::Dock, "dock"},
        {PosLayout::Big, "big"},
    };
    return keys;
}

}  // namespace

const std::string& pos_layout_text(PosLayout layout) { return pos_layout_keys().name_of(layout); }

std::optional<PosLayout> pos_layout_of(std::string_view stored) {
    return pos_layout_keys().value_of(stored);
}

const Table<Layout>& POS_LAYOUTS() {
    static const Table<Layout> layouts = {
        {pos_layout_text(PosLayout::Classic),
         {"Klassik", "səbət solda, mallar sağda, düymələr aşağıda"}},
        {pos_layout_text(PosLayout::Column),
         {"Ödəniş sütunu", "mallar · səbət · sağda böyük düymələr"}},
        {pos_layout_text(PosLayout::Dock),
         {"Toxunma zolağı", "aşağıda iri düymələr — sensor ekran üçün"}},
        {pos_layout_text(PosLayout::Big),
         {"Böyük cəm", "yuxarıda böyük yekun, solda düymə sütunu"}},
    };
    return layouts;
}

const Table<Layout>& ADMIN_LAYOUTS() {
    static const Table<Layout> layouts = {
        {"", {"Klassik", "solda menyu"}},
        {"top", {"Üst menyu", "menyu yuxarıda, səhifə geniş"}},
        {"rail", {"İkon zolağı", "dar ikonlar + tez düymələr"}},
        {"tiles", {"Kafel ekran", "bütün bölmələr kafellərlə"}},
    };
    return layouts;
}

std::string pos_layout_key(const std::string& stored) {
    return lookup(POS_LAYOUTS(), stored) ? stored : "";
}

std::string admin_layout_key(const std::string& stored) {
    return lookup(ADMIN_LAYOUTS(), stored) ? stored : "";
}

}  // namespace varokan::app
