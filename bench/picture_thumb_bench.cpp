// Preparing a product picture from a 12-megapixel photo (4000 x 3000 JPEG with an EXIF
// orientation, as phones write them): read, decode, turn upright, cut, resample and encode,
// beside its floor, reading and decoding the same file alone with the same decoder.
#include <benchmark/benchmark.h>
#include <gd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/screens/product_card/picture_thumb.h"
#include "bench_run.h"
#include "photo_12mp.h"

namespace varokan {
namespace {

std::string g_photo;  // the photo's file

void write_photo() {
    g_photo = (std::filesystem::temp_directory_path() / "picture_thumb_bench.jpg").string();
    std::ofstream(g_photo, std::ios::binary) << bench::photo_12mp_jpeg(6);
}

void BM_MakeThumb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::_make_thumb(g_photo));
}

// The floor: the file read and decoded by libgd, nothing else.
void BM_DecodeOnly(benchmark::State& state) {
    for (auto _ : state) bench::decode_jpeg_file(g_photo);
}

}  // namespace
}  // namespace varokan

int main(int argc, char** argv) {
    using namespace varokan;
    bench::BenchRun run(argc, argv);
    write_photo();
    bench::in_ms("make_thumb_12mp", BM_MakeThumb);
    bench::in_ms("decode_only_12mp", BM_DecodeOnly);
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"make_thumb_12mp", "decode_only_12mp"}});
    std::filesystem::remove(g_photo);
    return 0;
}
