// The floor of the PDF benchmarks: a PDF file opened with poppler and every page's text
// boxes with their character boxes taken, which every read of a PDF order does at least.
#pragma once

#include <benchmark/benchmark.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <string>

namespace varokan::bench {

inline void ignore_poppler_message(const std::string&, void*) {}

inline void poppler_text_list_floor(benchmark::State& state, const std::string& path) {
    poppler::set_debug_error_function(ignore_poppler_message, nullptr);
    for (auto _ : state) {
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
        for (int i = 0; i < doc->pages(); ++i) {
            std::unique_ptr<poppler::page> page(doc->create_page(i));
            benchmark::DoNotOptimize(page->text_list());
        }
    }
}

}  // namespace varokan::bench
