/*
 * Reads a written workbook back so that tests can compare its cells, looks and layout. The
 * constructor unpacks the parts of the zip into memory and takes the sheet titles from the
 * workbook; the other methods work on those texts and no longer need the file. Each of them finds
 * a sheet's XML by title and parses it anew. Missing elements need no checks along the way,
 * because pugixml gives empty nodes whose attributes read as empty text, 0 or false.
 */
#include "tests/store/xlsx_readback.h"

#include <zip.h>

#include <pugixml.hpp>
#include <cmath>
#include <stdexcept>

namespace varokan::testing {

namespace {

// Colours are stored with the alpha byte in front, so "FF336699" becomes "336699". Text of another
// length comes back unchanged, and a missing colour gives an empty string.
std::string rgb(const pugi::xml_node& color) {
    const std::string argb = color.attribute("rgb").value();
    return argb.size() == 8 ? argb.substr(2) : argb;
}

// The order is that of the file, since a cell names its look by position in this list.
struct Styles {
    std::vector<ReadLook> xfs;
};

// An xf entry holds hardly any formatting itself: it points by position into the lists of fonts,
// fills and borders, which are therefore collected first. A position outside its list throws
// through at().
Styles read_styles(const std::string& xml) {
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    const pugi::xml_node root = doc.child("styleSheet");
    // Only custom number formats are listed with their code; built-in ones appear in the file as a
    // bare id.
    std::map<int, std::string> codes;
    for (const pugi::xml_node& f : root.child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    std::vector<pugi::xml_node> fonts, fills, borders;
    for (const pugi::xml_node& n : root.child("fonts").children("font")) fonts.push_back(n);
    for (const pugi::xml_node& n : root.child("fills").children("fill")) fills.push_back(n);
    for (const pugi::xml_node& n : root.child("borders").children("border")) borders.push_back(n);
    Styles out;
    for (const pugi::xml_node& xf : root.child("cellXfs").children("xf")) {
        ReadLook l;
        const pugi::xml_node font = fonts.at(xf.attribute("fontId").as_uint());
        l.font = font.child("name").attribute("val").value();
        l.size = font.child("sz").attribute("val").as_double();
        l.bold = bool(font.child("b"));
        l.italic = bool(font.child("i"));
        l.color = rgb(font.child("color"));
        const pugi::xml_node pattern = fills.at(xf.attribute("fillId").as_uint()).child("patternFill");
        // In a solid pattern the visible colour is the foreground one. For other patterns the fill
        // keeps its default.
        if (std::string(pattern.attribute("patternType").value()) == "solid") l.fill = rgb(pattern.child("fgColor"));
        const pugi::xml_node bottom = borders.at(xf.attribute("borderId").as_uint()).child("bottom");
        l.bottom_style = bottom.attribute("style").value();
        l.bottom_color = rgb(bottom.child("color"));
        const pugi::xml_node align = xf.child("alignment");
        l.halign = align.attribute("horizontal").value();
        l.valign = align.attribute("vertical").value();
        l.wrap = align.attribute("wrapText").as_bool();
        const int id = xf.attribute("numFmtId").as_int();
        // A custom format gives its code, the general format 0 gives an empty string, and another
        // built-in one gives its id as text, for example "14".
        l.num_format = codes.count(id) ? codes[id] : id == 0 ? "" : std::to_string(id);
        out.xfs.push_back(l);
    }
    return out;
}

// The returned node points into doc, which is why the caller passes the document in and must keep
// it alive while using the node.
pugi::xml_node sheet_root(pugi::xml_document& doc, const std::string& xml) {
    doc.load_string(xml.c_str());
    return doc.child("worksheet");
}

}  // namespace

XlsxReadback::XlsxReadback(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) throw std::runtime_error("no zip: " + path);
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        std::string bytes(st.size, '\0');
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        parts_[st.name] = bytes;
    }
    zip_close(z);
    pugi::xml_document book;
    book.load_string(parts_.at("xl/workbook.xml").c_str());
    // The order of the titles matters, as part() works out a sheet's file name from the position.
    for (const pugi::xml_node& s : book.child("workbook").child("sheets").children("sheet"))
        titles_.push_back(s.attribute("name").value());
}

// Relies on the sheet files being numbered in workbook order: the second title is read from
// xl/worksheets/sheet2.xml. An unknown title throws.
std::string XlsxReadback::part(const std::string& sheet) const {
    for (size_t i = 0; i < titles_.size(); ++i)
        if (titles_[i] == sheet) return parts_.at("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
    throw std::runtime_error("no sheet " + sheet);
}

std::map<std::string, ReadCell> XlsxReadback::cells(const std::string& sheet) const {
    std::vector<std::string> shared;
    if (parts_.count("xl/sharedStrings.xml")) {
        pugi::xml_document doc;
        doc.load_string(parts_.at("xl/sharedStrings.xml").c_str());
        for (const pugi::xml_node& si : doc.child("sst").children("si")) shared.push_back(si.child("t").text().get());
    }
    // Without a styles part the list is empty and the cells keep the default look.
    const Styles styles = parts_.count("xl/styles.xml") ? read_styles(parts_.at("xl/styles.xml")) : Styles{};
    pugi::xml_document doc;
    std::map<std::string, ReadCell> out;
    for (const pugi::xml_node& row : sheet_root(doc, part(sheet)).child("sheetData").children("row"))
        for (const pugi::xml_node& c : row.children("c")) {
            ReadCell cell;
            const std::string type = c.attribute("t").value();
            if (type == "s") {
                // For this type the cell holds only a position in the shared strings. The text
                // flag keeps a written "12" apart from the number 12, as both have the same value
                // here.
                cell.value = shared.at(c.child("v").text().as_uint());
                cell.text = true;
            } else if (type == "inlineStr") {
                cell.value = c.child("is").child("t").text().get();
                cell.text = true;
            } else {
                cell.value = c.child("v").text().get();
            }
            cell.formula = c.child("f").text().get();
            // A cell without a style attribute reads as 0 and so gets the first look of the list.
            const size_t xf = c.attribute("s").as_uint();
            if (xf < styles.xfs.size()) cell.look = styles.xfs[xf];
            out[c.attribute("r").value()] = cell;
        }
    return out;
}

std::optional<double> XlsxReadback::row_height(const std::string& sheet, int row) const {
    pugi::xml_document doc;
    // A row that is present but has no height of its own also gives no value.
    for (const pugi::xml_node& r : sheet_root(doc, part(sheet)).child("sheetData").children("row"))
        if (r.attribute("r").as_int() == row && r.attribute("ht")) return r.attribute("ht").as_double();
    return std::nullopt;
}

std::optional<double> XlsxReadback::column_width(const std::string& sheet, int col) const {
    pugi::xml_document doc;
    for (const pugi::xml_node& c : sheet_root(doc, part(sheet)).child("cols").children("col"))
        if (c.attribute("min").as_int() <= col && col <= c.attribute("max").as_int()) {
            // The stored width is the character width plus a padding of 5 of the default 7-pixel
            // characters, in 1/256 character steps.
            const double stored = c.attribute("width").as_double();
            // A width of 10 is stored as 10.7109375; less 5/7 that is about 9.9967, and rounding
            // to two decimals restores 10.
            return std::round((stored - 5.0 / 7.0) * 100.0) / 100.0;
        }
    return std::nullopt;
}

std::string XlsxReadback::frozen_at(const std::string& sheet) const {
    pugi::xml_document doc;
    const pugi::xml_node pane = sheet_root(doc, part(sheet)).child("sheetViews").child("sheetView").child("pane");
    // A pane that is only split gives an empty string. For a frozen one the result is the first
    // cell that scrolls, such as "A2" under one fixed row.
    return std::string(pane.attribute("state").value()) == "frozen" ? pane.attribute("topLeftCell").value() : "";
}

std::string XlsxReadback::autofilter(const std::string& sheet) const {
    pugi::xml_document doc;
    return sheet_root(doc, part(sheet)).child("autoFilter").attribute("ref").value();
}

}  // namespace varokan::testing
