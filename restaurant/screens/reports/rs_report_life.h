// The life of a report screen or its period bar, for the callbacks of its widgets: Tk may
// deliver a queued event (a table's selection changed by its last fill) after navigation
// dropped the object but before its widgets are gone. Each callback is wrapped to do
// nothing once its owner has ended. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/tcl.h"

namespace varokan::restaurant {

class RsLife {
  public:
    RsLife() = default;
    RsLife(const RsLife&) = delete;
    RsLife& operator=(const RsLife&) = delete;
    ~RsLife() { *alive_ = false; }

    ui::Callback run(ui::Callback fn) const {
        return [alive = alive_, fn = std::move(fn)] {
            if (*alive) fn();
        };
    }
    std::function<void(const std::string&)> pick(std::function<void(const std::string&)> fn) const {
        return [alive = alive_, fn = std::move(fn)](const std::string& value) {
            if (*alive) fn(value);
        };
    }
    // A dead owner lets the event go on to later bindings.
    ui::EventCallback event(ui::EventCallback fn) const {
        return [alive = alive_, fn = std::move(fn)](const ui::Event& e) {
            return *alive ? fn(e) : ui::Flow::Go;
        };
    }

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace varokan::restaurant
