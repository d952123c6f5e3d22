/*
 * Asks the forecast service and the bank for their replies and turns each into a finished record,
 * or into nothing. `home_fetch_work` runs the two halves in turn; each downloads, parses, then
 * passes the parsed reply to a reader (`weather_of_reply`, or `rates_of_file` and `prev_of_file`)
 * that uses no network and takes its city, time or day as an argument. The rates half walks back
 * through the days until a file serves, then walks back again from that file's own date for the
 * previous rates. Nothing mutable is shared between calls.
 */
#include "app/screens/home/home_fetch_work.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>

#include "app/screens/home/rates_file.h"
#include "net/web_get.h"
#include "store/clock.h"

namespace varokan::app {

namespace {

// Entries of the bank's file that are no currency of trade: the metals and the SDR.
const std::set<std::string> NOT_CURRENCIES = {"XAU", "XAG", "XPT", "XPD", "SDR"};
// Days of the bank's files tried: today and four before, and for the previous rates five
// days before the file found.
constexpr int RATE_DAYS_BACK = 4;
constexpr int PREV_DAYS_BACK = 5;

double fetch_seconds_now() {
    return std::chrono::duration<double>(now().time_since_epoch()).count();
}

// `to_chars` without a precision writes the fewest digits that read back as the same double, and
// ignores the locale: 40.4 gives "40.4", never "40,4", which would spoil the query. The longest
// such text is well under 40 characters, so the result needs no error check.
std::string shortest_decimal(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The reference points into `r` or at the one static empty object, so it stays valid only as long
// as `r` does. A missing block therefore reads like an empty one, and the readers need no check of
// their own.
const Record& reply_member(const Record& r, const char* key) {
    static const Record empty = Record::object();
    if (!r.is_object()) return empty;
    const auto it = r.find(key);
    return it != r.end() && it->is_object() ? *it : empty;
}

// A number as sent, or a text that reads as one.
std::optional<double> reply_number(const Record& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    const std::string t = v.get<std::string>();
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "12abc" is refused, and "nan" or "inf", which `strtod`
    // accepts, fail the finite check. The empty text needs its own test: there `end` equals both
    // the start and the end of the text.
    if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// A WMO code as a whole number; 0 for none.
int reply_code(const Record& v) {
    const std::optional<double> d = reply_number(v);
    // The limit keeps the cast below within an int's range; converting a larger double would be
    // undefined behaviour. A fraction is cut off, so 61.9 gives 61.
    if (!d || std::fabs(*d) > 1e6) return 0;
    return static_cast<int>(*d);
}

// Stricter than `reply_number`: a text such as "12" counts as not sent, so the optional figures
// come from real JSON numbers alone.
std::optional<double> reply_sent(const Record& v) {
    return v.is_number() ? reply_number(v) : std::nullopt;
}

// A missing key and an explicit null both come back as null, so the callers handle a single case
// of absence.
Record reply_value(const Record& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? Record() : *it;
}

// The length of "time" alone sets the number of days. A shorter series leaves its figure empty, or
// its code 0, for the days it lacks; one more than eight places short makes `daily_value` throw,
// which costs the whole weather half.
std::vector<WeatherDay> forecast_days(const Record& dl) {
    std::vector<WeatherDay> days;
    const Record time = reply_value(dl, "time");
    const std::size_t n = time.is_array() ? time.size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        WeatherDay d;
        const Record date = daily_value(dl, "time", i);
        if (date.is_string()) d.date = date.get<std::string>();
        d.code = reply_code(daily_value(dl, "weather_code", i));
        d.max = reply_sent(daily_value(dl, "temperature_2m_max", i));
        d.min = reply_sent(daily_value(dl, "temperature_2m_min", i));
        d.rain = reply_sent(daily_value(dl, "precipitation_probability_max", i));
        d.wind = reply_sent(daily_value(dl, "wind_speed_10m_max", i));
        days.push_back(std::move(d));
    }
    return days;
}

// A dry current code raised by what falls now, or by today's likely rain.
int rain_corrected_code(int code, double pr, const std::vector<WeatherDay>& days) {
    // Codes from 51 up already count as wet and stay. Below that, falling rain decides first: 0.2
    // gives 51 and 0.7 gives 61. With none falling, today's own code is taken if it is wet and its
    // chance is at least 85: code 3 with a day of 63 at 85 becomes 63, at 84 it stays 3. A missing
    // chance counts as 0.
    if (code >= 51) return code;
    if (pr > 0) return pr >= 0.5 ? 61 : 51;
    if (!days.empty() && days[0].code >= 51 && days[0].rain.value_or(0) >= 85) return days[0].code;
    return code;
}

// Drops a leading quantity and the blanks around the name: "100 Yapon yeni" gives "Yapon yeni". A
// name with nothing else in it falls back to the code. On an empty text `find_last_not_of` gives
// npos, and npos + 1 wraps to 0, so the erase is harmless.
std::string valute_name(const pugi::xml_node& valute, const std::string& code) {
    std::string name = valute.child_value("Name");
    const std::size_t a = name.find_first_not_of("0123456789 \t\r\n");
    name = a == std::string::npos ? "" : name.substr(a);
    name.erase(name.find_last_not_of(" \t\r\n") + 1);
    return name.empty() ? code : name;
}

// Callers must tell the outcomes apart: `Status` means that day has no file and the search goes
// on, while any other outcome without a body ends it.
net::WebReply get_rates_file(const HomeFetchInputs& in, Day day) {
    return net::web_get(
        {fx_rates_address(in.rates_pattern, day_text(day)), in.user_agent, FX_RATE_LIMIT});
}

std::shared_ptr<const HomeWeather> fetch_home_weather(const HomeFetchInputs& in) {
    const net::WebReply r = net::web_get(
        {in.weather_url + forecast_path(in.lat, in.lon), in.user_agent, WEATHER_LIMIT});
    if (r.outcome != net::WebReply::Outcome::Body) return nullptr;
    const Record reply = Record::parse(r.body, nullptr, false);
    if (reply.is_discarded()) return nullptr;
    // The stamp is taken once the reply is here, so the record's age does not include the time
    // spent waiting for the network.
    std::optional<HomeWeather> w = weather_of_reply(reply, in.city, fetch_seconds_now());
    return w ? std::make_shared<const HomeWeather>(std::move(*w)) : nullptr;
}

// The previous rates: the nearest file before the day `base` that lists a rate.
std::optional<std::map<std::string, double>> previous_home_rates(const HomeFetchInputs& in,
                                                                 Day base) {
    // Starts at 1 so that a file is never compared with itself: for a base of 10 May the days
    // tried are 9 May down to 5 May. A day without a file, or with a file listing no rate, moves
    // on to the day before.
    for (int back = 1; back <= PREV_DAYS_BACK; ++back) {
        const net::WebReply r = get_rates_file(in, add_days(base, -back));
        if (r.outcome == net::WebReply::Outcome::Status) continue;
        pugi::xml_document doc;
        if (r.outcome != net::WebReply::Outcome::Body || !read_rates_file(r.body, doc))
            return std::nullopt;
        std::map<std::string, double> prev = prev_of_file(doc);
        if (!prev.empty()) return prev;
    }
    return std::nullopt;
}

std::shared_ptr<const HomeRates> fetch_home_rates(const HomeFetchInputs& in) {
    const Day d = local_today();
    pugi::xml_document doc;
    bool found = false;
    for (int back = 0; back <= RATE_DAYS_BACK && !found; ++back) {
        const net::WebReply r = get_rates_file(in, add_days(d, -back));
        if (r.outcome == net::WebReply::Outcome::Status) continue;  // no file for that day
        if (r.outcome != net::WebReply::Outcome::Body || !read_rates_file(r.body, doc))
            return nullptr;
        // A file that `valute_flags` turns down sends the loop one day further back, and the next
        // file is read into the same `doc`.
        found = valute_flags(doc);
    }
    // `doc` may still hold a file that was turned down, so `found` and not the document's content
    // decides.
    if (!found) return nullptr;
    // The record carries the day of the fetch, not the file's date. Rates from an older file thus
    // still count as today's and are not asked for again.
    std::optional<HomeRates> rates = rates_of_file(doc, in.today);
    if (!rates) return nullptr;
    // The search for previous rates starts from the date written in the file, which may be older
    // than today: a file dated 10 May read on 12 May is compared with 9 May or earlier. Without a
    // readable date it starts from today. Finding none leaves `prev` empty and still returns the
    // rates.
    const std::optional<Day> dated = parse_day(doc.document_element().attribute("Date").value());
    rates->prev = previous_home_rates(in, dated.value_or(d));
    return std::make_shared<const HomeRates>(std::move(*rates));
}

}  // namespace

// The field names must match the keys read in `weather_of_reply` and `forecast_days`; one dropped
// here silently becomes a missing value there. The time zone makes the first daily entry the local
// today and the sun times local, as `clock_text` assumes.
std::string forecast_path(double lat, double lon) {
    return "/v1/forecast?latitude=" + shortest_decimal(lat) +
           "&longitude=" + shortest_decimal(lon) +
           "&current=temperature_2m,weather_code,apparent_temperature,relative_humidity_2m,"
           "wind_speed_10m,precipitation,is_day"
           "&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_"
           "max,"
           "wind_speed_10m_max,sunrise,sunset&timezone=Asia%2FBaku&forecast_days=7";
}

Record daily_value(const Record& daily, const std::string& k, std::size_t i) {
    const Record series = daily.is_object() && daily.contains(k) ? daily[k] : Record();
    const std::size_t n = series.is_array() ? series.size() : 0;
    if (i < n) return series[i];
    // A missing series has n = 0, so places 0 to 7 give null and 8 throws. The seven days asked
    // for reach only place 6.
    if (i < n + 8) return nullptr;
    throw std::out_of_range("daily value " + k + " " + std::to_string(i));
}

std::string clock_text(const Record& v) {
    if (!v.is_string()) return "";
    const std::string t = v.get<std::string>();
    // The date and its "T" fill the first 11 characters, so the time starts at index 11; `substr`
    // cuts short if fewer than five remain.
    return t.size() > 11 ? t.substr(11, 5) : "";
}

std::optional<HomeWeather> weather_of_reply(const Record& reply, const std::string& city,
                                            double ts) {
    const Record& cur = reply_member(reply, "current");
    const Record& dl = reply_member(reply, "daily");
    const std::optional<double> t = reply_number(reply_value(cur, "temperature_2m"));
    if (!t) return std::nullopt;
    HomeWeather w;
    w.city = city;
    w.ts = ts;
    w.t = *t;
    w.days = forecast_days(dl);
    // Needs `w.days` filled first, since the correction looks at today's entry.
    w.code =
        rain_corrected_code(reply_code(reply_value(cur, "weather_code")),
                            reply_number(reply_value(cur, "precipitation")).value_or(0), w.days);
    const Record is_day = reply_value(cur, "is_day");
    // Only a numeric 0 means night; a missing or textual flag is shown as day.
    w.night = is_day.is_number() && is_day.get<double>() == 0;
    w.min = reply_sent(daily_value(dl, "temperature_2m_min", 0));
    w.max = reply_sent(daily_value(dl, "temperature_2m_max", 0));
    w.feel = reply_sent(reply_value(cur, "apparent_temperature"));
    w.hum = reply_sent(reply_value(cur, "relative_humidity_2m"));
    w.wind = reply_sent(reply_value(cur, "wind_speed_10m"));
    w.rise = clock_text(daily_value(dl, "sunrise", 0));
    w.set = clock_text(daily_value(dl, "sunset", 0));
    return w;
}

std::optional<HomeRates> rates_of_file(const pugi::xml_document& doc, const std::string& today) {
    HomeRates out;
    out.date = today;
    for (const pugi::xpath_node& n : doc.select_nodes("//Valute")) {
        const pugi::xml_node v = n.node();
        const std::string code = v.attribute("Code").value();
        if (code.empty() || NOT_CURRENCIES.count(code)) continue;
        const std::optional<double> rate = valute_rate(v);
        if (!rate) continue;
        out.rates[code] = *rate;
        out.names[code] = valute_name(v, code);
    }
    if (out.rates.empty()) return std::nullopt;
    return out;
}

// Holds codes that `rates_of_file` leaves out, so the two maps must be matched by code and not
// assumed to have the same keys.
std::map<std::string, double> prev_of_file(const pugi::xml_document& doc) {
    std::map<std::string, double> prev;
    for (const pugi::xpath_node& n : doc.select_nodes("//Valute")) {
        const std::optional<double> rate = valute_rate(n.node());
        if (rate) prev[n.node().attribute("Code").value()] = *rate;
    }
    return prev;
}

// A null record means either not asked for or failed; the caller tells them apart by the need
// flags it passed in.
HomeFetchOut home_fetch_work(const HomeFetchInputs& in) {
    HomeFetchOut out;
    // The halves are independent: a failed weather request does not keep the rates out.
    if (in.need_weather) {
        try {
            out.weather = fetch_home_weather(in);
        } catch (const std::exception&) {
        }
    }
    if (in.need_rates) {
        try {
            out.rates = fetch_home_rates(in);
        } catch (const std::exception&) {
        }
    }
    return out;
}

}  // namespace varokan::app
