// The central bank's daily rates file and the two web services of the home screens:
// where they are asked (shop settings, so that a shop behind a proxy, or a test, can point
// them elsewhere) and how the rates file is read.
//
// The file is XML: <ValCurs Date="dd.mm.yyyy"> ... <Valute Code="USD"><Nominal>1</Nominal>
// <Name>1 ABŞ dolları</Name><Value>1.7</Value></Valute> ..., the Valute elements at any
// depth. Any thread: nothing here keeps state.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace varokan::app {

// The address of the day's rates file; every "{date}" stands for the day as dd.mm.yyyy.
inline constexpr const char* FX_RATES_URL_KEY = "fx_rates_url";
inline constexpr const char* FX_RATES_URL_DEFAULT = "https://www.cbar.az/currencies/{date}.xml";
// The forecast service's origin; "/v1/forecast?..." follows it.
inline constexpr const char* WEATHER_URL_KEY = "weather_url";
inline constexpr const char* WEATHER_URL_DEFAULT = "https://api.open-meteo.com";
// How long one request for a rates file, and for the forecast, may take in all.
inline constexpr std::chrono::milliseconds FX_RATE_LIMIT{6000};
inline constexpr std::chrono::milliseconds WEATHER_LIMIT{8000};

// `pattern` with every "{date}" replaced by `date` (dd.mm.yyyy).
std::string fx_rates_address(const std::string& pattern, const std::string& date);

// A number of the file: blanks around ignored, a decimal comma read as a point, nothing
// else after it; none for anything else (an empty text included) and for what is not finite.
std::optional<double> file_number(const std::string& text);

// Manat for one unit of a Valute element: Value over Nominal. The nominal is its first word
// ("1 t.u." is 1), 1 when missing or empty, and 0 counts as 1. None when the nominal or the
// value is no number, and when the value is missing, empty or not above 0: a currency
// without a value has no rate (a rate of 0 would price goods at nothing).
std::optional<double> valute_rate(const pugi::xml_node& valute);

// Whether the document holds at least one Valute element, at any depth: a file without one
// lists no currencies (a day the bank published nothing usable).
bool valute_flags(const pugi::xml_document& doc);

// Reads `body` as XML into `doc`; false when it is not well-formed.
bool read_rates_file(const std::string& body, pugi::xml_document& doc);

// The rate of `code` (matched exactly) at its first Valute in the file; none when the file
// has no such currency, or no rate for it.
std::optional<double> rate_in_rates_file(const pugi::xml_document& doc, const std::string& code);

}  // namespace varokan::app
