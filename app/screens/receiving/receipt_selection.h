// Which lines of the open receipt a tool of the table acts on: the selected line rows
// (blank rows left out), and the question between the selected lines and the whole
// receipt that the supplier discount and the markup ask.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// A row id of a blank placeholder row, not a line.
bool is_blank_row(const std::string& iid);
// The table's selected rows that are lines, in table order; none without a table.
Texts selected_line_rows(ReceivingScreen& screen);

// The lines a tool acts on, by key in receipt order (a modal dialog may stand between
// choosing and acting, so no pointer into the lines is kept), and whether they are the
// selected ones only.
struct ChosenLines {
    Texts keys;
    bool partial = false;
};
// The lines of `keys`, in receipt order.
std::vector<ReceivingLine*> lines_of(ReceivingLines& lines, const Texts& keys);
// All lines, unless fewer lines than the receipt has are selected: then the choice dialog
// titled `title` asks `heading` between "Seçilən N mal" (with `sel_hint` under it) and
// "Bütün qaimə (M mal)". None when that dialog is left without a choice.
std::optional<ChosenLines> choose_lines(AppContext& ctx, ReceivingScreen& screen, const std::string& title,
                                        const std::string& heading, const std::string& sel_hint);

}  // namespace varokan::app
