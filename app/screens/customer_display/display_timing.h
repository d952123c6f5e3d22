// The customer display's delays, in one small record the till keeps (tests shorten them).
#pragma once

namespace varokan::app {

struct CustomerDisplayTiming {
    int first_layout_ms = 150;
    int first_slide_ms = 400;
    int thanks_hold_ms = 8000;  // how long an empty cart leaves the thanks up
    int thanks_back_ms = 8200;  // when the thanks give way by themselves
    int ms_per_second = 1000;   // a slide's `secs` in milliseconds
    int decode_poll_ms = 15;
};

}  // namespace varokan::app
