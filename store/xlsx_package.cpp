/*
 * Turns the XML parts of an .xlsx archive into cell values. The constructor goes from the package
 * relationships to the workbook, and read_workbook goes on to the shared strings, the styles and
 * the sheet list. rows() depends on what they stored: it parses one sheet and passes each cell to
 * a CellContext, which draws on the string table, the style kinds and the date system. Nothing is
 * written after opening, so sheets can be read in whatever order and more than once.
 */
#include "store/sheet_readers_built.h"
#if VAROKAN_XLSX_READER

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string_view>

#include "store/xlsx_package.h"

namespace varokan {

namespace {

constexpr const char* kContentTypes = "[Content_Types].xml";
constexpr const char* kPackageRels = "_rels/.rels";
constexpr int64_t kMaxRow = 1048576;
constexpr int64_t kMaxColumn = 16384;

// Element and attribute names are compared without their namespace prefix: writers differ
// in the prefix they give the spreadsheet namespace ("x:c" and "c" are the same cell).
std::string_view local_name(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// Gives a null node when nothing matches. pugixml lets a null node be searched like an empty one,
// so calls can be nested without a check at each level.
pugi::xml_node child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local_name(c.name()) == name) return c;
    return {};
}

template <typename Fn>
void each_child(pugi::xml_node node, std::string_view name, Fn&& fn) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && local_name(c.name()) == name) fn(c);
}

// Null means absent, which callers tell apart from an empty value. The pointer leads into the
// document's buffer and is good only while that lives.
const char* attr(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (local_name(a.name()) == name) return a.value();
    return nullptr;
}

// The relationship id of a workbook's sheet: the "id" attribute that carries a prefix.
const char* relationship_id(pugi::xml_node sheet) {
    for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute())
        if (std::strchr(a.name(), ':') && local_name(a.name()) == "id") return a.value();
    return nullptr;
}

std::runtime_error damaged_part(const std::string& part) {
    return std::runtime_error("Excel faylının \"" + part + "\" hissəsi zədəlidir");
}

// The parser writes into `bytes` and the document's names and values point there, so the caller
// must keep the string alive and unchanged for as long as it uses the document.
pugi::xml_document parse_xml(std::string& bytes, const std::string& part) {
    pugi::xml_document doc;
    // A text of spaces alone is a value: keep whitespace that is an element's only content.
    auto ok = doc.load_buffer_inplace(bytes.data(), bytes.size(),
                                      pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!ok) throw damaged_part(part);
    return doc;
}

std::string strip_slashes(const std::string& name) {
    size_t first = name.find_first_not_of('/');
    return first == std::string::npos ? std::string() : name.substr(first);
}

// The entry a relationship target names, relative to the folder of `source` ("" for the
// package itself); ".." and "." steps are resolved.
std::string resolve_target(const std::string& source, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target;
    std::vector<std::string> parts;
    size_t slash = source.rfind('/');
    std::string path = (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + target;
    size_t at = 0;
    // Source "xl/workbook.xml" with target "../data/./s.xml" gives the path "xl/../data/./s.xml":
    // "xl" is pushed and popped, "data" stays, "." is skipped, and the result is "data/s.xml". A
    // ".." with nothing left to pop is ignored, so the name can't climb above the package root.
    while (at <= path.size()) {
        size_t next = path.find('/', at);
        if (next == std::string::npos) next = path.size();
        std::string seg = path.substr(at, next - at);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        at = next + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string rels_name(const std::string& part) {
    size_t slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

struct Relationship {
    std::string type;
    std::string target;  // as the package refers to it
};

// Text stored in SpreadsheetML escapes characters XML cannot carry as "_xHHHH_".
std::string unescape_text(std::string_view s) {
    if (s.find("_x") == std::string_view::npos) return std::string(s);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned code = 0;
        // The pointer test demands four hex digits; with fewer, the text is copied as it stands.
        // "_x005F_x000D_" yields "_x000D_": the first seven characters become an underscore, and
        // the rest no longer begins with one. Resuming after the match is what keeps an escaped
        // underscore from starting a second escape.
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
            std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16).ptr == s.data() + i + 6) {
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            i += 6;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The text of a shared string or an inline string: its own "t" and the "t" of each run;
// phonetic hints are not part of the text.
std::string rich_text(pugi::xml_node item) {
    std::string text;
    if (pugi::xml_node t = child(item, "t")) text += t.child_value();
    each_child(item, "r", [&](pugi::xml_node run) { text += child(run, "t").child_value(); });
    return unescape_text(text);
}

CellValue text_cell(std::string text) {
    CellValue v;
    v.kind = CellValue::Kind::Text;
    v.text = std::move(text);
    return v;
}

std::string_view trimmed(const char* s) {
    std::string_view v(s);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    // std::from_chars accepts no plus sign, so one is dropped here for the numeric callers.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    return v;
}

// What one sheet's cells need to become values.
struct CellContext {
    // The references lead into the package and the sheet's description, so a context must not
    // outlive either.
    const std::vector<std::string>& strings;
    const std::vector<NumberFormatKind>& styles;
    bool date1904;
    const std::string& part;

    NumberFormatKind style_kind(pugi::xml_node c) const {
        const char* s = attr(c, "s");
        size_t index = 0;
        if (!s || std::from_chars(s, s + std::strlen(s), index).ec != std::errc()) return {};
        return index < styles.size() ? styles[index] : NumberFormatKind::Plain;
    }

    CellValue number(pugi::xml_node c, const char* stored) const {
        std::string_view digits = trimmed(stored);
        CellValue v;
        if (digits.empty()) return v;
        double x = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), x);
        // The whole text has to be a number: trailing characters or a value out of range fail the
        // sheet. std::from_chars also reads "inf" and "nan", which isfinite turns away.
        if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(x))
            throw damaged_part(part);
        // The format is looked at before the integer test because dates are stored as ordinary
        // numbers: 45000 under a date format goes to serial_cell, and under a plain one becomes an
        // Integer.
        if (NumberFormatKind kind = style_kind(c); kind != NumberFormatKind::Plain)
            return serial_cell(x, kind, date1904);
        // "12" becomes an Integer, "12.0" a Decimal. A whole number beyond int64_t fails this
        // second parse and stays a Decimal with the rounded x. The end needs no test, since the
        // first parse has used up the same digits.
        int64_t whole = 0;
        if (digits.find_first_of(".eE") == std::string_view::npos &&
            std::from_chars(digits.data(), digits.data() + digits.size(), whole).ec ==
                std::errc()) {
            v.kind = CellValue::Kind::Integer;
            v.integer = whole;
            return v;
        }
        v.kind = CellValue::Kind::Decimal;
        v.number = x;
        return v;
    }

    // The cell stores a zero-based position: with three strings, "2" is the last one allowed and
    // "3" throws. A minus sign or an empty text fails the parse.
    CellValue shared_string(const char* stored) const {
        std::string_view digits = trimmed(stored);
        size_t index = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || end != digits.data() + digits.size() || index >= strings.size())
            throw std::runtime_error("Excel faylının \"" + part +
                                     "\" vərəqi olmayan bir mətnə istinad edir");
        return text_cell(strings[index]);
    }

    CellValue value(pugi::xml_node c) const {
        const char* t = attr(c, "t");
        const std::string_view type = t ? t : "n";
        if (type == "inlineStr") {
            // Inline text sits in "is", not "v", so this has to come before the test that treats a
            // missing "v" as an empty cell.
            pugi::xml_node is = child(c, "is");
            return is ? text_cell(rich_text(is)) : CellValue{};
        }
        pugi::xml_node v = child(c, "v");
        if (!v) return {};  // a formula saved without its result, or formatting alone
        const char* stored = v.child_value();
        if (type == "s") return shared_string(stored);
        if (type == "str" || type == "e") return text_cell(stored);
        if (type == "b") {
            CellValue truth;
            truth.kind = CellValue::Kind::Truth;
            truth.integer = trimmed(stored) == "1" || trimmed(stored) == "true";
            return truth;
        }
        if (type == "d") {
            // A date that iso_serial can't read is kept as the text that was stored.
            auto serial = iso_serial(trimmed(stored), date1904);
            return serial ? serial_cell(*serial, NumberFormatKind::Date, date1904)
                          : text_cell(stored);
        }
        return number(c, stored);
    }
};

// "C12" → column 3; the row part is not needed. 0 when `ref` starts with no letter.
int64_t column_of(const char* ref) {
    // Letters count in base 26 with A as 1 and no zero: "AB7" gives 1 * 26 + 2 = 28, and "XFD"
    // gives 16384, the last column allowed.
    int64_t col = 0;
    for (; *ref && std::isalpha(static_cast<unsigned char>(*ref)); ++ref) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(*ref)) - 'A' + 1);
        // Stops a long run of letters before col can overflow; rows() rejects the value as out of
        // range.
        if (col > kMaxColumn) return kMaxColumn + 1;
    }
    return col;
}

// 0 stands for anything unreadable; real rows start at 1, so rows() rejects it with its range
// test.
int64_t row_number(const char* r) {
    int64_t n = 0;
    std::string_view s = trimmed(r);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && end == s.data() + s.size() ? n : 0;
}

}  // namespace

XlsxEntryMissing::XlsxEntryMissing(const std::string& entry)
    : std::runtime_error("Excel faylında \"" + entry + "\" hissəsi yoxdur"), entry_(entry) {}

XlsxPackage::XlsxPackage(const std::string& path) : zip_(path) {
    // The content types are not needed for values, but a package without them, or with
    // them broken, is no package a spreadsheet program would open either.
    std::string types = part_text(kContentTypes);
    parse_xml(types, kContentTypes);
    std::string workbook;
    std::string package_rels = part_text(kPackageRels);
    pugi::xml_document rels = parse_xml(package_rels, kPackageRels);
    each_child(child(rels, "Relationships"), "Relationship", [&](pugi::xml_node r) {
        const char* type = attr(r, "Type");
        const char* target = attr(r, "Target");
        // The first match wins. Only the end of the type is compared, because the transitional and
        // strict forms of the format use different URI prefixes.
        if (workbook.empty() && type && target &&
            std::string_view(type).ends_with("/officeDocument"))
            workbook = resolve_target("", target);
    });
    if (workbook.empty())
        throw std::runtime_error("Excel faylında iş kitabı tapılmadı: " + file_label(path));
    read_workbook(workbook);
}

std::string XlsxPackage::part_text(const std::string& referred) const {
    int64_t index = zip_.find(strip_slashes(referred));
    if (index < 0) throw XlsxEntryMissing(referred);
    return zip_.read(index);
}

void XlsxPackage::read_workbook(const std::string& workbook) {
    std::string book_text = part_text(workbook);
    const std::string book_part = strip_slashes(workbook);
    pugi::xml_document book = parse_xml(book_text, book_part);
    std::string rels_text = part_text(rels_name(book_part));
    pugi::xml_document rels_doc = parse_xml(rels_text, rels_name(book_part));

    std::map<std::string, Relationship> rels;
    std::string strings_part, styles_part;
    each_child(child(rels_doc, "Relationships"), "Relationship", [&](pugi::xml_node r) {
        const char* id = attr(r, "Id");
        const char* type = attr(r, "Type");
        const char* target = attr(r, "Target");
        const char* mode = attr(r, "TargetMode");
        // An external target lies outside the archive, so its id stays unknown and a sheet
        // pointing to it is left out.
        if (!id || !type || !target || (mode && std::string_view(mode) == "External")) return;
        Relationship rel{type, resolve_target(book_part, target)};
        // Copied before rel is moved into the map. For a repeated part type the last relationship
        // counts, while for a repeated id emplace keeps the first.
        if (std::string_view(rel.type).ends_with("/sharedStrings")) strings_part = rel.target;
        if (std::string_view(rel.type).ends_with("/styles")) styles_part = rel.target;
        rels.emplace(id, std::move(rel));
    });
    // A workbook may refer to neither part, which leaves the lists empty; one that names a part
    // the archive lacks fails in part_text.
    if (!strings_part.empty()) read_strings(strings_part);
    if (!styles_part.empty()) read_styles(styles_part);

    pugi::xml_node root = child(book, "workbook");
    const char* date1904 = attr(child(root, "workbookPr"), "date1904");
    date1904_ =
        date1904 && (std::string_view(date1904) == "1" || std::string_view(date1904) == "true");
    each_child(child(root, "sheets"), "sheet", [&](pugi::xml_node s) {
        const char* name = attr(s, "name");
        const char* id = relationship_id(s);
        auto rel = id ? rels.find(id) : rels.end();
        if (!name || rel == rels.end() ||
            !std::string_view(rel->second.type).ends_with("/worksheet"))
            return;
        sheets_.push_back({name, strip_slashes(rel->second.target)});
    });
}

void XlsxPackage::read_strings(const std::string& part) {
    std::string text = part_text(part);
    pugi::xml_document doc = parse_xml(text, strip_slashes(part));
    // Each "si" takes a slot even if its text is empty, because cells refer to strings by
    // position.
    each_child(child(doc, "sst"), "si",
               [&](pugi::xml_node si) { strings_.push_back(rich_text(si)); });
}

void XlsxPackage::read_styles(const std::string& part) {
    std::string text = part_text(part);
    pugi::xml_document doc = parse_xml(text, strip_slashes(part));
    pugi::xml_node root = child(doc, "styleSheet");
    std::map<int, NumberFormatKind> custom;
    // Custom formats are collected first, since the cell formats below look them up by id.
    each_child(child(root, "numFmts"), "numFmt", [&](pugi::xml_node f) {
        const char* id = attr(f, "numFmtId");
        const char* code = attr(f, "formatCode");
        if (id && code) custom[std::atoi(id)] = format_code_kind(code);
    });
    each_child(child(root, "cellXfs"), "xf", [&](pugi::xml_node xf) {
        const char* id_text = attr(xf, "numFmtId");
        const int id = id_text ? std::atoi(id_text) : 0;
        // A code from the file wins over the built-in meaning of the same id. Each "xf" adds one
        // entry, because its position is the number a cell's "s" attribute holds.
        auto found = custom.find(id);
        styles_.push_back(found != custom.end() ? found->second : builtin_format_kind(id));
    });
}

std::optional<std::vector<SheetRow>> XlsxPackage::rows(const SheetPart& sheet) const {
    int64_t index = zip_.find(sheet.part);
    // An absent part gives nullopt, while a sheet that has no rows gives an empty vector.
    if (index < 0) return std::nullopt;
    std::string text = zip_.read(index);
    pugi::xml_document doc = parse_xml(text, sheet.part);
    const CellContext cells{strings_, styles_, date1904_, sheet.part};

    std::vector<SheetRow> rows;
    int64_t row_no = 0;
    each_child(child(child(doc, "worksheet"), "sheetData"), "row", [&](pugi::xml_node row) {
        const char* r = attr(row, "r");
        // A row without a number follows the one before: rows "3", unnumbered and "7" land at 3, 4
        // and 7, and the result has seven rows with the gaps empty. The vector only grows, so rows
        // out of order still find their places.
        row_no = r ? row_number(r) : row_no + 1;
        if (row_no < 1 || row_no > kMaxRow) throw damaged_part(sheet.part);
        if (static_cast<int64_t>(rows.size()) < row_no) rows.resize(static_cast<size_t>(row_no));
        SheetRow& values = rows[static_cast<size_t>(row_no - 1)];
        int64_t col = 0;
        each_child(row, "c", [&](pugi::xml_node c) {
            const char* ref = attr(c, "r");
            // Cells are placed the same way: "B3", one without a reference and "E3" go to columns
            // 2, 3 and 5. Each row ends at its own highest column, so lengths can differ, and a
            // repeated reference overwrites the earlier value.
            col = ref ? column_of(ref) : col + 1;
            if (col < 1 || col > kMaxColumn) throw damaged_part(sheet.part);
            if (static_cast<int64_t>(values.size()) < col) values.resize(static_cast<size_t>(col));
            values[static_cast<size_t>(col - 1)] = cells.value(c);
        });
    });
    return rows;
}

}  // namespace varokan

#endif  // VAROKAN_XLSX_READER
