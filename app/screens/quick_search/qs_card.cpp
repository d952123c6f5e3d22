// The quick search detail card: its content per kind of hit and its drawing.
#include "app/screens/quick_search/qs_card.h"

#include <algorithm>
#include <memory>

#include "app/app_context.h"
#include "app/edition.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/quick_search/qs_actions.h"
#include "app/screens/quick_search/qs_search.h"
#include "app/shell/menu_model.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int QS_WRAP = 380;
constexpr int QS_BUTTON_PAD = 40;  // a button's margins and rounded ends beside its label
constexpr const char* QS_DOT = "  ·  ";

bool card_may(const QsCardFacts& f, const std::string& view) { return f.allowed.count(view) > 0; }

// The non-empty texts joined by the card's middle dot.
std::string dotted(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += QS_DOT;
        out += p;
    }
    return out;
}

std::string stock_color(double stock) {
    return stock <= 0 ? COLOR_RED : stock <= 5 ? COLOR_AMBER : COLOR_EMERALD;
}

std::string debt_color(double debt) { return debt > QS_CENT ? COLOR_RED : COLOR_EMERALD; }

// "HH:MM" of a stored time "YYYY-MM-DDTHH:MM..."; "" when it is shorter.
std::string hm_of(const std::string& iso) { return iso.size() >= 16 ? iso.substr(11, 5) : ""; }

void product_card(QsCardPlan& c, const Record& hit, const QsCardFacts& f) {
    const Record& p = f.product.is_object() ? f.product : hit;
    c.kind = "MƏHSUL";
    c.title = field(p, "name");
    c.sub = dotted({field(p, "barcode"), field(p, "category"), field(p, "unit")});
    const double stock = number_of(member(p, "stock"));
    c.tiles.push_back({"Stok", fmt_qty(stock) + " " + field(p, "unit"), stock_color(stock)});
    c.tiles.push_back({"Satış qiyməti", fmt_money(member(p, "price")), ""});
    if (f.admin) c.tiles.push_back({"Maya", fmt_money(member(p, "cost")), ""});
    const Record info = f.product_info.value_or(Record());
    if (f.product_info && member(info, "sold_month").is_number())
        c.tiles.push_back({"Bu ay satılıb", fmt_qty(member(info, "sold_month")), ""});
    const Record last = info.is_object() ? member(info, "last_receipt") : Record();
    if (last.is_object()) {
        std::string line = "Son qəbul: " + dmy_text(field(last, "date"));
        if (given(member(last, "supplier"))) line += QS_DOT + field(last, "supplier");
        line += QS_DOT + fmt_qty(member(last, "quantity"));
        if (f.admin) line += " × " + fmt_money(member(last, "cost"));
        c.lines.push_back(std::move(line));
    }
    if (card_may(f, "products") && f.product_edit) c.buttons.push_back({"✎  Kartı aç  (F2)", "card", ""});
    if (card_may(f, "receiving")) c.buttons.push_back({"📥  Mal qəbuluna  (Ins)", "recv", ""});
    c.buttons.push_back({"🏷  Etiket", "label", ""});
    if (card_may(f, "products")) c.buttons.push_back({"📦  Məhsullarda göstər", "plist", ""});
}

void supplier_card(QsCardPlan& c, const Record& s, const QsCardFacts& f) {
    const double debt = number_of(member(s, "debt"));
    c.kind = "FİRMA";
    c.title = field(s, "name");
    c.sub = dotted({field(s, "phone"), field(s, "address")});
    c.tiles = {{"Borcumuz", fmt_money(std::max(debt, 0.0)), debt_color(debt)},
               {"Alınıb (cəmi)", fmt_money(member(s, "purchases")), ""},
               {"Ödənilib", fmt_money(member(s, "paid")), ""},
               {"Avans", fmt_money(std::max(-debt, 0.0)), ""}};
    if (card_may(f, "receiving")) {
        c.buttons.push_back({"🧾  Qaimələri", "recv_list", ""});
        c.buttons.push_back({"📥  Yeni mal qəbulu", "recv_new", ""});
    }
    if (card_may(f, "suppliers")) {
        c.buttons.push_back({"₼  Ödəniş et", "pay", ""});
        c.buttons.push_back({"🏭  Firmalarda göstər", "slist", ""});
    }
}

void customer_card(QsCardPlan& c, const Record& cu) {
    const double debt = number_of(member(cu, "debt"));
    c.kind = "MÜŞTƏRİ";
    c.title = field(cu, "name");
    c.sub = field(cu, "phone");
    c.tiles = {{"Nisyə borcu", fmt_money(std::max(debt, 0.0)), debt_color(debt)},
               {"Bonus", fmt_money(member(cu, "bonus")), ""}};
    c.buttons = {{"👤  Müştərinin kartı", "main", ""}};
}

void receipt_card(QsCardPlan& c, const Record& r, const QsCardFacts& f) {
    const std::string at = field(r, "created_at");
    const std::string supplier = field(r, "supplier");
    c.kind = "QAİMƏ";
    c.title = "№ " + field(r, "invoice_no");
    c.sub = (supplier.empty() ? std::string("Firma yoxdur") : supplier) + QS_DOT + dmy_text(at) + " " +
            hm_of(at);
    c.tiles = {{"Məbləğ", fmt_money(member(r, "total")), ""},
               {"Sətir", std::to_string(static_cast<long long>(number_of(member(r, "lines")))), ""}};
    const bool completed = field(r, "status") == "completed";
    if (!completed) c.lines.push_back("Bu qaimə ləğv edilib / düzəldilib.");
    c.buttons.push_back({"👁  Qaiməyə bax", "main", ""});
    if (completed && f.recv_edit) c.buttons.push_back({"✎  Düzəlt", "edit", COLOR_AMBER});
}

}  // namespace

std::optional<QsCardPlan> qs_card_plan(const QsRow& hit, const QsCardFacts& facts) {
    QsCardPlan c;
    if (hit.kind == "product")
        product_card(c, hit.obj, facts);
    else if (hit.kind == "supplier")
        supplier_card(c, hit.obj, facts);
    else if (hit.kind == "customer")
        customer_card(c, hit.obj);
    else if (hit.kind == "receipt")
        receipt_card(c, hit.obj, facts);
    else if (hit.kind == "view") {
        c.kind = "BÖLMƏ";
        c.title = facts.view_title.empty() ? text_of(hit.obj) : facts.view_title;
        c.sub = "Enter — bölməni aç";
        c.buttons = {{"Aç  →", "main", ""}};
    } else if (hit.kind == "new") {
        c.kind = "YENİ MAL";
        c.title = text_of(hit.obj);
        c.sub = "Belə mal tapılmadı — yeni kart açılsın?";
        c.buttons = {{"＋  Yeni mal əlavə et", "main", ""}};
    } else
        return std::nullopt;
    return c;
}

Record qs_current_product(AppContext& ctx, const Record& own) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return own;
    QsIndex& index = qs_window_index();
    index.get(*store);  // the store's list of now
    const Record* p = index.by_id(field(own, "id"));
    return p ? *p : own;
}

namespace {

// The facts of one drawing of `hit`'s card.
QsCardFacts card_facts(AppContext& ctx, const QsRow& hit) {
    QsCardFacts f;
    for (const std::string& v : ctx._allowed_views()) f.allowed.insert(v);
    f.admin = ctx._is_admin();
    f.product_edit = ctx._perm("product_edit");
    f.recv_edit = ctx._perm("recv_edit");
    if (hit.kind == "product") {
        f.product = qs_current_product(ctx, hit.obj);
        try {
            if (StoreInterface* store = ctx.shop_store())
                f.product_info = store->quick_product_info(field(f.product, "id"));
        } catch (const std::exception&) {
            f.product_info.reset();  // the card goes on without the month and the last receipt
        }
    }
    if (hit.kind == "view")
        for (const MenuSection& sec : menu_sections(ctx.edition().NAV_SECTIONS, ctx._allowed_views()))
            for (const MenuEntry& e : sec.entries)
                if (f.view_title.empty() && e.view == text_of(hit.obj)) f.view_title = e.icon + "  " + e.title;
    return f;
}

// The card's pieces, drawn into one card frame with the colours of one drawing.
struct CardDraw {
    ui::Frame* card;
    Look& look;
    std::string text, muted;

    ui::Label* label(ui::Widget* in, const std::string& t, int size, bool bold, const std::string& color,
                     bool wrap) {
        Record o{{"text", t}, {"font", font_spec(size, bold)}, {"text_color", color}, {"anchor", "w"}};
        if (wrap) {
            o["wraplength"] = QS_WRAP;
            o["justify"] = "left";
        }
        return in->make<ui::Label>(o);
    }
    void head(const QsCardPlan& c) {
        label(card, c.kind, 12, true, muted, false)
            ->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", Record::array({20, 0})}});
        label(card, c.title, 22, true, text, true)
            ->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", Record::array({4, 0})}});
        if (!c.sub.empty()) label(card, c.sub, 13, false, muted, true)->pack(Record{{"fill", "x"}, {"padx", 22}});
    }
    void tiles(const std::vector<QsTile>& vals) {
        auto* grid = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        grid->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 4})}});
        for (int col = 0; col < 2; ++col) grid->columnconfigure(col, Record{{"weight", 1}, {"uniform", "t"}});
        for (size_t k = 0; k < vals.size(); ++k) {
            auto* tile = grid->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
            tile->grid(Record{{"row", static_cast<int>(k / 2)}, {"column", static_cast<int>(k % 2)},
                              {"sticky", "ew"}, {"padx", 6}, {"pady", 6}});
            label(tile, vals[k].label, 12, false, muted, false)
                ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({10, 0})}});
            label(tile, vals[k].value, 20, true, vals[k].color.empty() ? text : vals[k].color, false)
                ->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({0, 10})}});
        }
    }
    void line(const std::string& t) {
        label(card, t, 13, false, muted, true)
            ->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", Record::array({6, 0})}});
    }
    void buttons(const std::vector<QsButton>& btns, const std::function<void(const std::string&)>& press) {
        auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({16, 0})}});
        std::vector<ui::Button*> made;
        for (size_t k = 0; k < btns.size(); ++k) {
            const bool first = k == 0;
            Record o{{"text", btns[k].text},
                     {"height", 40},
                     {"corner_radius", 10},
                     {"font", font_spec(13, true)},
                     {"fg_color", first ? COLOR_EMERALD : look._bg()},
                     {"hover_color", first ? COLOR_EMERALD_HOVER : look._border()},
                     {"text_color", first ? std::string("white") : btns[k].color.empty() ? text : btns[k].color}};
            made.push_back(row->make<ui::Button>(o, [press, action = btns[k].action] {
                const auto run = press;  // outlives the button if the action ends it
                run(std::string(action));
            }));
        }
        place_buttons(row, made, false);
        fit_buttons(row, made, btns);
    }
    // Two to a row in equal columns, or one to a row.
    static void place_buttons(ui::Widget* row, const std::vector<ui::Button*>& made, bool stacked) {
        for (size_t k = 0; k < made.size(); ++k)
            made[k]->grid(Record{{"row", static_cast<int>(stacked ? k : k / 2)},
                                 {"column", static_cast<int>(stacked ? 0 : k % 2)},
                                 {"sticky", "ew"}, {"padx", 5}, {"pady", 5}});
        row->columnconfigure(0, Record{{"weight", 1}, {"uniform", stacked ? "" : "b"}});
        row->columnconfigure(1, Record{{"weight", stacked ? 0 : 1}, {"uniform", stacked ? "" : "b"}});
    }
    // A narrow card would cut the longer labels in half a row: the buttons then stand one
    // to a row, and two again once the card is wide enough.
    void fit_buttons(ui::Widget* row, const std::vector<ui::Button*>& made, const std::vector<QsButton>& btns) {
        if (made.size() < 2) return;
        const std::string font = ui::tk_font(ui::font_spec(font_spec(13, true)), row->scaling());
        int widest = 0;
        for (const QsButton& b : btns) widest = std::max(widest, ui::text_px(font, b.text));
        const int need = 2 * (widest + row->px(QS_BUTTON_PAD));
        auto stacked = std::make_shared<bool>(false);
        row->bind(
            "<Configure>",
            [row, made, need, stacked](const ui::Event& e) {
                const bool one = e.width < need;
                if (one != *stacked) {
                    *stacked = one;
                    place_buttons(row, made, one);
                }
                return ui::Flow::Go;
            },
            true);
    }
    void idle(bool empty) {
        card->make<ui::Label>(Record{{"text", "🔍"}, {"font", font_spec(42)}})
            ->pack(Record{{"pady", Record::array({60, 6})}});
        card->make<ui::Label>(Record{{"text", empty ? "Nə axtarırsınız?" : "Heç nə tapılmadı"},
                                     {"font", font_spec(18, true)},
                                     {"text_color", text}})
            ->pack();
        card->make<ui::Label>(Record{{"text", "Malın adı və ya barkodu, firma, müştəri,\n"
                                              "qaimə nömrəsi və ya bölmənin adı (məs. «mal qəbulu»)"},
                                     {"font", font_spec(13)},
                                     {"text_color", muted}})
            ->pack(Record{{"pady", Record::array({6, 0})}});
    }
};

}  // namespace

void _qs_card(QsState& st, const QsRow* payload, bool empty) {
    ui::Frame* card = qs_card_frame(st);
    if (!card) return;
    while (!card->children().empty()) card->children().back()->destroy();
    Look& look = st.ctx->look();
    CardDraw draw{card, look, look._text(), look._muted()};
    if (!payload) {
        draw.idle(empty);
        return;
    }
    const std::optional<QsCardPlan> plan = qs_card_plan(*payload, card_facts(*st.ctx, *payload));
    if (!plan) return;
    draw.head(*plan);
    if (!plan->tiles.empty()) draw.tiles(plan->tiles);
    for (const std::string& l : plan->lines) draw.line(l);
    std::weak_ptr<QsState> weak = st.weak_from_this();
    const QsRow hit = *payload;
    draw.buttons(plan->buttons, [weak, hit](const std::string& action) {
        // Copies first: the action may rebuild the page, and this button with it.
        std::string which = action;
        QsRow h = hit;
        if (std::shared_ptr<QsState> s = weak.lock()) _qs_do(s, h, which);
    });
}

}  // namespace varokan::app
