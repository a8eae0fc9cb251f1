#pragma once

#include "app/common.h"
#include "widgets/fields/input.h"
#include "widgets/fields/input_limit.h"

// The fields that go into an add bar. Their texts begin at the lists' margin.
namespace vosa::app::activities {

struct BarField {
    std::string placeholder;
    std::size_t textLimit = 0;
    double width = screenWidth();
    double extraPad = 0; // of a paragraph, which is twice this much narrower
};

std::shared_ptr<widgets::Input> makeLineField(const BarField& field);
std::shared_ptr<widgets::InputLimit> makeParagraphField(const BarField& field);

} // namespace vosa::app::activities
