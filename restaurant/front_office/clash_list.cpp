// The manager's list of terminal clashes: what the terminals did without the server that the
// server could not take as it was (a bill paid on two terminals, a charge that differed from
// the server's, two bills on one table), newest first, the chosen one's whole text beneath.
#include <map>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/list_dialog.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "store/clock.h"
#include "store/editions.h"
#include "ui/label.h"

namespace varokan::restaurant::fo {

namespace {

const app::ColumnDefs CLASH_COLUMNS = {
    {"time", "Vaxt", 90, "center", false},
    {"kind", "Növ", 130, "w", false},
    {"who", "İşçi", 120, "w", false},
    {"details", "Nə olub", 560, "w", true},
};

// "27.12 14:05" of a stored time.
std::string clash_time(const Record& clash) {
    const std::string at = text_of(member(clash, "created_at"));
    const std::optional<WallTime> t = read_wall_time(at);
    return t && t->has_time ? dm_hm_text(*t) : at;
}

// The kind without the audit log's "Front office: " in front.
std::string clash_kind(const Record& clash) {
    const std::string kind = text_of(member(clash, "kind"));
    const std::string prefix = "Front office: ";
    return kind.rfind(prefix, 0) == 0 ? kind.substr(prefix.size()) : kind;
}

std::vector<app::TableRow> clash_rows(const Records& clashes) {
    std::vector<app::TableRow> rows;
    for (const Record& c : clashes)
        rows.push_back({text_of(member(c, "id")),
                        Record::array({clash_time(c), clash_kind(c),
                                       text_of(member(c, "staff_name")),
                                       text_of(member(c, "details"))}),
                        {}});
    return rows;
}

std::string clash_summary(const Records& clashes) {
    return clashes.empty() ? "Ziddiyyət yoxdur" : std::to_string(clashes.size()) + " ziddiyyət";
}

}  // namespace

bool FrontOffice::_fo_sees_clashes() const {
    return text_of(member(_fo_staff, "role")) == "manager";
}

void FrontOffice::_fo_clashes_dialog() {
    // The store checks the manager's session itself; this only spares others the window.
    if (!_fo_sees_clashes()) return;
    const Records clashes = rs().rs_pay_clashes(_fo_staff);
    ListDialog list = list_dialog(w_, "Terminal ziddiyyətləri",
                                  "Oflayn işlərdə serverlə ziddiyyətlər", CLASH_COLUMNS,
                                  clash_rows(clashes));
    // The chosen clash's whole text under the list, which has room for its start only.
    auto* full = list.d.body->make<ui::Label>(Record{{"text", ""},
                                                     {"font", F(12)},
                                                     {"text_color", w_._text()},
                                                     {"anchor", "w"},
                                                     {"justify", "left"},
                                                     {"wraplength", 900}});
    full->pack(Record{{"fill", "x"}, {"pady", Record::array({10, 0})}, {"before", list.bar->path()}});
    app::ListTable* table = list.table;
    std::map<std::string, std::string> texts;
    for (const Record& c : clashes) texts[text_of(member(c, "id"))] = text_of(member(c, "details"));
    auto show_chosen = [table, full, texts] {
        const Texts chosen = table->selection();
        const auto it = chosen.empty() ? texts.end() : texts.find(chosen.front());
        full->configure(Record{{"text", it == texts.end() ? "" : it->second}});
    };
    table->bind("<<TreeviewSelect>>", [show_chosen](const ui::Event&) {
        show_chosen();
        return ui::Flow::Go;
    });
    if (!clashes.empty()) table->select_only(text_of(member(clashes.front(), "id")));
    show_chosen();
    show_list_dialog(w_, list, clash_summary(clashes), 960, 600);
}

}  // namespace varokan::restaurant::fo
