// Facts an order states in its running text: the currency of its prices and its number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/page_layout.h"

namespace varokan::pdf {

// The ISO code of the first currency mark in the text: a code written in capitals as a word
// of its own (USD, EUR, CNY, TRY, RUB, AZN, GBP ...; RMB as CNY, TL as TRY, RUR as RUB), or a
// sign ($, US$, €, ¥, ￥, 元, ₺, ₽, ₼, £) or the rouble's "руб.". Empty text when none.
std::string first_currency(std::string_view text);

// The document's number: the first word holding a digit that follows, on the same line, a
// word such as "Order No", "Invoice #", "PI No.", "№", "Sifariş №", "Заказ №", "Sipariş No:"
// or "订单号". Empty text when none is found.
std::string document_number(const std::vector<std::vector<Line>>& pages);

}  // namespace varokan::pdf
