// The manat rate of a foreign currency from the central bank's daily rates file: an XML
// file of <Valute Code="USD"><Nominal>1</Nominal><Value>1.7</Value></Valute> entries,
// fetched by HTTPS (or HTTP) from the address kept in the shop's settings, where "{date}"
// stands for the day as dd.mm.yyyy.
//
// `fetch_fx_rate` blocks for at most its time limit and touches nothing of the window: call
// it on a worker thread. The rest are pure functions.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace varokan::app {

inline constexpr const char* FX_RATES_URL_KEY = "fx_rates_url";
inline constexpr const char* FX_RATES_URL_DEFAULT = "https://www.cbar.az/currencies/{date}.xml";
// How long one fetch of the rates file may take in all its parts.
inline constexpr std::chrono::milliseconds FX_RATE_LIMIT{6000};

// The address for `day`: every "{date}" of `pattern` replaced by dd.mm.yyyy.
std::string fx_rates_address(const std::string& pattern, const std::tm& day);

// Manat for one unit of `code` (the file's Value over its Nominal); none when the file has
// no such currency or no usable number for it.
std::optional<double> rate_in_rates_xml(const std::string& xml, const std::string& code);

// Fetches `url` within `limit` and reads the rate of `code` from it; none for an address
// that is not http(s), no answer in time, an answer other than 200, a file larger than a
// megabyte, or no rate in it.
std::optional<double> fetch_fx_rate(const std::string& url, const std::string& code,
                                    std::chrono::milliseconds limit = FX_RATE_LIMIT);

}  // namespace varokan::app
