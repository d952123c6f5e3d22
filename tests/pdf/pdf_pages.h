// PDF files written by the tests themselves with cairo: text placed at given points (the
// text layer a supplier's program writes), drawn lines and filled boxes, pages that are
// only a picture.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace varokan::pdf::testing {

// Ink colours.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

class PdfPages {
  public:
    explicit PdfPages(const std::string& path, double width = 595, double height = 842) {
        surface_ = cairo_pdf_surface_create(path.c_str(), width, height);
        cr_ = cairo_create(surface_);
        family("Noto Sans");
    }
    ~PdfPages() { close(); }
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // The font family of the text that follows ("WenQuanYi Micro Hei" for Chinese).
    void family(const std::string& name) {
        cairo_select_font_face(cr_, name.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        font(size_);
    }
    void font(double size) {
        size_ = size;
        cairo_set_font_size(cr_, size);
    }
    // Text whose baseline starts at (x, y).
    void text(double x, double y, const std::string& s) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, s.c_str());
    }
    // Text ending at x, as columns of numbers are printed.
    void text_right(double x, double y, const std::string& s) {
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        text(x - e.x_advance, y, s);
    }
    // Texts of one table line: each at its column's left edge.
    void row(double y, const std::vector<std::pair<double, std::string>>& cells) {
        for (const auto& [x, s] : cells)
            if (!s.empty()) text(x, y, s);
    }
    void line(double x0, double y0, double x1, double y1, double width = 0.8, Rgb ink = {}) {
        cairo_set_source_rgb(cr_, ink.r, ink.g, ink.b);
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x0, y0);
        cairo_line_to(cr_, x1, y1);
        cairo_stroke(cr_);
    }
    // A pen line through the middle of the text whose baseline is y.
    void strike(double x0, double x1, double baseline, Rgb ink = {}, double width = 0.8) {
        line(x0, baseline - 0.32 * size_, x1, baseline - 0.32 * size_, width, ink);
    }
    void fill(double x, double y, double w, double h, Rgb ink) {
        cairo_set_source_rgb(cr_, ink.r, ink.g, ink.b);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    // A page that is only a picture of printed text, as a scanner makes it.
    void picture_page(const std::vector<std::string>& lines) {
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 500, 300);
        cairo_t* c = cairo_create(img);
        cairo_set_source_rgb(c, 1, 1, 1);
        cairo_paint(c);
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_select_font_face(c, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(c, 14);
        double y = 30;
        for (const std::string& s : lines) {
            cairo_move_to(c, 20, y);
            cairo_show_text(c, s.c_str());
            y += 24;
        }
        cairo_destroy(c);
        cairo_set_source_surface(cr_, img, 40, 60);
        cairo_paint(cr_);
        cairo_surface_destroy(img);
    }
    void next_page() { cairo_show_page(cr_); }
    void close() {
        if (!cr_) return;
        cairo_destroy(cr_);
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
        cr_ = nullptr;
    }

  private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    double size_ = 9;
};

}  // namespace varokan::pdf::testing
