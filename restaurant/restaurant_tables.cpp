/*
 * Holds the restaurant edition's fixed tables and resolves view ids against them. The tables
 * written out here are function-local statics, filled on the first call and handed out by const
 * reference, so callers share one copy. _ALL and RS_ROLE_VIEWS instead pass on rows that the store
 * owns. View ids are plain strings repeated from table to table, so a renamed id has to change
 * wherever it occurs, the store's role rows included.
 */
#include "restaurant/restaurant_tables.h"

#include "store/screen_sections.h"

namespace varokan::restaurant {

const app::TextTable& RS_VIEW_LABELS() {
    static const app::TextTable labels = {
        {"home", "Xülasə"},
        {"frontoffice", "Front office"},
        {"products", "Məhsullar"},
        {"recipes", "Kalkulyasiya"},
        {"receiving", "Mal qəbulu"},
        {"stockdocs", "İnventarizasiya"},
        {"stock", "Stok"},
        {"rep_cash", "Kassa hesabatı"},
        {"rep_sales", "Satış hesabatı"},
        {"rep_stock", "Stok hesabatı"},
        {"fo_setup", "Front office (qurulma)"},
        {"suppliers", "Firmalar"},
        {"users", "İstifadəçilər"},
        {"settings", "Parametrlər"},
        {"audit", "Hərəkət jurnalı"},
        {"service", "Servis"},
    };
    return labels;
}

// A group with a single view reuses that view's id as its key, but "reports" and "admin" name
// groups alone, so a group key cannot stand in for a view id.
const std::vector<RsNavGroup>& RS_NAV() {
    static const std::vector<RsNavGroup> groups = {
        {"products", "Məhsullar", {"products"}},
        {"recipes", "Kalkulyasiya", {"recipes"}},
        {"receiving", "Mal qəbulu", {"receiving"}},
        {"stockdocs", "İnventarizasiya", {"stockdocs"}},
        {"stock", "Stok", {"stock"}},
        {"reports", "Hesabatlar", {"rep_cash", "rep_sales", "rep_stock"}},
        {"admin", "İdarə", {"fo_setup", "suppliers", "users", "settings", "audit", "service"}},
    };
    return groups;
}

const app::TextTable& RS_SUBLABELS() {
    static const app::TextTable labels = {
        {"rep_cash", "Kassa"},
        {"rep_sales", "Satış"},
        {"rep_stock", "Stok hərəkəti"},
        {"fo_setup", "Front office"},
    };
    return labels;
}

// Falls back in steps: "rep_cash" gives its short label "Kassa", "stock" has none and gives its
// title "Stok", and an id in neither table comes back unchanged.
std::string rs_sublabel(const std::string& view) {
    if (const std::string* s = app::lookup(RS_SUBLABELS(), view)) return *s;
    if (const std::string* s = app::lookup(RS_VIEW_LABELS(), view)) return *s;
    return view;
}

// The store's role table must hold a row keyed exactly "Admin", since the looked-up pointer is
// dereferenced directly.
const Texts& _ALL() { return *app::lookup(RS_ROLE_VIEWS(), "Admin"); }

// The store holds the table: the LAN server checks a caller's sections against the same rows.
const app::RoleViews& RS_ROLE_VIEWS() { return RESTAURANT_ROLE_SECTIONS(); }

// Groups are tried in menu order and the first match wins: "rep_sales" gives "reports".
std::optional<std::string> _group_of_rs(std::string_view view) {
    for (const RsNavGroup& group : RS_NAV())
        if (app::contains(group.views, view)) return group.key;
    return std::nullopt;
}

const Texts& RS_SERVICE_LOCKED_VIEWS() {
    static const Texts views = {"home", "frontoffice", "users", "settings"};
    return views;
}

const std::vector<app::SdKind>& RS_SD_KINDS() {
    static const std::vector<app::SdKind> kinds = {
        {"inventory", "İnventarizasiya"},
        {"writeoff", "Silinmə aktı"},
        {"supplier_return", "Firmaya qaytarma"},
    };
    return kinds;
}

// RS_SET_DESC walks these rows, so a page added here gets a description row too, blank until its
// key has a text there or in the retail table.
const std::vector<app::SetTab>& RS_SET_TABS() {
    static const std::vector<app::SetTab> tabs = {
        {"biz", "\U0001F3E0", "Restoran", "ad, ünvan, loqo"},
        {"receipt", "\U0001F4C3", "Çek və printer", "şablon, printer, A4"},
        {"rsrules", "\U0001F37D", "Restoranın qaydaları", "xidmət haqqı, food cost"},
        {"backup", "\U0001F4BE", "Ehtiyat nüsxə", "fləşka, sayt, kabinet"},
        {"network", "\U0001F310", "Şəbəkə", "server, terminallar"},
        {"look", "\U0001F3A8", "Görünüş", "tema, bütöv ekran"},
    };
    return tabs;
}

const app::TextTable& RS_SET_DESC() {
    // The retail descriptions, three of them worded for the restaurant; only the pages the
    // restaurant's settings window shows are listed.
    static const app::TextTable desc = [] {
        const app::TextTable own = {
            {"biz", "Giriş ekranında, yuxarı menyuda və çekdə görünür"},
            {"rsrules", "Front office-də hesab və Kalkulyasiyada qiymət bu qaydalarla hesablanır"},
            {"network",
             "Bu kompüterin rolu: tək, server və ya terminal (müştəri). Yadda "
             "saxlayanda proqram yenidən açılır."},
        };
        app::TextTable out;
        // Following the tabs keeps the descriptions in page order and leaves out retail pages not
        // shown here. The restaurant's own wording wins: "biz" is found in own, while "receipt" is
        // not and is looked up in app::SET_DESC. A key found in neither still gets a row, with an
        // empty text.
        for (const app::SetTab& tab : RS_SET_TABS()) {
            const std::string* text = app::lookup(own, tab.key);
            if (!text) text = app::lookup(app::SET_DESC(), tab.key);
            out.emplace_back(tab.key, text ? *text : std::string());
        }
        return out;
    }();
    return desc;
}

const Texts& RS_PERIODS() {
    static const Texts periods = {"Bu gün", "Dünən", "Bu həftə", "Bu ay", "Keçən ay"};
    return periods;
}

const Texts& RS_SALES_TABS() {
    static const Texts tabs = {"Yeməklər", "Kateqoriyalar", "Ofisiantlar", "Saatlar", "Zallar"};
    return tabs;
}

// These texts are written by hand, not derived from RS_ROLE_VIEWS, so a change to a role's
// sections needs a matching edit here.
const app::TextTable& RS_ROLE_INFO() {
    static const app::TextTable info = {
        {"Admin", "Bütün bölmələr, istifadəçilər, parametrlər, sənədlərin düzəlişi"},
        {"Operator", "Məhsullar, kalkulyasiya, mal qəbulu, inventarizasiya, stok, firmalar"},
        {"Kassir", "Front office (back office-dən giriş ilə) — ödəniş, növbə, Z"},
        {"Ofisiant", "Yalnız Front office — giriş edən kimi zal açılır"},
    };
    return info;
}

}  // namespace varokan::restaurant
