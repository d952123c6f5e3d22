// Temporary: the fiscal amounts and error kind until the fiscal module's own arrive.
#pragma once

#include <stdexcept>

#include "store/money.h"
#include "store/record.h"

namespace varokan::fiscal {

class FiscalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline double _num(const Record& v) { return number_of(v, 0.0); }
inline double _r2(const Record& v) { return py_round(_num(v), 2); }
inline double _money(double v) { return money(v); }

}  // namespace varokan::fiscal
