/*
 * Sets the options by which the common user form takes on the restaurant's fields and wording; the
 * form itself is built elsewhere from the returned value.
 */
#include "restaurant/screens/users/rs_user_form_style.h"

#include "restaurant/screens/roles/rs_roles_editor.h"
#include "restaurant/screens/roles/rs_wording.h"

namespace varokan::restaurant {

namespace {
constexpr std::size_t SEGMENTED_RIGHTS_MAX = 5;
}

app::UserFormStyle rs_user_form_style() {
    app::UserFormStyle s;
    s.window_title = "İstifadəçi";
    s.name_heading = true;
    s.templates = false;
    s.till = false;
    s.extra_rights = false;
    s.new_role = RS_WAITER_ROLE;
    s.missing_role_first = true;
    s.role_caption = "Hüquq";
    s.segmented_up_to = SEGMENTED_RIGHTS_MAX;
    s.role_line = true;
    s.mask = "•";
    s.pw2_hint = "şifrəni təkrarlayın";
    s.enter_chain = true;
    // The function itself is handed over, not a text, so rewording happens when the form calls it.
    s.reword = _rs_huquq;
    return s;
}

}  // namespace varokan::restaurant
