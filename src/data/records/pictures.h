#pragma once

#include "data/records/record.h"

namespace vosa::data {

// A picture in the documents folder, and how it lies in its frame.
struct Placement final : Record {
    Maybe<std::string> file;
    Maybe<double> x;
    Maybe<double> y;
    Maybe<double> scale;

    std::span<const Field> fields() const override;
};

struct Pictures final : Record {
    Ref<Placement> face;
    Ref<Placement> full; // the background of a card

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
