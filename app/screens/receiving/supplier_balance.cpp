#include "app/screens/receiving/supplier_balance.h"

#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/editions.h"

namespace varokan::app {

BalanceLine balance_line(const Look& look, std::optional<double> debt, bool typed) {
    if (!debt) {
        if (!typed) return {"firma seçilməyib — borc izlənməyəcək", look._muted()};
        // "＋" is the form's new-supplier button.
        return {"bu adda firma yoxdur — ＋ ilə əlavə edin", COLOR_AMBER};
    }
    if (*debt > 0) return {"əvvəlki borc: " + fmt_money(*debt), COLOR_RED};
    if (*debt < 0) return {"avans: " + fmt_money(-*debt), COLOR_EMERALD};
    return {"borc yoxdur", look._muted()};
}

}  // namespace varokan::app
