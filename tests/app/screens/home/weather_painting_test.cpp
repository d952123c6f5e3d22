// The weather pictures: the scale function, which composition each code draws by day and by
// night, and the pixels of each element on the 400-pixel canvas against the boxes the design
// gives (a pixel just inside a box edge has the element's colour, one just outside has not),
// then the reduced picture.
#include "app/screens/home/weather_painting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varokan::app {
namespace {

using W = WeatherPainter;

struct Probe {
    int x, y;
    Rgba colour;
};

void expect_pixels(const RgbaCanvas& c, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        const Rgba got = c.at(p.x, p.y);
        EXPECT_EQ(got, p.colour) << "pixel " << p.x << "," << p.y << " is " << int(got.r) << ","
                                 << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

RgbaCanvas blank() { return RgbaCanvas(400, 400); }

TEST(WeatherPainting, UnitsBecomePixelsCutTowardZero) {
    const std::pair<double, int> cases[] = {{2.5, 10},          {5, 20},   {42.2, 168}, {0.1, 0},
                                            {49.99999999, 199}, {100, 400}};
    for (const auto& [units, px] : cases) EXPECT_EQ(wx_p(units), px) << units;
}

TEST(WeatherPainting, EachCodeDrawsTheCompositionOfItsKindByDayAndByNight) {
    struct Case {
        std::optional<int> code;
        const char* day;
        const char* night;
    } cases[] = {
        {0, "sun", "moon"},          {1, "sun_few", "moon"},
        {2, "partly", "moon_cloud"}, {3, "cloud", "cloud"},
        {45, "fog", "fog"},          {56, "drizzle", "drizzle"},
        {57, "drizzle", "drizzle"},  {61, "rain", "rain"},
        {81, "rain", "rain"},        {82, "rain_heavy", "rain_heavy"},
        {86, "snow", "snow"},        {80, "shower", "moon_rain"},
        {99, "storm", "storm"},      {4, "cloud", "cloud"},
        {100, "cloud", "cloud"},     {std::nullopt, "cloud", "cloud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code ? std::to_string(*c.code) : "no code");
        EXPECT_EQ(weather_icon_kind(c.code, false), c.day);
        EXPECT_EQ(weather_icon_kind(c.code, true), c.night);
    }
}

TEST(WeatherPainting, TheSunsRimFaceAndRaysSitInTheirBoxes) {
    RgbaCanvas c = blank();
    W(c).sun(50, 50, 22);
    expect_pixels(
        c,
        {
            // rim box (112, 112, 288, 288), face box (124, 124, 276, 276)
            {113, 200, W::SUN_O},
            {111, 200, W::CLEAR},
            {286, 200, W::SUN_O},
            {289, 200, W::CLEAR},
            {125, 200, W::SUN},
            {123, 200, W::SUN_O},
            {200, 125, W::SUN},
            {200, 123, W::SUN_O},
            // ray 0: the stroke (312, 200)-(348, 200), 20 wide, end discs (302..322) and (338..358)
            {330, 190, W::SUN_O},
            {330, 189, W::CLEAR},
            {330, 209, W::SUN_O},
            {330, 210, W::CLEAR},
            {303, 200, W::SUN_O},
            {301, 200, W::CLEAR},
            {357, 200, W::SUN_O},
            {359, 200, W::CLEAR},
            // the upward ray's x is a hair below 50 units: pixels 189..208, not 190..209
            {189, 70, W::SUN_O},
            {188, 70, W::CLEAR},
            {208, 70, W::SUN_O},
            {209, 70, W::CLEAR},
            // the gap between rim and rays
            {200, 104, W::CLEAR},
        });
}

TEST(WeatherPainting, TheMoonsCutErasesWhateverLayUnderIt) {
    RgbaCanvas c(400, 400, W::DROP);
    W(c).moon(50, 50, 26);
    expect_pixels(
        c, {
               // disc box (96, 96, 304, 304)
               {97, 200, W::MOON},
               {95, 200, W::DROP},
               {200, 302, W::MOON},
               {200, 305, W::DROP},
               // cut box (168, 70, 376, 278): transparent inside, also where the disc was not
               {272, 174, W::CLEAR},
               {370, 174, W::CLEAR},
               {272, 72, W::CLEAR},
               {272, 68, W::DROP},
               {378, 174, W::DROP},
               // the crescent's thick part faces left
               {120, 200, W::MOON},
           });
}

TEST(WeatherPainting, DropsHangAndLeanWithTheirHeadsEverySecondOneLower) {
    RgbaCanvas c = blank();
    W(c).drops({40, 56, 72}, 80, 3);
    expect_pixels(c, {
                         // first drop: stroke (176, 320)-(156, 364), head box (144, 352, 168, 376)
                         {166, 342, W::DROP},
                         {145, 364, W::DROP},
                         {143, 364, W::CLEAR},
                         {156, 377, W::CLEAR},
                         {176, 318, W::CLEAR},
                         // second: six units lower, its head reaching the canvas's bottom edge
                         {220, 399, W::DROP},
                         {240, 330, W::CLEAR},
                         // third: at the first one's height
                         {294, 342, W::DROP},
                     });
}

TEST(WeatherPainting, DropsCountHeavinessAndShortLists) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        size_t n;
        bool heavy;
        std::vector<Probe> probes;
    } cases[] = {
        {"n below the list",
         {40, 56, 72},
         1,
         false,
         {{166, 342, W::DROP}, {220, 399, W::CLEAR}, {294, 342, W::CLEAR}}},
        {"n beyond the list", {40, 56}, 3, false, {{166, 342, W::DROP}, {220, 399, W::DROP}}},
        {"a list of one is not lowered",
         {56},
         3,
         false,
         {{220, 375, W::DROP}, {220, 390, W::CLEAR}}},
        {"heavy: longer and wider",
         {40},
         1,
         true,
         // head box (144, 368, 168, 392); 11 px across the streak's middle
         {{156, 390, W::DROP}, {176, 353, W::DROP}}},
        {"light: the same points stay clear",
         {40},
         1,
         false,
         {{156, 390, W::CLEAR}, {176, 353, W::CLEAR}}},
        {"an empty list", {}, 3, false, {{166, 342, W::CLEAR}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RgbaCanvas c = blank();
        W(c).drops(k.xs, 80, k.n, k.heavy);
        for (const Probe& p : k.probes) expect_pixels(c, {p});
    }
}

TEST(WeatherPainting, FlakesCrossSixArmsUnderAWhiteCentre) {
    RgbaCanvas c = blank();
    W(c).flakes({30, 50, 70}, 72);
    expect_pixels(c, {
                         // first flake: horizontal arm (96, 288)-(144, 288) 12 wide, white box
                         // (112, 280, 128, 296)
                         {97, 283, W::SNOW},
                         {95, 288, W::CLEAR},
                         {100, 281, W::CLEAR},
                         {143, 293, W::SNOW},
                         {120, 288, W::WHITE},
                         {113, 288, W::WHITE},
                         {111, 288, W::SNOW},
                         // the second seven units lower (centre (50, 79)), the third at (70, 72)
                         {200, 316, W::WHITE},
                         {200, 288, W::CLEAR},
                         {280, 288, W::WHITE},
                         // the arm from upper left to lower right
                         {110, 271, W::SNOW},
                     });
}

TEST(WeatherPainting, FogBarsCloudBaseAndBoltFollowTheirCanvasBoxes) {
    const RgbaCanvas fog = weather_icon_canvas(45);
    expect_pixels(
        fog, {
                 // bars (56, 264, 312, 288), (88, 308, 344, 332), (56, 352, 312, 376), rounded ends
                 {184, 276, W::CL_D},
                 {57, 276, W::CL_D},
                 {54, 276, W::CLEAR},
                 {56, 264, W::CLEAR},
                 {311, 276, W::CL_D},
                 {313, 276, W::CLEAR},
                 {184, 289, W::CLEAR},
                 {216, 320, W::CL_D},
                 {87, 320, W::CLEAR},
                 {343, 320, W::CL_D},
                 {184, 364, W::CL_D},
                 {184, 377, W::CLEAR},
             });
    // cloud (10, 30, 76): body base (57, 250, 326, 319), outline base (49, 242, 334, 327)
    const RgbaCanvas cloud = weather_icon_canvas(3);
    expect_pixels(cloud, {
                             {190, 318, W::CL},
                             {190, 320, W::CL_D},
                             {190, 326, W::CL_D},
                             {190, 328, W::CLEAR},
                             {58, 284, W::CL},
                             {52, 284, W::CL_D},
                             {48, 284, W::CLEAR},
                             // the dark cloud behind shows above the light one
                             {200, 70, W::CL_DARK},
                             {200, 62, W::CL_DARK_D},
                         });
    // lightning through (216, 208), (152, 304), (200, 304), (168, 384), (264, 272), (212, 272),
    // (240, 208), over the dark cloud's lower edge
    const RgbaCanvas storm = weather_icon_canvas(95);
    expect_pixels(storm, {
                             {185, 295, W::BOLT},
                             {150, 295, W::CLEAR},
                             {228, 212, W::BOLT},
                             {245, 300, W::CLEAR},
                             {180, 360, W::BOLT},
                         });
}

TEST(WeatherPainting, NightPicturesAndCodesWithoutAKind) {
    const RgbaCanvas cloud_canvas = weather_icon_canvas(3);
    const ui::Pixels& cloud_day = cloud_canvas.pixels();
    for (std::optional<int> code :
         {std::optional<int>(4), std::optional<int>(100), std::optional<int>()})
        EXPECT_EQ(weather_icon_canvas(code).pixels().rgba, cloud_day.rgba);
    EXPECT_EQ(weather_icon_canvas(3, true).pixels().rgba, cloud_day.rgba);
    EXPECT_EQ(weather_icon_canvas(61, true).pixels().rgba, weather_icon_canvas(61).pixels().rgba);

    // 1 by night is the plain moon (50, 50, 26) without the day's small cloud.
    RgbaCanvas moon = blank();
    W(moon).moon(50, 50, 26);
    EXPECT_EQ(weather_icon_canvas(1, true).pixels().rgba, moon.pixels().rgba);
    // 2 by night: the moon (36, 34, 18) behind the cloud (18, 30, 72).
    RgbaCanvas moon_cloud = blank();
    W(moon_cloud).moon(36, 34, 18);
    W(moon_cloud).cloud(18, 30, 72);
    EXPECT_EQ(weather_icon_canvas(2, true).pixels().rgba, moon_cloud.pixels().rgba);
    expect_pixels(weather_icon_canvas(2, true), {{100, 120, W::MOON}});
}

TEST(WeatherPainting, TheReducedPictureHasTheAskedSizeAndTransparentCorners) {
    for (int size : {48, 64, 104, 168}) {
        SCOPED_TRACE(size);
        const ui::Pixels px = draw_weather_icon(0, size);
        ASSERT_EQ(px.width, size);
        ASSERT_EQ(px.height, size);
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(px.at(x, y)[3], 0);
        // the sun's face in the middle keeps its colour
        const unsigned char* mid = px.at(size / 2, size / 2);
        EXPECT_NEAR(mid[0], 255, 1);
        EXPECT_NEAR(mid[1], 196, 1);
        EXPECT_NEAR(mid[2], 46, 1);
        EXPECT_EQ(mid[3], 255);
    }
    EXPECT_EQ(draw_weather_icon(95, 64, true).rgba, draw_weather_icon(95, 64, true).rgba);
}

}  // namespace
}  // namespace varokan::app
