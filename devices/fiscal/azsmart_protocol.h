// The AzSmart register's exchange: the signed form body of a request and the reading of an
// answer. Pure functions, safe on any thread; the transport is the client's.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::fiscal {

// "data=" + Base64 of the record's compact JSON + "&sign=" + Base64 of the lower-case hex
// SHA-1 of that Base64 text followed by `merchant`; every "=" of both written as "%3D".
std::string azs_body(const Record& obj, const std::string& merchant);

// The record an answer body carries on its first line. Raises a FiscalError (outcome
// Unknown: the register may have acted on the request) when the body is blank or its first
// line is not a JSON object, and a FiscalError of the register's own refusal (outcome
// Refused) when its `status` is not "success".
Record azs_answer(const std::string& body);

// The reason text of a failure to reach the register, from the system error number and
// the failure's own text.
std::string azs_connection_reason(int error_number, const std::string& text);

}  // namespace varokan::fiscal
