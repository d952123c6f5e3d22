// The reports screen's "📥  Excel" button: the period's sales report workbook saved where the
// user chooses, then offered to be opened. The store builds the workbook and hands back its
// bytes (on a LAN client too, where the server builds it); they are written here, on this
// computer, in one step, so a failed write never leaves half a file in place of the old one.
// Nothing is kept between calls.
//
// Window thread only; the window waits, with the busy cursor, while the workbook is made.
#pragma once

#include <functional>
#include <string>
#include <system_error>

#include "app/screens/reports/report_range.h"
#include "store/file_bytes.h"

namespace varokan::app {

class AppContext;

// Whether a failed write was refused for permission: the file is open in the spreadsheet
// program, or the folder is read-only.
bool refused_for_permission(const std::error_code& code);

// The proposed file name: "Varokan_hesabat_" + first day + "_" + last day (the day before the
// end) + ".xlsx", each day as YYYYMMDD; a one-day period repeats its date.
std::string report_file_name(const ReportRange& range);

// The button's action for `range`, the period the controls hold at the click: the caller
// reads it afresh and, when the controls give a period error, shows it in the screen's error
// line instead of calling this. Asks the save path (no file, no message when cancelled),
// writes the workbook there and asks "İndi açılsın?"; yes hands the file to the desktop's
// opener, whose failure is not reported. A write refused for permission (a workbook open in
// the spreadsheet program, a read-only folder) and every other failure end in an error box.
// `write` puts the bytes at the path; tests give one that fails as a disk or folder would.
using WorkbookWrite = std::function<void(const std::string& path, const std::string& bytes)>;
void _export_report(AppContext& ctx, const ReportRange& range,
                    const WorkbookWrite& write = write_file_atomic);

}  // namespace varokan::app
