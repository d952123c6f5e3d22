// Saving what the user sees: a table's visible columns and all its rows as a spreadsheet
// or CSV file, plain tables of other windows, and ready texts (reports, receipts, labels).
#include <chrono>
#include <ctime>
#include <system_error>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "store/clock.h"
#include "ui/dialogs.h"

namespace varokan::app {

// Writes tables and ready texts to a file the user picks. _tree_excel reads the shown columns and
// the whole row tree from the widget, asks for a path, and only then converts cells and hands them
// to _save_rows, where the path's ending decides the format. _save_text_file takes the same route
// of asking, writing and reporting, and both turn a failed write into an error box. The date in
// the suggested table name is local, such as 20250307.
std::string today_digits() {
    return format_local(std::chrono::system_clock::now(), "%Y%m%d");
}

namespace {

bool ends_with_xlsx(const std::string& path) {
    // A shorter path would make size() - 5 wrap around. Case is ignored, so "A.XLSX" matches too.
    if (path.size() < 5) return false;
    std::string tail = path.substr(path.size() - 5);
    // The cast matters for non-ASCII bytes in a path: std::tolower is undefined for negative
    // values.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".xlsx";
}

// The exported columns: the displayed ones in their shown order.
Texts exported_columns(const ListTable& tree) {
    Texts cols = ui::split_list(tree.call("cget", {"-displaycolumns"}));
    if (cols.empty()) cols = {"#all"};
    // "#all" is Tk's word for every column in defined order, so the real ids are read from
    // -columns.
    if (cols.size() == 1 && cols[0] == "#all")
        cols = ui::split_list(tree.call("cget", {"-columns"}));
    return cols;
}

// Every item depth first from the root: a folder before its children, collapsed or not.
void collect_rows(const ListTable& tree, const std::string& parent, const std::vector<size_t>& at,
                  std::vector<Cells>& out) {
    for (const auto& iid : tree.items(parent)) {
        const Texts values = tree.values(iid);
        Cells row;
        row.reserve(at.size());
        // Tk may hold fewer values than columns, and the gaps become empty cells. With columns a,
        // b, c shown as c, a, the positions are 2 and 0, and the values "x", "y" export as "",
        // "x".
        for (size_t i : at) row.push_back(i < values.size() ? values[i] : "");
        out.push_back(std::move(row));
        collect_rows(tree, iid, at, out);
    }
}

}  // namespace

void TableKit::_save_rows(const std::string& path, const Texts& headers,
                          const std::vector<Cells>& rows) {
    // Any ending other than .xlsx, or none at all, gives a CSV.
    if (ends_with_xlsx(path))
        write_xlsx(path, headers, rows);
    else
        write_file_replacing(path, csv_text(headers, rows));
}

void TableKit::_tree_excel(ListTable& tree, const std::string& name, ui::Widget* parent) {
    const ui::Widget* over = parent ? parent : &root_;
    const Texts cols = exported_columns(tree);
    const Texts all = ui::split_list(tree.call("cget", {"-columns"}));
    std::vector<size_t> at;
    Texts headers;
    for (const auto& c : cols) {
        // A row's values follow -columns, not the displayed order, so each shown column is turned
        // into its position there. An id not found gets a position past the end, which
        // collect_rows fills with empty cells.
        at.push_back(static_cast<size_t>(std::find(all.begin(), all.end(), c) - all.begin()));
        headers.push_back(plain_heading(tree.call("heading", {c, "-text"})));
    }
    std::vector<Cells> rows;
    collect_rows(tree, "", at, rows);
    // This comes before the save dialog, so nobody picks a path for a table with nothing to save.
    if (rows.empty()) {
        dialogs_->_table_box(over, false, "Excel", "Cədvəl boşdur.");
        return;
    }

    const std::string word = name.empty() ? export_word(host_.table_view()) : name;
    ui::FileDialog dialog;
    dialog.parent = over;
    dialog.defaultextension = ".xlsx";
    dialog.initialfile = "Varokan_" + word + "_" + today_digits() + ".xlsx";
    dialog.filetypes = {{"Excel faylı", {".xlsx"}}, {"CSV faylı", {".csv"}}};
    const std::string path = dialogs_->_table_save_dialog(dialog);
    if (path.empty()) return;
    // Tk holds every cell as text. A spreadsheet gets the plain numbers as numbers (so
    // that they add up); a CSV keeps each text exactly as the table shows it.
    if (ends_with_xlsx(path))
        for (auto& row : rows)
            for (auto& cell : row) cell = export_cell(text_of(cell));
    // std::system_error is caught first because it derives from std::exception. Refused access
    // gets a hint to close the file in Excel; other errors show their own text.
    try {
        _save_rows(path, headers, rows);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::permission_denied ||
            e.code() == std::errc::operation_not_permitted ||
            e.code() == std::errc::read_only_file_system)
            dialogs_->_table_box(over, true, "Excel",
                                 "Fayla yazmaq olmadı — Excel-də açıqdırsa, bağlayın.");
        else
            dialogs_->_table_box(over, true, "Excel", std::string("Alınmadı: ") + e.what());
        return;
    } catch (const std::exception& e) {
        dialogs_->_table_box(over, true, "Excel", std::string("Alınmadı: ") + e.what());
        return;
    }
    // The count covers rows at every depth, folders and collapsed children included, but not the
    // heading.
    dialogs_->_table_box(over, false, "Excel",
                         std::to_string(rows.size()) + " sətir yadda saxlandı:\n" + path);
}

void TableKit::_save_text_file(const std::string& text, const std::string& default_name,
                               ui::Widget* parent) {
    ui::FileDialog dialog;
    dialog.parent = parent;
    dialog.defaultextension = ".txt";
    dialog.initialfile = default_name;
    dialog.filetypes = {{"Mətn faylı", {".txt"}}, {"Bütün fayllar", {}}};
    const std::string path = dialogs_->_table_save_dialog(dialog);
    if (path.empty()) return;
    // The file dialog receives the parent as given, even null, while the boxes fall back to the
    // root window.
    const ui::Widget* over = parent ? parent : &root_;
    try {
        write_file_replacing(path, crlf_text(text));
        // The success box is reached only after the write returned without throwing.
        dialogs_->_table_box(over, false, "Saxlanıldı", "Fayl saxlanıldı:\n" + path);
    } catch (const std::exception& e) {
        dialogs_->_table_box(over, true, "Xəta", std::string("Saxlamaq alınmadı:\n") + e.what());
    }
}

}  // namespace varokan::app
