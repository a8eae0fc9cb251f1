#pragma once

#include "support/driver.h"
#include "widgets/fonts.h"

namespace vosa::widgets {

// A bare scene with the app's fonts.
class WidgetTest : public testing::Test {
protected:
    explicit WidgetTest(const test::HostOptions& options = {}) : driver(options) {}

    template <class T>
    T& add(typename T::Options options) {
        return *driver.root().add<T>(std::move(options));
    }

    test::Driver driver;
    FontLibrary library;
};

} // namespace vosa::widgets
