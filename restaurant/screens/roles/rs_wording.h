// The restaurant's wording of what the retail screens call a role ("rol"): a right
// ("hüquq"). The restaurant's own screens are written that way; the retail screens it
// borrows (the roles editor) are reworded when they open, and the store's refusal texts
// before they are shown. Stored role names are never translated.
//
// Window thread only for the widget walks; the text function is pure.
#pragma once

#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::restaurant {

// `text` with every whole word "rol", "rola", "rolu", "rolun", "rolda", "rollar" and
// "rolları" (first letter "r" or "R") replaced by the matching form of "hüquq", a capital
// first letter kept. Word boundaries are Unicode ones, so "Rolə", "rolunu", "rol1" and
// "Parol" stay as they are; so does an all-capitals "ROL".
std::string _rs_huquq(const std::string& text);

// Rewords the caption of every widget below `root` (not `root` itself) whose caption
// mentions "rol"; a widget without a caption, or whose caption cannot be set, is skipped
// and its children are still walked.
void _rs_relabel(ui::Widget& root);

// The caption of `w`, or "" when it has none or it cannot be read.
std::string _rs_wtext(const ui::Widget& w);

}  // namespace varokan::restaurant
