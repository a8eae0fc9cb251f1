#pragma once

#include "app/login/step.h"

namespace vosa::app {

// The choice of a language. It does not slide in: its headings drop from the top, and its buttons fade in.
class LanguageStep final : public Step {
public:
    LanguageStep();

    void slideIn(Direction direction) override;
    void slideOut(Direction direction, Callback<void()> completefunc) override;

private:
    void addButton(Language language, double x);
    void showButtons();

    Children headings_;
    Children buttons_;
};

} // namespace vosa::app
