// The dashboard's header row: the greeting, the date with the open shifts and, when the
// shop switched it on, the refresh button with the time of the build.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/clock.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// Whether the shop's meta setting `key` is exactly "1" (the dashboard's switches).
bool dash_meta_on(AppContext& ctx, const char* key);

// The first word of the user's full name, else of the user name.
std::string greeting_name(const Record& user);
// The date line: "Bazar, 1 yanvar  ·  açıq növbə yoxdur" or with up to four first names
// of `open_shifts`. `open_shifts` null means they could not be read.
std::string header_date_line(TimePoint now, const Record& open_shifts);
// The time line beside the refresh button: "avtomatik yenilənir · 09:05:07" with live
// refresh on, "yeniləndi · 09:05:07" without.
std::string header_time_line(TimePoint now, bool live);

// Packs the header into `container`: `extra` is the page's dashboard extras (null when they
// could not be read), `now` the moment of the build, `refresh` the refresh button's command;
// `chat_button` puts the support chat's button at the right of the row it is given
// (administrators only; null: none).
void dash_header(AppContext& ctx, ui::Widget* container, const Record& extra, TimePoint now,
                 ui::Callback refresh, const std::function<void(ui::Widget* row)>& chat_button = {});

}  // namespace varokan::app
