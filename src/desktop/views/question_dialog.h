#pragma once

#include "base/callback.h"
#include "desktop/views/form.h"

namespace vosa::desktop {

// A question over the dimmed app, with two answers. Esc is the second.
class QuestionDialog final : public Form {
public:
    struct Question {
        std::string title;
        std::string message;
        std::string yes;
        std::string no;
        Callback<void()> onYes;
    };

    explicit QuestionDialog(ViewStack& stack) : Form(stack, kControls) {}

    void ask(Question question);

private:
    enum Control { kYes, kNo, kControls };

    void paint(Painter& painter) override;
    void activate(int control) override;
    void key(Key key) override;

    Question question_;
};

} // namespace vosa::desktop
