// Reads an A4 page back for tests: the cells of one of its tables with their alignment
// classes, the signature labels, and entities turned back into text.
#pragma once

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace varokan::testing {

// One cell: its class ("l", "c" or "r" in the items table; "" in the header fields and
// totals, "b" for a header value in bold) and its text with the entities undone.
struct A4Cell {
    std::string cls;
    std::string text;
    bool operator==(const A4Cell&) const = default;
};
using A4Row = std::vector<A4Cell>;

inline std::string a4_unescape(std::string s) {
    static const std::vector<std::pair<std::string, std::string>> entities = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#x27;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
            s.replace(at, from.size(), to);
    return s;
}

// The part of `html` from `<table class="cls">` to its `</table>`; "" when there is none.
inline std::string a4_table(const std::string& html, const std::string& cls) {
    const std::string open = "<table class=\"" + cls + "\">";
    const std::size_t from = html.find(open);
    if (from == std::string::npos) return {};
    return html.substr(from, html.find("</table>", from) - from);
}

// The rows of the table `cls`: head cells (th) and body cells (td) alike, in page order.
inline std::vector<A4Row> a4_rows(const std::string& html, const std::string& cls) {
    const std::string table = a4_table(html, cls);
    static const std::regex row_re("<tr>([\\s\\S]*?)</tr>");
    static const std::regex cell_re("<t[hd](?: class=\"([a-z]+)\")?>(<b>)?([^<]*)(?:</b>)?</t[hd]>");
    std::vector<A4Row> rows;
    for (std::sregex_iterator r(table.begin(), table.end(), row_re), end; r != end; ++r) {
        const std::string inner = (*r)[1];
        A4Row row;
        for (std::sregex_iterator c(inner.begin(), inner.end(), cell_re); c != end; ++c)
            row.push_back({(*c)[2].matched ? "b" : std::string((*c)[1]), a4_unescape((*c)[3])});
        rows.push_back(row);
    }
    return rows;
}

// The texts of the rows of `cls`, without the classes.
inline std::vector<std::vector<std::string>> a4_texts(const std::string& html,
                                                      const std::string& cls) {
    std::vector<std::vector<std::string>> out;
    for (const A4Row& row : a4_rows(html, cls)) {
        out.emplace_back();
        for (const A4Cell& cell : row) out.back().push_back(cell.text);
    }
    return out;
}

// The labels of the signature places, in order.
inline std::vector<std::string> a4_signs(const std::string& html) {
    static const std::regex sign_re("<div class=\"sign\">([^<]*)<span></span></div>");
    std::vector<std::string> out;
    for (std::sregex_iterator s(html.begin(), html.end(), sign_re), end; s != end; ++s)
        out.push_back(a4_unescape((*s)[1]));
    return out;
}

}  // namespace varokan::testing
