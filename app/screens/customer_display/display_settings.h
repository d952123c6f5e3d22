// The customer display's settings of this computer: the file `musteri_ekrani.json` in the
// data folder, how each setting counts where it is used, and the record the settings card
// stores from what was typed.
//
// The settings are a JSON object with the keys `on`, `where`, `folder`, `secs` and
// `welcome`. Reading checks nothing: a key in the file keeps its value and type, and each
// user copes with what it finds through the functions below.
//
// Threads: any; the file is read and written whole on each call.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app::cdisp {

inline constexpr const char* SETTINGS_FILE = "musteri_ekrani.json";
inline constexpr const char* DEFAULT_WELCOME = "Xoş gəlmisiniz!";

// The five keys with their defaults, in the order the file keeps them.
Record default_settings();
// The settings in the file of `dir`: the stored object over the defaults. A missing,
// unreadable or broken file, or one that holds no object, gives the defaults, silently.
Record read_settings(const std::string& dir);
// Writes `settings` to the file of `dir`: one key a line, indented by one space, letters
// as they are. The new text is written beside the file and then moved over it, so a
// failure leaves the old file whole. Throws std::runtime_error with the system's reason.
void write_settings(const std::string& dir, const Record& settings);

// Whether the display opens by itself: any true value.
bool display_on(const Record& settings);
// Seconds a slide stays: a number taken whole, at least 3; none, 0, an empty text or
// anything that is no number counts as 6.
int slide_seconds(const Record& settings);
// The greeting while the cart is empty: the stored text, or the default when it is
// empty or no text.
std::string welcome_text(const Record& settings);
// The advert folder; "" when none (empty, null or no text).
std::string advert_folder(const Record& settings);

// The placements in menu order: the label shown and the value stored.
struct Placement {
    const char* label;
    const char* where;
};
const std::vector<Placement>& placements();
// The label of a stored `where`; "Avtomatik" for anything else.
std::string placement_label(const Record& where);
// The stored value of a label; "auto" for an unknown one.
std::string placement_where(const std::string& label);

// The record the settings card stores: the seconds typed as a whole number brought into
// 3..120 (6 when empty or not a whole number), the greeting trimmed and cut to 60
// characters (the default greeting when the entry is empty).
Record card_settings(bool on, const std::string& label, const std::string& folder,
                     const std::string& secs_typed, const std::string& welcome_typed);

}  // namespace varokan::app::cdisp
