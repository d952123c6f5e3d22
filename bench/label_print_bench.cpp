// The label windows with a shop-sized catalogue (50,000 products) in the real window: the
// label print screen's build, a search refresh, a burst of 20 scans (each refreshes the
// list) and ticking all 50,000 shown goods, each beside the same rows put into a plain tree
// view by the table kit's `_tree_fill`; the label dialog opened with 300 rows beside 300
// plain Tk entries with their labels; the preview of 12 labels beside 12 plain photo
// labels of the same pictures. Each figure beside its floor, measured in the same run.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/labelprint/label_print_screen.h"
#include "app/screens/labelprint/label_rows.h"
#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_dialog.h"
#include "app/screens/labels/label_preview.h"
#include "app/shell/screen_memory.h"
#include "devices/label_previews.h"
#include "plain_tree_fill.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/images.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
// dialog_items indexes the product list up to this count with no length check, so it must not
// exceed PRODUCTS.
constexpr int DIALOG_ROWS = 300;
constexpr int SCANS = 20;
const char* const QUERY = "məhsul 12";  // 1,111 of the 50,000 names

// Set in main before the benchmarks run and deleted after the figures are printed. The helpers and
// benchmarks below use it without a null check.
RetailBenchWindow* g_shop = nullptr;

// Dialogs that show nothing and answer every question yes (the select-all question).
class YesDialogs final : public app::Dialogs {
  public:
    void info(const std::string&, const std::string&) override {}
    void warning(const std::string&, const std::string&) override {}
    void error(const std::string&, const std::string&) override {}
    bool ask_yes_no(const std::string&, const std::string&) override { return true; }
    std::optional<bool> ask_yes_no_cancel(const std::string&, const std::string&) override { return true; }
    // A retry is refused, unlike the yes/no questions, so a caller that repeats for as long as the
    // answer is yes comes to an end.
    bool ask_retry_cancel(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> ask_value(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> ask_secret(const std::string&, const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
};

app::LabelPrintScreen& open_screen() { return g_shop->show<app::LabelPrintScreen>("labelprint"); }

// A reference into the window's own memory, not a copy. Ticks left by one benchmark are still
// there for the next unless it clears them, and rows_for reads them too.
app::LabelSelection& selection() { return g_shop->window->memory().lp_selected; }

// The rows the screen shows for `q`, made beforehand.
std::vector<app::TableRow> rows_for(const std::string& q) {
    const ProductList list = g_shop->db().products();
    app::LabelListQuery query;
    query.search = pylower(q);
    std::vector<app::TableRow> rows;
    // The application's own filter and row builder are used, so the plain tree gets the screen's
    // rows. Both read the selection at the moment of the call, so the same `q` can give other rows
    // once goods have been ticked.
    for (const Record& p : *list)
        if (app::lp_shows(p, query, selection())) rows.push_back(app::lp_row(p, selection()));
    return rows;
}

// The plain trees show the rows of lp_row under these columns, so a change to that row's cells
// needs a matching change here.
app::ColumnDefs screen_columns() {
    return {{"chk", "✓", 44, "center", false},     {"name", "Məhsul", 340, "w", true},
            {"cat", "Kateqoriya", 160, "w", true}, {"code", "Barkod / PLU", 150, "w", false},
            {"price", "Qiymət", 100, "e", false},  {"qty", "Etiket sayı ✎", 110, "e", false}};
}

// The selection is emptied once before the clock, so ticks from earlier work do not reach the
// first build.
void BM_ScreenBuild(benchmark::State& state) {
    selection().clear();
    size_t rows = 0;
    for (auto _ : state) {
        rows = open_screen().lp_tree->items().size();
        // Tk puts off layout and drawing until it is idle. Flushing that work here keeps it inside
        // the iteration that caused it.
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The query is typed and the list refreshed once before timing, so the timed refreshes start from
// a list already narrowed to the query and the first change from the earlier list is not counted.
void BM_Search(benchmark::State& state) {
    app::LabelPrintScreen& s = open_screen();
    s.lp_q->insert("0", QUERY);
    s._lp_refresh();
    // A full update, not just the idle tasks, also handles waiting window events, which would
    // otherwise fall into the first timed redraw.
    ui::Tk::get().update();
    time_redraws(state, [&s] { s._lp_refresh(); });
    state.counters["rows"] = static_cast<double>(s.lp_tree->items().size());
    s.lp_q->erase("0");
}

void BM_Scans(benchmark::State& state) {
    app::LabelPrintScreen& s = open_screen();
    for (auto _ : state) {
        for (int i = 0; i < SCANS; ++i) {
            // `i` runs from 0 to 19, so the codes go from 4760000000000 to 4760000019000 in steps
            // of 1000, the same twenty in each iteration. The text goes in at the front of the
            // box, so a code is read alone only if the box was empty before it.
            s.lp_q->insert("0", std::to_string(4760000000000LL + 1000 * i));
            s.on_enter();
        }
        // One flush for the whole burst, not one per scan; BM_PlainScans does the same, which
        // keeps the two comparable.
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(s.lp_tree->items().size());
}

// The floor of a burst: the list filled 20 times by plain `_tree_fill`.
void BM_PlainScans(benchmark::State& state) {
    // Made once outside the loop, so filtering and building the rows are not part of the floor.
    const std::vector<app::TableRow> rows = rows_for("");
    auto* top = g_shop->window->make<ui::TkWidget>("toplevel");
    auto* tree = top->make<app::ListTable>(screen_columns(), "extended");
    // Tk does not display a widget until a geometry manager places it; unpacked, the tree would be
    // filled but never laid out or drawn.
    ui::Tk::get().call({"pack", tree->path(), "-fill", "both", "-expand", "1"});
    for (auto _ : state) {
        for (int i = 0; i < SCANS; ++i) app::TableKit::_tree_fill(*tree, rows);
        ui::Tk::get().update_idletasks();
    }
    // The benchmark library may call this function several times, and each call makes its own
    // window; without this, full trees would pile up.
    top->destroy();
}

void BM_SelectAll(benchmark::State& state) {
    app::LabelPrintScreen& s = open_screen();
    for (auto _ : state) {
        // Each iteration has to start with nothing ticked, or the second would tick goods that are
        // ticked already. The clearing is kept off the clock.
        state.PauseTiming();
        selection().clear();
        state.ResumeTiming();
        s._lp_select_visible();  // the question is answered yes by the benchmark's dialogs
        ui::Tk::get().update_idletasks();
    }
    state.counters["rows"] = static_cast<double>(selection().size());
}

// rows_for runs while the arguments are evaluated, before fill_plain_tree starts, so it cannot be
// timed there.
void BM_PlainFill(benchmark::State& state, const std::string& q) {
    fill_plain_tree(state, *g_shop->window, screen_columns(), rows_for(q));
}

Records dialog_items() {
    Records items;
    const ProductList list = g_shop->db().products();
    for (int i = 0; i < DIALOG_ROWS; ++i) items.push_back(Record{{"product", (*list)[static_cast<size_t>(i)]}, {"qty", 2}});
    return items;
}

void BM_Dialog(benchmark::State& state) {
    const Records items = dialog_items();
    time_openings(
        state,
        [&items] {
            app::LabelDialog::_label_dialog(*g_shop->window, items);
            ui::Tk::get().update_idletasks();
        },
        [] {
            // open_now may give nothing, so the dialog is closed only if one is there.
            if (auto d = app::LabelDialog::open_now()) d->close();
        });
}

// The floor: 300 plain Tk rows of a name label, a code label and an entry.
void BM_PlainEntries(benchmark::State& state) {
    const std::string font = ui::plain_font(12, false, 1.0);
    time_openings(
        state,
        [&font] {
            auto* top = g_shop->window->make<ui::TkWidget>("toplevel");
            for (int i = 0; i < DIALOG_ROWS; ++i) {
                auto* row = top->make<ui::TkWidget>("frame");
                row->pack(Record{{"fill", "x"}});
                row->make<ui::TkWidget>("label", ui::Words{"-text", "Məhsul " + std::to_string(i), "-font", font})
                    ->pack(Record{{"side", "left"}});
                row->make<ui::TkWidget>("entry", ui::Words{"-font", font})->pack(Record{{"side", "left"}});
            }
            ui::Tk::get().update_idletasks();
            // The mark lets the closing step find this window among the main window's children,
            // since the two lambdas share no pointer.
            top->attrs()["bench"] = true;
        },
        [] {
            for (const auto& child : g_shop->window->children())
                if (child->attrs().contains("bench")) {
                    child->destroy();
                    // Destroying a child can change the list being walked, so the loop must end
                    // here. One window is marked per opening, so there is nothing more to find.
                    break;
                }
        });
}

Records preview_items() {
    Records out;
    const ProductList list = g_shop->db().products();
    for (int i = 0; i < 12; ++i) {
        const Record& p = (*list)[static_cast<size_t>(i)];
        // Only the name and barcode come from the catalogue; the other fields are fixed, so the
        // labels differ in those two alone.
        out.push_back(Record{{"name", p["name"]}, {"price", "2.50 AZN"}, {"old", ""}, {"weighed", false},
                             {"barcode", p["barcode"]}, {"qty", 1}, {"store", ""}, {"date", "05.03.2026"}, {"plu", ""}});
    }
    return out;
}

void BM_Preview(benchmark::State& state) {
    const Records out = preview_items();
    time_openings(
        state,
        [&out] {
            app::LabelPreviewWindow::_label_preview(*g_shop->window, nullptr, out, {});
            ui::Tk::get().update_idletasks();
        },
        [] {
            if (auto p = app::LabelPreviewWindow::open_now()) p->back();
        });
}

// The floor: the same 12 pictures drawn once beforehand, shown by 12 plain photo labels.
void BM_PlainPhotos(benchmark::State& state) {
    const Records out = preview_items();
    const Record cfg = app::_label_cfg(*g_shop->window);
    const auto pictures = devices::preview_images(out, cfg, app::label_layouts(), 2);
    std::vector<std::string> pngs;
    // Drawing and PNG encoding end here, before the clock; the floor keeps the decoding and
    // showing of the pictures.
    for (const auto& pv : pictures) pngs.push_back(pv.picture.png());
    time_openings(
        state,
        [&pngs] {
            auto* top = g_shop->window->make<ui::TkWidget>("toplevel");
            top->attrs()["bench"] = true;
            // Holds the images until the layout below is done, because a Tk label goes blank when
            // its image is deleted.
            std::vector<ui::ThemedImage> keep;
            for (const std::string& png : pngs) {
                keep.push_back(ui::ThemedImage::from_bytes(png, 300, 199));
                const Record opt = keep.back().option(1.0);
                // The label takes a single image name, so when the option is an array its first
                // entry is used.
                top->make<ui::TkWidget>("label", ui::Words{"-image", text_of(opt.is_array() ? opt[0] : opt)})
                    ->pack(Record{{"side", "left"}});
            }
            ui::Tk::get().update_idletasks();
        },
        [] {
            for (const auto& child : g_shop->window->children())
                if (child->attrs().contains("bench")) {
                    child->destroy();
                    break;
                }
        });
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_shop = new RetailBenchWindow("label_print_bench", [](DataStore& db) { fill_bench_goods(db, PRODUCTS, 5); });
    // Must come before the run: BM_SelectAll raises a question that these dialogs answer without
    // waiting for anyone.
    g_shop->window->set_dialogs(std::make_unique<YesDialogs>());
    in_ms("screen_build", BM_ScreenBuild);
    in_ms("plain_fill_all", BM_PlainFill, std::string());
    in_ms("screen_search", BM_Search);
    in_ms("plain_fill_search", BM_PlainFill, std::string(QUERY));
    in_ms("scan_burst_20", BM_Scans);
    in_ms("plain_fill_20", BM_PlainScans);
    in_ms("select_all", BM_SelectAll);
    // A second fill of the full list, registered after select_all. Its rows are built while the
    // goods that benchmark ticked are still selected, so they carry the same ticks as the
    // screen's.
    in_ms("plain_fill_all_2", BM_PlainFill, std::string());
    in_ms("dialog_300_rows", BM_Dialog);
    in_ms("plain_300_entries", BM_PlainEntries);
    in_ms("preview_12", BM_Preview);
    in_ms("plain_12_photos", BM_PlainPhotos);
    const MeanReporter& reporter = run.run();
    // Pairs are matched by the names registered above, so a renamed benchmark has to be renamed
    // here too.
    print_beside_floors(reporter,
                        {{"screen_build", "plain_fill_all"},
                         {"screen_search", "plain_fill_search"},
                         {"scan_burst_20", "plain_fill_20"},
                         {"select_all", "plain_fill_all_2"},
                         {"dialog_300_rows", "plain_300_entries"},
                         {"preview_12", "plain_12_photos"}},
                        "the same rows, entries or pictures in plain Tk", 20);
    // Deleted by hand so that the window goes while `run` still exists; `run` is destroyed only
    // when main returns.
    delete g_shop;
    return 0;
}
