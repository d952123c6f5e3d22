// An .xlsx package opened for reading values: its workbook, relationships, shared strings
// and number formats are read when it opens; each worksheet's XML is parsed when its rows
// are asked for, and only the cell values are kept.
//
// Opening fails with XlsxEntryMissing when the archive lacks, under its exact name, a part
// the package refers to ([Content_Types].xml, the package and workbook relationships, the
// workbook, its shared strings or stylesheet); every other fault raises std::runtime_error
// with an Azerbaijani text. A package object belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/sheet_dates.h"
#include "store/sheet_reader.h"
#include "store/zip_archive.h"

namespace varokan {

// Opening found no entry stored exactly as `entry()`, the name as the package refers to
// it (a name from [Content_Types].xml or an absolute target keeps its leading "/").
class XlsxEntryMissing : public std::runtime_error {
  public:
    explicit XlsxEntryMissing(const std::string& entry);
    const std::string& entry() const { return entry_; }

  private:
    std::string entry_;
};

class XlsxPackage {
  public:
    struct SheetPart {
        std::string title;
        std::string part;  // the entry's name in the archive
    };

    explicit XlsxPackage(const std::string& path);

    // The worksheets in the workbook's tab order, hidden ones included, chart sheets not.
    const std::vector<SheetPart>& sheets() const { return sheets_; }
    // The rows of a worksheet, every stored row and cell whatever the sheet's declared size;
    // nothing when the archive lacks the sheet's part.
    std::optional<std::vector<SheetRow>> rows(const SheetPart& sheet) const;

  private:
    std::string part_text(const std::string& referred) const;
    void read_workbook(const std::string& workbook);
    void read_styles(const std::string& part);
    void read_strings(const std::string& part);

    ZipReader zip_;
    std::vector<SheetPart> sheets_;
    std::vector<std::string> strings_;
    std::vector<NumberFormatKind> styles_;  // by cell format index
    bool date1904_ = false;
};

}  // namespace varokan
