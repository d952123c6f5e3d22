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
#include "tests/app/screens/product_card/test_pictures.h"

namespace varokan {
namespace {

using testing::draw_picture;

std::string g_photo;  // the photo's file

// Smooth shading with fine detail, so the decoder and the encoder have real work.
int photo_colour(int x, int y) {
    const int r = (x * 255 / 4000 + ((x * 7 + y * 13) % 17)) & 0xff;
    const int g = (y * 255 / 3000 + ((x * 3 + y * 5) % 23)) & 0xff;
    const int b = static_cast<int>(128 + 100 * std::sin(x / 90.0) * std::cos(y / 70.0)) & 0xff;
    return gdTrueColor(r, g, b);
}

void write_photo() {
    const auto im = draw_picture(4000, 3000, photo_colour);
    const std::string jpeg =
        testing::with_orientation(testing::encode_picture(im.get(), testing::PictureKind::Jpeg), 6);
    g_photo = (std::filesystem::temp_directory_path() / "picture_thumb_bench.jpg").string();
    std::ofstream(g_photo, std::ios::binary) << jpeg;
}

void BM_MakeThumb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::_make_thumb(g_photo));
}

// The floor: the file read and decoded by libgd, nothing else.
void BM_DecodeOnly(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(g_photo, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        gdImagePtr im = gdImageCreateFromJpegPtr(static_cast<int>(bytes.size()), bytes.data());
        benchmark::DoNotOptimize(im);
        gdImageDestroy(im);
    }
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
