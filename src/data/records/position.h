#pragma once

#include "data/records/record.h"

namespace vosa::data {

// Where a device was. The phone's own fix has `radius` and `timestamp` in place of the gateway's two.
struct Position final : Record {
    Maybe<Id> deviceId;
    Maybe<double> latitude;
    Maybe<double> longitude;
    Maybe<double> confidenceRadius; // in metres
    Maybe<Timestamp> locatingTime;
    Maybe<std::string> source; // "network" is inexact
    Maybe<double> radius;
    Maybe<Timestamp> timestamp;

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
