// The hall floor of the front office: the tables of the current hall as tiles.
//
// Window thread only.
#pragma once

namespace varokan::restaurant::fo {

class FrontOffice;

class FloorScreen {
  public:
    explicit FloorScreen(FrontOffice& fo) : fo_(fo) {}
    // Clears the layer and builds the floor of the current hall.
    void show();

  private:
    FrontOffice& fo_;
};

}  // namespace varokan::restaurant::fo
