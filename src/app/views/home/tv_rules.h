#pragma once

#include "app/common.h"
#include "data/records/tv.h"

namespace vosa::app {

// The box's own name, or else "TV" and its number in the home, from 1.
std::string displayName(const data::SetTopBox& box, std::size_t number);

// That model takes no commands and tells nothing.
bool isAmino(const data::SetTopBox& box);

bool isSameChannel(const Ref<data::Channel>& a, const Ref<data::Channel>& b);

// The first programme that has not ended, or else the first of all. Null for a channel that lists none.
Ref<data::TvShow> programmeOn(const data::Channel& channel, Timestamp now);

// From 0 to 1.
double progressOf(const data::TvShow& show, Timestamp now);

} // namespace vosa::app
