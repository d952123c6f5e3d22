// Reading a written .xlsx back, independently of the writer, with libzip and pugixml: the
// sheets by title, each cell's value, formula and look, row heights, column widths, the
// frozen pane and the auto-filter range.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varokan::testing {

// The look of a cell as styles.xml gives it; colours as six hexadecimal digits ("10B981").
struct ReadLook {
    std::string font;
    double size = 0;
    bool bold = false;
    bool italic = false;
    std::string color, fill, bottom_style, bottom_color, halign, valign, num_format;
    bool wrap = false;
};

struct ReadCell {
    std::string value;    // the text, or the number as written in the file
    std::string formula;  // without its "="; empty for a plain value
    bool text = false;    // a text cell (shared or inline string)
    ReadLook look;
};

class XlsxReadback {
  public:
    explicit XlsxReadback(const std::string& path);
    std::vector<std::string> sheets() const { return titles_; }
    // Cells of a sheet by their name ("B5"); a cell the file does not hold is absent.
    std::map<std::string, ReadCell> cells(const std::string& sheet) const;
    std::optional<double> row_height(const std::string& sheet, int row) const;
    // The width as the writer was given it, in characters: the file adds the cell padding.
    std::optional<double> column_width(const std::string& sheet, int col) const;
    std::string frozen_at(const std::string& sheet) const;   // the top-left cell of the frozen pane, or ""
    std::string autofilter(const std::string& sheet) const;  // its range, or ""

  private:
    std::string part(const std::string& sheet) const;
    std::map<std::string, std::string> parts_;
    std::vector<std::string> titles_;
};

}  // namespace varokan::testing
