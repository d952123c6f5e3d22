// Label layout elements written as short texts, so that tests compare whole layouts as lists:
// "text 10,8 2x1 NAME", "rtext ...", "box 266,36 185x88", "line 12,30 w439",
// "strike 146,43 w112", "barcode 10,64 h50 m2 CODE" (digits by the printer end in " +d").
#pragma once

#include <string>
#include <vector>

#include "devices/label_jobs.h"

namespace varokan::testing {

inline std::string element_text(const devices::LabelElement& e) {
    const std::string at = std::to_string(e.x) + "," + std::to_string(e.y);
    if (e.kind == "text" || e.kind == "rtext")
        return e.kind + " " + at + " " + e.font + "x" + std::to_string(e.mul) + " " + e.text;
    if (e.kind == "box") return "box " + at + " " + std::to_string(e.w) + "x" + std::to_string(e.h);
    if (e.kind == "line" || e.kind == "strike")
        return e.kind + " " + at + " w" + std::to_string(e.w);
    if (e.kind == "barcode")
        return "barcode " + at + " h" + std::to_string(e.h) + " m" + std::to_string(e.mod) + " " +
               e.code + (e.digits ? " +d" : "");
    return e.kind + "?";
}

inline std::vector<std::string> element_texts(const devices::LabelLayout& layout) {
    std::vector<std::string> out;
    for (const devices::LabelElement& e : layout.elements) out.push_back(element_text(e));
    return out;
}

// The first element of `kind`, as text; "" when there is none.
inline std::string first_of(const devices::LabelLayout& layout, const std::string& kind) {
    for (const devices::LabelElement& e : layout.elements)
        if (e.kind == kind) return element_text(e);
    return "";
}

}  // namespace varokan::testing
