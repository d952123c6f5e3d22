// What an edition of the program changes, as one value: its constants, the tables it
// replaces, its screen table and the hooks of the receiving and label screens. Each
// edition has one function that builds its value: the retail edition's is
// `retail_edition` (from the tables of app/fixed_tables/tables.h), the restaurant edition's
// lives in restaurant/. The main window is made with the value of its edition and hands it to
// the screens through AppContext::edition().
//
// The fields keep the names the tables have everywhere else (`edition.VIEW_LABELS`
// beside the retail `VIEW_LABELS()` of app/fixed_tables/tables.h), so that a reader who knows a
// table's name finds it here, and an upper-case name still says "constant of the edition".
// Only values are fields; what an edition does differently in its behaviour stays a
// virtual method of the window it derives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/screen.h"
#include "app/screens/settings/settings_page.h"
#include "app/screens/users/role_info.h"
#include "app/screens/users/user_form_style.h"
#include "store/record.h"

namespace varokan::app {

class Look;
class RolesEditor;
class ServiceTogglesCard;
class TillHost;
class TillPort;

struct Edition {
    // ----- Values -----
    // Null: the login panel's built-in dark look; otherwise a record with mode, left,
    // right, line, text, muted and acc.
    Record LOGIN_STYLE;
    // Appearance after login when the computer has no stored choice.
    std::string DEFAULT_THEME = "dark";
    // The example in the business-name field of first-run setup.
    std::string SETUP_NAME_HINT;
    // The edition works with label scales (upload buttons, the scale-barcode card).
    bool HAS_SCALE = true;
    // The receiving line table works cell by cell (false: line by line).
    bool RECV_CELL_MODE = true;
    // The heading of the goods-receiving screen.
    std::string RECV_TITLE = "Mal qəbulu";

    // ----- Tables -----
    // View id -> title in the rights lists and on a page without its screen yet.
    TextTable VIEW_LABELS;
    // Views the technician's menu toggles cannot hide.
    Texts SERVICE_LOCKED_VIEWS;
    // The menu sections, and the groups of the grouped navigation (Ctrl+digit order).
    std::vector<NavSection> NAV_SECTIONS;
    std::vector<NavGroup> NAV_GROUPS;
    // Kinds of stock document the editor makes, in offer order.
    std::vector<SdKind> SD_KINDS;
    // The settings pages in list order, and page key -> subtitle.
    std::vector<SetTab> SET_TABS;
    TextTable SET_DESC;
    // The settings pages that are built, each with the factory of its page; a later entry
    // of a key replaces an earlier one.
    std::vector<SettingsPageRoute> SET_PAGES;
    // Role -> default views. The role table is one for the whole process: a process runs
    // one window of one edition, and every reader takes the table from that edition.
    RoleViews ROLE_VIEWS;
    // The screens navigation opens, in dispatch order, each with the factory of its
    // screen (an empty factory shows the placeholder page).
    std::vector<ScreenRoute> VIEW_ROUTES;

    // ----- The sale screen -----
    // Makes the window's till port (the sale screen's object, living as long as the
    // window); empty for an edition without a retail sale screen (NullTill stays).
    std::function<std::unique_ptr<TillPort>(AppContext&, TillHost&)> make_till;

    // ----- Hooks of the receiving and label screens -----
    // What an edition that records more per receiving line (a batch series, an expiry
    // date) adds; the retail edition adds nothing. They are functions of the value, not
    // window methods, because no screen owns them yet and an edition sets only the ones it
    // needs while keeping the others.
    // Copies the extra fields of the picked item `it` into the new line `ln`.
    std::function<void(Record& ln, const Record& it)> _recv_line_extra = [](Record&,
                                                                            const Record&) {};
    // Copies the extra fields of `line` into the item written to the store.
    std::function<void(const Record& line, Record& item)> _recv_item_extra = [](const Record&,
                                                                                Record&) {};
    // Values added to a receiving line's change signature, so that a change of only those
    // values also counts as a change; an empty list adds nothing.
    std::function<Record(const Record& line)> _recv_sig_extra = [](const Record&) {
        return Record::array();
    };
    // Fields an edition adds to a product that goods receiving makes from a supplier's
    // invoice file or that a stock count makes from its spreadsheet: received or counted
    // goods are stock (the restaurant: a raw material, off the menu). Retail adds none.
    Record STOCK_GOODS_FIELDS = Record::object();
    // The old price a label or price tag prints struck through ("45.00"); "": none.
    std::function<std::string(const Record& p)> _label_old_price = [](const Record&) {
        return std::string();
    };

    // Whether goods receiving offers its optional tool `tool` ("labels": label printing,
    // "scale": the scale dialog) where the retail screen would offer it; empty: as in retail.
    std::function<bool(AppContext& ctx, const std::string& tool)> _recv_tool_on;

    // ----- The technician page -----
    // Builds the edition's own card of screen and feature switches at the bottom of the
    // technician page's `container` and gives it to the page, which keeps it while it is
    // shown; empty: the retail card (app/screens/service/).
    std::function<std::unique_ptr<ServiceTogglesCard>(AppContext& ctx, ui::Widget* container)>
        _service_toggles_card;

    // ----- The users and rights screens -----
    // The role cards' and the user form's fixed descriptions.
    RoleDescriptions ROLE_DESCRIPTIONS = retail_role_descriptions();
    // Run first whenever the users screen, the user form or the roles editor opens (the
    // restaurant makes its waiter role there); it reports nothing. Empty: nothing.
    std::function<void(AppContext& ctx)> _users_prepare;
    // Opens the roles editor, `on_close` run when it closes; null when nothing opened.
    // Empty: the retail editor as it is.
    std::function<std::shared_ptr<RolesEditor>(AppContext& ctx, std::function<void()> on_close)>
        _roles_editor;
    UserFormStyle USER_FORM;

    // ----- The settings window -----
    // The row and icon-badge colours of the selected page's entry; empty: the retail greens.
    struct SetMark {
        std::string row, icon;
    };
    std::function<SetMark(const Look& look)> _set_mark;

    // The title of `view` in VIEW_LABELS, or the id itself when the table has no entry.
    std::string view_title(const std::string& view) const;
};

// The retail edition: the tables of app/fixed_tables/tables.h and the retail screen table. The
// other retail-family modes (clothing, pharmacy, phones) run with it too.
Edition retail_edition();

// The retail screen table: every screen with its factory where the screen exists.
std::vector<ScreenRoute> retail_view_routes();

}  // namespace varokan::app
