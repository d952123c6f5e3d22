// What an edition changes of the user form: which blocks it shows (the ready templates, the
// till chooser, the extra rights), the role preselected for a new user, the chooser's
// caption and kind, the chosen role's description under it, the heading, the second
// password entry's hint, Enter moving through the fields, and the wording of the store's
// refusals. The retail values are the defaults.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace varokan::app {

struct UserFormStyle {
    // The window's title; empty: the heading.
    std::string window_title;
    // The heading names the user edited ("Yeni istifadəçi" for a new one); false: "İstifadəçini
    // redaktə et".
    bool name_heading = false;
    bool templates = true;
    bool till = true;
    bool extra_rights = true;
    // The role preselected for a new user; a role the list does not hold gives the list's
    // first when `missing_role_first`, else it still shows as chosen.
    std::string new_role = "Kassir";
    bool missing_role_first = false;
    std::string role_caption = "Rol";
    // Up to this many roles the chooser is a row of segmented buttons, beyond it a drop-down;
    // 0: always a drop-down.
    std::size_t segmented_up_to = 0;
    // The chosen role's description under the chooser, renewed with every choice.
    bool role_line = false;
    // The character the password entries show for each one typed.
    std::string mask = "*";
    // The second password entry's grey hint; empty: a caption "Şifrəni təkrarla" above it.
    std::string pw2_hint;
    // Enter (and keypad Enter) moves to the next field; in the last one it saves.
    bool enter_chain = false;
    // The store's refusal text as the form shows it; empty: unchanged.
    std::function<std::string(const std::string&)> reword;
};

}  // namespace varokan::app
