#include "desktop/views/question_dialog.h"

namespace vosa::desktop {
namespace {

constexpr double kPadding = 26;
constexpr double kGap = 14;
constexpr double kButtonHeight = 50;
constexpr TextStyle kTitle{.size = 24, .weight = Weight::medium};
constexpr TextStyle kMessage{.size = 19, .color = theme::kDim};

} // namespace

void QuestionDialog::ask(Question question) {
    question_ = std::move(question);
    focusOn(kYes);
    open();
}

void QuestionDialog::paint(Painter& painter) {
    const double width = theme::kWidth - 2 * (theme::kMargin + kPadding);
    const double height = std::ceil(painter.heightOf(question_.title, width, kTitle) + kGap +
                                    painter.heightOf(question_.message, width, kMessage) + kPadding + kButtonHeight);
    Rect content{theme::kMargin + kPadding, std::round((size().height - height) / 2), width, height};
    painter.fill(area(), theme::faded(kBlack, 0.6));
    painter.fill(inset(content, -kPadding), theme::kPaper, 2 * theme::kCorner);

    const Rect no{content.x, content.bottom() - kButtonHeight, (width - kGap) / 2, kButtonHeight};
    paintButton(painter, kNo, no, question_.no, Emphasis::plain);
    paintButton(painter, kYes, {no.right() + kGap, no.y, no.width, no.height}, question_.yes, Emphasis::primary);
    content.y += painter.paragraph(content, question_.title, kTitle) + kGap;
    painter.paragraph(content, question_.message, kMessage);
}

void QuestionDialog::activate(int control) {
    close();
    if (control == kYes)
        question_.onYes();
}

void QuestionDialog::key(Key key) {
    if (key == Key::escape)
        activate(kNo);
    else
        Form::key(key == Key::left || key == Key::right ? Key::tab : key);
}

} // namespace vosa::desktop
