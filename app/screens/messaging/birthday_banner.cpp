#include "app/screens/messaging/birthday_banner.h"

#include <cmath>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/messaging/birthday_greeting.h"
#include "app/screens/messaging/birthday_rules.h"
#include "app/screens/messaging/coupon_reuse.h"
#include "app/screens/receipt/whatsapp.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr const char* PINK = "#ec4899";

ui::Button* card_button(ui::Frame* parent, const Record& options, std::function<void()> command) {
    Record o = {{"height", 30}, {"corner_radius", 8}, {"font", Record{{"size", 12}, {"weight", "bold"}}}};
    o.update(options);
    return parent->make<ui::Button>(o, std::move(command));
}

}  // namespace

std::string birthday_banner_when(const Record& c, int pos, int count) {
    const double in_days = number_of(member(c, "in_days"), 0.0);
    std::string out = in_days == 0   ? "Bu gün ad günüdür"
                      : in_days == 1 ? "Sabah ad günüdür"
                                     : day_month(text_of(member(c, "next"))) + " — ad günü";
    if (count > 1) out += "   ·   " + std::to_string(pos + 1) + " / " + std::to_string(count);
    return out;
}

std::string birthday_banner_name(const Record& c) {
    std::string out = text_of(member(c, "name"));
    const Record& age = member(c, "age");
    if (age.is_number() && std::isfinite(age.get<double>()))
        out += "  ·  " + std::to_string(long(age.get<double>())) + " yaş";
    return out;
}

BirthdayBanner::BirthdayBanner(AppContext& ctx, std::set<std::string>& hidden, Flash flash)
    : ctx_(ctx), hidden_(hidden), flash_(std::move(flash)) {}

BirthdayBanner::~BirthdayBanner() = default;

void BirthdayBanner::remove() {
    if (card && card->exists()) card->destroy();
    card = nullptr;
    when_label = name_label = nullptr;
    close_button = send_button = next_button = nullptr;
    shown_ = nullptr;
}

void BirthdayBanner::refresh(ui::Frame* host, int idx) {
    remove();
    host_ = host;
    idx_ = idx;
    if (!host || !host->exists()) return;
    if (text_of(ctx_._get_meta("bday_pos", "")) != "1" || !_bday_on(ctx_)) return;
    Records due;
    for (const Record& c : _bday_due(ctx_))
        if (!hidden_.count(text_of(member(c, "id")))) due.push_back(c);
    if (!due.empty()) draw(host, due);
}

void BirthdayBanner::draw(ui::Frame* host, const Records& due) {
    const Look& look = ctx_.look();
    const int count = int(due.size());
    const int pos = ((idx_ % count) + count) % count;
    shown_ = due[size_t(pos)];
    card = host->make<ui::Frame>(
        Record{{"fg_color", look._tint(PINK, 0.14)}, {"corner_radius", 10}, {"border_width", 1}, {"border_color", PINK}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({8, 0})}});
    card->make<ui::Label>(Record{{"text", "🎂"}, {"font", Record{{"size", 22}}}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({12, 8})}, {"pady", 8}});
    auto* lines = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    lines->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"pady", 6}});
    when_label = lines->make<ui::Label>(Record{{"text", birthday_banner_when(shown_, pos, count)},
                                               {"font", Record{{"size", 11}, {"weight", "bold"}}},
                                               {"text_color", PINK},
                                               {"anchor", "w"}});
    when_label->pack(Record{{"fill", "x"}});
    name_label = lines->make<ui::Label>(Record{{"text", birthday_banner_name(shown_)},
                                               {"font", Record{{"size", 13}, {"weight", "bold"}}},
                                               {"text_color", look._text()},
                                               {"anchor", "w"}});
    name_label->pack(Record{{"fill", "x"}});
    const std::string phone = text_of(member(shown_, "phone"));
    if (!phone.empty())
        lines->make<ui::Label>(Record{{"text", phone}, {"text_color", look._muted()}, {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}});
    close_button = card_button(card, {{"text", "✕"}, {"width", 30}, {"fg_color", "transparent"},
                                      {"hover_color", look._tint(PINK, 0.28)}, {"text_color", look._text()}},
                               [this] { hide(); });
    close_button->pack(Record{{"side", "right"}, {"padx", Record::array({4, 10})}});
    if (count > 1) {
        next_button = card_button(card, {{"text", "▶"}, {"width", 30}, {"fg_color", look._tint(PINK, 0.3)},
                                         {"hover_color", look._tint(PINK, 0.45)}, {"text_color", look._text()}},
                                  [this] { next(); });
        next_button->pack(Record{{"side", "right"}, {"padx", 4}});
    }
    send_button = card_button(card, {{"text", _wa_on(ctx_) ? "📱  Təbrik et" : "📋  Mətni köçür"},
                                     {"fg_color", WA_GREEN}, {"hover_color", WA_GREEN_HOVER}, {"text_color", "white"}},
                              [this] { greet(); });
    send_button->pack(Record{{"side", "right"}, {"padx", 4}});
}

void BirthdayBanner::later(int idx) {
    if (!host_ || !host_->exists()) return;
    // The card is removed after the button's command has returned: the host outlives it.
    host_->after_idle([this, idx] { refresh(host_, idx); });
}

void BirthdayBanner::hide() {
    if (shown_.is_null()) return;
    hidden_.insert(text_of(member(shown_, "id")));
    later(idx_);
}

void BirthdayBanner::next() { later(idx_ + 1); }

void BirthdayBanner::greet() {
    if (shown_.is_null()) return;
    const Record c = shown_;
    if (!_bday_send(ctx_, c, nullptr)) return;
    if (flash_) flash_("🎂 " + text_of(member(c, "name")) + " — təbrik göndərildi", COLOR_EMERALD);
    later(idx_);
}

}  // namespace varokan::app
