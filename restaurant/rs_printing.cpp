// The front office's print path: every document it prints is a list of styled lines that
// goes to the receipt printer (or a preparation station's printer) as one job.
#include <string>
#include <vector>

#include "restaurant/zidezizadev.h"

namespace varokan::restaurant {

int ZidezizaDev::_rs_cols() { return 40; }

void ZidezizaDev::_rs_pair(std::vector<devices::EscposLine>& out, int, const std::string& label,
                           const std::string& val, const std::string& style) {
    out.push_back({label + " " + val, style});
}

bool ZidezizaDev::_rs_print(const std::vector<devices::EscposLine>&, const std::string&,
                            const std::string&) {
    return false;
}

}  // namespace varokan::restaurant
