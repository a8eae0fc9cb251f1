#pragma once

#include "app/common.h"
#include "widgets/controls/button.h"

namespace vosa::app {

// Chooses between the masculine and the feminine form of the Russian "my", which stands over a name.
class FormChoice final : public scene::Node {
public:
    enum class Pointer { taken, left };

    FormChoice(const Maybe<std::string>& rusLan, Pointer pointer);

    // "moi" or "moja"
    const std::string& chosen() const { return chosen_; }

private:
    void addButton(std::string form, const std::string& caption, double x, Pointer pointer);
    void choose(const std::string& form);

    std::vector<std::shared_ptr<widgets::Button>> buttons_;
    std::string chosen_;
};

} // namespace vosa::app
