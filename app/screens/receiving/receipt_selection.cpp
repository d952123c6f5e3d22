/*
 * Settles which receipt lines a table tool works on and passes them about as line keys.
 * choose_lines takes the selection from selected_line_rows, asks the user only when it covers some
 * but not all of the lines, and returns keys that lines_of turns back into lines when the tool
 * acts.
 */
#include "app/screens/receiving/receipt_selection.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receiving_screen.h"
#include "ui/window_exists.h"

namespace varokan::app {

bool is_blank_row(const std::string& iid) { return iid.rfind("blank::", 0) == 0; }

Texts selected_line_rows(ReceivingScreen& screen) {
    ListTable* tree = screen.recv_tree();
    if (!tree || !ui::window_exists(tree->path())) return {};
    Texts keys;
    for (const std::string& iid : tree->selection())
        if (!is_blank_row(iid)) keys.push_back(iid);
    return keys;
}

std::vector<ReceivingLine*> lines_of(ReceivingLines& lines, const Texts& keys) {
    std::vector<ReceivingLine*> out;
    // The pointers lead into `lines` itself, so a change made through them reaches the receipt; a
    // key that has no line is passed over silently.
    for (ReceivingLine& ln : lines)
        if (contains(keys, _recv_key(ln))) out.push_back(&ln);
    return out;
}

std::optional<ChosenLines> choose_lines(AppContext& ctx, ReceivingScreen& screen, const std::string& title,
                                        const std::string& heading, const std::string& sel_hint) {
    ReceivingLines& lines = screen.state().recv_lines;
    ChosenLines out;
    for (const ReceivingLine& ln : lines) out.keys.push_back(_recv_key(ln));
    const Texts keys = selected_line_rows(screen);
    // With 5 lines, 2 selected rows bring up the question; 0 or 5 give all keys at once, `partial`
    // staying false.
    if (keys.empty() || keys.size() >= lines.size()) return out;
    const std::vector<DialogKit::ChoiceOption> options = {
        {"sel", "Seçilən " + std::to_string(keys.size()) + " mal", sel_hint, COLOR_EMERALD, COLOR_EMERALD_HOVER},
        {"all", "Bütün qaimə (" + std::to_string(lines.size()) + " mal)", "Qaimədəki bütün mallar", COLOR_BLUE,
         COLOR_BLUE},
    };
    const std::optional<Record> answer = ctx.kits().dialog_kit()._choice_dialog(title, heading, options);
    if (!answer) return std::nullopt;
    if (*answer != "sel") return out;
    out.partial = true;
    out.keys.clear();
    // The lines are walked again after the dialog, so a selected key whose line has gone drops
    // out.
    for (const ReceivingLine& ln : screen.state().recv_lines)
        if (contains(keys, _recv_key(ln))) out.keys.push_back(_recv_key(ln));
    return out;
}

}  // namespace varokan::app
