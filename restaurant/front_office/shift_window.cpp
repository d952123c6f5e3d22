// The front office's shift window, in its first form: the shift is opened with the
// counted opening cash or closed (Z) with the counted cash, each through the one-line
// question.
#include "app/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/errors.h"

namespace varokan::restaurant::fo {

namespace {

const char* const SHIFT_TITLE = "Kassa növbəsi";

}  // namespace

void FrontOffice::_fo_shift_dialog() {
    const Record who = _fo_authorize("shift", SHIFT_TITLE);
    if (!who.is_object()) return;
    const bool open = rs().rs_fo_shift().is_object();
    const std::optional<std::string> cash =
        open ? w_._rs_ask(SHIFT_TITLE, "Növbəni bağlamaq (Z) üçün kassada sayılan pul", "")
             : w_._rs_ask(SHIFT_TITLE, "Növbəni açmaq üçün kassadakı pul", "0");
    bool done = false;
    if (cash) {
        try {
            if (open)
                rs().rs_close_fo_shift(_fo_actor(who), *cash);
            else
                rs().rs_open_fo_shift(_fo_actor(who), *cash);
            done = true;
        } catch (const ValidationError& e) {
            dialogs().warning(SHIFT_TITLE, e.what());
        } catch (const PermissionError& e) {
            dialogs().warning(SHIFT_TITLE, e.what());
        }
    }
    end_borrowed_session(who);
    if (done) _fo_floor();
}

}  // namespace varokan::restaurant::fo
