#include "desktop/views/sign_on_form.h"

#include "base/strings.h"
#include "desktop/views/view_stack.h"

namespace vosa::desktop {
namespace {

constexpr Phrase kLocale{"et", "en", "ru"};
constexpr Phrase kTitle{"Logi sisse", "Sign in", "Вход"};
constexpr Phrase kLead{"Kasuta oma Kovira kontot.", "Use your Kovira account.", "Используйте учётную запись Kovira."};
constexpr Phrase kStrongTitle{"Kinnita oma isik", "Confirm who you are", "Подтвердите личность"};
constexpr Phrase kStrongLead{"Jätkamiseks logi uuesti sisse.", "Sign in once more to go on.",
                             "Чтобы продолжить, войдите ещё раз."};
constexpr Phrase kAccountCaption{"Konto", "Account", "Учётная запись"};
constexpr Phrase kPasswordCaption{"Parool", "Password", "Пароль"};
constexpr Phrase kSignOnCaption{"Logi sisse", "Sign in", "Войти"};
constexpr Phrase kWaitingCaption{"Login sisse…", "Signing in…", "Выполняется вход…"};
constexpr Phrase kCancelCaption{"Loobu", "Cancel", "Отмена"};
constexpr Phrase kIncomplete{"Sisesta konto ja parool.", "Enter your account and password.",
                             "Введите учётную запись и пароль."};
constexpr Phrase kWrongPassword{"Konto või parool on vale.", "The account or password is wrong.",
                                "Неверная учётная запись или пароль."};
constexpr Phrase kUnreachable{"Server ei vasta. Proovi hiljem uuesti.", "The server does not answer. Try again later.",
                              "Сервер не отвечает. Повторите позже."};

constexpr double kColumnWidth = theme::kWidth - 2 * theme::kMargin;
constexpr double kFormHeight = 594; // all that is under the banner, with room for a note
constexpr double kTallestBanner = 260;
constexpr double kLowestBanner = 70;
constexpr double kFieldHeight = 62;
constexpr double kButtonHeight = 56;
constexpr double kNotePadding = 16;
constexpr TextStyle kNoteStyle{.size = 16, .color = theme::kDim};

Surface loadPicture(const char* asset) {
    const auto bitmap = host::loadBitmap(asset);
    return bitmap ? toSurface(*bitmap) : nullptr;
}

} // namespace

SignOnForm::SignOnForm(ViewStack& stack, SignOnServer server)
    : Form(stack, kControls), server_(std::move(server)), note_(kNoteStyle) {}

void SignOnForm::logout(const std::string&) {
    if (!token_.empty())
        logout_ = std::jthread([this, token = std::exchange(token_, {})](auto stop) { server_.logout(token, stop); });
}

std::string SignOnForm::complaint() const {
    return complaint_ ? stack().say(*complaint_) : "";
}

void SignOnForm::startSignOn(const host::SignOnRequest& request) {
    requests_.push_back(request);
    if (requests_.size() == 1)
        showNextRequest();
}

void SignOnForm::showNextRequest() {
    stack().language = languageOf(requests_.front().locale);
    scenery_ = loadPicture("login/bg.jpg");
    wordmark_ = loadPicture("VOSA2x.png");
    focusOn(kAccount);
    open();

    const auto show = guarded([this, round = round_](const std::string& note) {
        if (round == round_)
            note_.setText(note);
        repaint();
    });
    noteFetch_ = std::jthread([this, show, locale = stack().say(kLocale)](const std::stop_token& stop) {
        stack().events.post(std::bind_front(show, server_.note(locale, stop)));
    });
}

void SignOnForm::submit() {
    if (waiting_)
        return;
    const std::string account(trim(account_.text()));
    waiting_ = !account.empty() && !password_.text().empty();
    complaint_ = waiting_ ? nullptr : &kIncomplete;
    focusOn(waiting_ ? focus() : account.empty() ? kAccount : kPassword);
    if (!waiting_)
        return;

    const auto deliver = guarded([this, round = round_](const auto& answer) {
        if (round == round_)
            answered(answer);
    });
    signOn_ = std::jthread([this, deliver, request = requests_.front(), account,
                            password = password_.text()](const std::stop_token& stop) {
        stack().events.post(std::bind_front(deliver, server_.signOn(request, account, password, stop)));
    });
}

void SignOnForm::answered(const tl::expected<host::SignOnResult, SignOnServer::Refusal>& answer) {
    waiting_ = false;
    if (answer) {
        token_ = answer->token;
        onReceiveToken.post(stack().events, *answer);
        return finish();
    }
    const bool wrongPassword = answer.error().wrongPassword;
    complaint_ = wrongPassword ? &kWrongPassword : &kUnreachable;
    if (wrongPassword)
        password_.clear();
    else
        host::log("Sign-on failed: {}", answer.error().reason);
    focusOn(kPassword);
}

void SignOnForm::cancel() {
    onAuthCancel.post(stack().events);
    finish();
}

void SignOnForm::finish() {
    ++round_;
    signOn_.request_stop();
    waiting_ = false;
    complaint_ = nullptr;
    note_.setText({});
    account_.clear();
    password_.clear();
    scenery_.reset();
    wordmark_.reset();
    close();

    requests_.pop_front();
    if (!requests_.empty())
        showNextRequest();
}

void SignOnForm::paint(Painter& painter) {
    const ViewStack& views = stack();
    const bool strong = !requests_.empty() && requests_.front().strongAuth;
    double y = std::round(std::clamp(size().height - kFormHeight, kLowestBanner, kTallestBanner));
    const auto row = [&y](double gap, double height) {
        y += gap + height;
        return Rect{theme::kMargin, y - height, kColumnWidth, height};
    };

    painter.fill(area(), theme::kPaper);
    paintBanner(painter, y);
    painter.label(row(26, 40), views.say(strong ? kStrongTitle : kTitle), {.size = 30, .weight = Weight::medium});
    painter.label(row(0, 26), views.say(strong ? kStrongLead : kLead), {.size = 18, .color = theme::kDim});

    const Rect account = row(22, kFieldHeight);
    const Rect password = row(14, kFieldHeight);
    place(kAccount, account);
    place(kPassword, password);
    account_.paint(painter, account, views.say(kAccountCaption), focus() == kAccount);
    password_.paint(painter, password, views.say(kPasswordCaption), focus() == kPassword);
    painter.label(row(4, 32), complaint(), {.size = 17, .color = theme::kOrange});

    paintButton(painter, kSignOn, row(4, kButtonHeight), views.say(waiting_ ? kWaitingCaption : kSignOnCaption),
                Emphasis::primary);
    paintButton(painter, kCancel, row(10, kButtonHeight - 8), views.say(kCancelCaption), Emphasis::plain);

    if (!note_.text().empty()) {
        const Rect card = row(18, painter.heightOf(note_, kColumnWidth - 2 * kNotePadding) + 2 * kNotePadding);
        painter.fill(card, theme::kTint, theme::kCorner);
        painter.clipped(card, [&] { painter.paragraph(inset(card, kNotePadding), note_, kNotePadding); });
    }
}

void SignOnForm::paintBanner(Painter& painter, double height) {
    const Rect banner{0, 0, theme::kWidth, height};
    painter.fill(banner, theme::kPlum);
    if (scenery_)
        painter.cover(banner, scenery_.get(), {0.5, 1});
    if (wordmark_) {
        const double aspect =
            double(cairo_image_surface_get_width(wordmark_.get())) / cairo_image_surface_get_height(wordmark_.get());
        const double tall = std::min(48.0, height / 2);
        painter.cover({theme::kMargin - 4, height / 6, tall * aspect, tall}, wordmark_.get());
    }
}

void SignOnForm::activate(int control) {
    if (control == kSignOn)
        submit();
    else if (control == kCancel)
        cancel();
}

void SignOnForm::key(Key key) {
    TextField* field = focusedField();
    if (key == Key::escape)
        cancel();
    else if (key == Key::enter && field == &account_ && password_.text().empty())
        focusOn(kPassword);
    else if (key == Key::enter && field)
        submit();
    else if (field && field->edit(key))
        repaint();
    else
        Form::key(key);
}

void SignOnForm::type(std::string_view text) {
    if (TextField* field = focusedField()) {
        field->type(text);
        repaint();
    }
}

TextField* SignOnForm::focusedField() {
    return focus() == kAccount ? &account_ : focus() == kPassword ? &password_ : nullptr;
}

} // namespace vosa::desktop
