#pragma once

#include "data/records/person.h"

namespace vosa::app {

// A number as an address book has it, reduced to its digits and dots.
std::string bareNumber(std::string_view stored);

// The same for showing, with a dash for every gap.
std::string numberTitle(std::string_view stored);

// Whether it is one of the members' numbers, or a part of one. A dot in it stands for any digit.
bool belongsToFamily(std::string_view number, const data::List<data::Person>& family);

} // namespace vosa::app
