#pragma once

#include "app/login/step.h"
#include "widgets/containers/scrollable.h"

namespace vosa::app {

// The terms of use, to accept or to refuse. A refusal leads to a farewell, whose only button ends the app.
class TermsStep final : public Step {
public:
    TermsStep();

private:
    void arrived() override;
    void addText();
    void addRefuseButton(double y);
    void addSlider();
    void showConfirm(const std::string& label, Callback<void()> action);
    void moveSliderDot();
    void accept();
    void refuse();

    Size textArea_;
    std::shared_ptr<scene::Node> reading_; // what the farewell takes the place of
    std::shared_ptr<widgets::Scrollable> scroller_;
    std::shared_ptr<scene::Node> dot_;
    std::shared_ptr<scene::Node> confirm_;
    bool reachedEnd_ = false;
    bool refused_ = false;
};

} // namespace vosa::app
