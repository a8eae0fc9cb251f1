/*
 * Types, taps, drags and holds at the input fields through the driver and its fake keyboard, then
 * checks the stored string, the texts on screen and the sizes. The fields of a test hang under one
 * form node, and starting one ends the one that was typing. Stored and shown text can differ,
 * since the screen adds a cursor, a placeholder or "...". The derived fixtures change the device
 * model or the system, because some typing behaviour depends on it.
 */
#include "scene/rectangle.h"
#include "scene/scene.h"
#include "widgets/fields/input.h"
#include "widgets/fields/input_limit.h"
#include "widgets/fields/number_input.h"
#include "widgets/widget_test.h"

namespace vosa::widgets {
namespace {

using host::KeyboardType;
using testing::ElementsAre;

constexpr const char* kLongText = "a long text that goes on and on and on, well beyond the end of the first line, and "
                                  "beyond the end of the second one and the third one too";

class Fields : public WidgetTest {
protected:
    using WidgetTest::WidgetTest;

    static std::shared_ptr<scene::Node> box() { return scene::make<scene::Rectangle>(Size{480, 90}); }

    // The default argument is evaluated anew for each call, so each field gets a background node
    // of its own.
    template <class Field>
    Field& addField(double y = 0, std::shared_ptr<scene::Node> background = box()) {
        auto& field = *form->add<Field>(CursorField::Options{.background = std::move(background),
                                                             .font = fonts().helvetica_light,
                                                             .textpad = 35,
                                                             .placeholder = "Name"});
        field.position.y = y;
        return field;
    }

    NumberInput& addNumber() {
        return *form->add<NumberInput>(NumberInput::Options{.background = box(), .font = fonts().helvetica_light});
    }

    // These initializers run after the base class is built, so the driver they use already exists.
    std::shared_ptr<scene::Node> form = driver.root().add<scene::Node>();
    test::FakeKeyboard& keyboard = driver.host.keyboard;
};

TEST_F(Fields, TypingShowsLiterallyWithABlinkingCursorAndEnterTrims) {
    auto& field = addField<Input>();
    field.keyType = KeyboardType::phone;
    // No field is typing yet, so this text goes nowhere and the placeholder is still there after
    // the tap.
    driver.type("unheard");
    driver.tap(field);
    EXPECT_TRUE(keyboard.shown);
    EXPECT_EQ(keyboard.type, KeyboardType::phone);
    EXPECT_THAT(driver.seenTexts(), ElementsAre("Name", "|"));
    EXPECT_EQ(driver.withText("Name").alpha, 0.6);
    driver.pass(520ms);
    EXPECT_THAT(driver.seenTexts(), ElementsAre("Name"));

    // The backspace removes the two bytes of "я" as one character. The tag is shown as typed, and
    // Enter trims the spaces at both ends.
    driver.type(" <b>õя\b ");
    driver.pass(500ms);
    EXPECT_THAT(driver.seenTexts(), ElementsAre(" <b>õ |"));
    driver.type("\n");
    driver.settle();
    EXPECT_FALSE(keyboard.shown || field.isTyping);
    EXPECT_EQ(field.string, "<b>õ");
    EXPECT_THAT(driver.seenTexts(), ElementsAre("<b>õ"));

    // A text that is only the cursor character counts as empty, so the placeholder returns, now at
    // full alpha since nobody is typing.
    field.newText("|");
    EXPECT_EQ(driver.withText("Name").alpha, 1);
}

TEST_F(Fields, HooksRunInOrder) {
    auto& field = addField<Input>();
    std::vector<std::string> calls;
    const auto note = [&](std::string hook) {
        // Each record joins the hook's name with the string at the moment of the call, so the
        // check covers both order and content.
        return [&, hook = std::move(hook)] { calls.push_back(hook + field.string); };
    };
    field.typingStarted = note("started ");
    field.typingEnded = note("ended ");
    field.typed = note("typed ");
    field.posttyped = note("post ");
    field.toggleTyping();
    EXPECT_FALSE(scene::pointerStealer());
    driver.type("a\n");
    // Here typed runs before a key takes effect and posttyped after it. The letter gives "typed "
    // and "post a", and Enter gives "typed a", "ended a" and "post a".
    EXPECT_THAT(calls, ElementsAre("started ", "typed ", "post a", "typed a", "ended a", "post a"));
}

TEST_F(Fields, LimitsAndCutsCountCharacters) {
    auto& field = addField<Input>();
    std::string text;
    // Each letter takes two bytes, so the 35 that fit are 70 bytes long. A cut by bytes would show
    // far fewer.
    for (int i = 0; i < 35; ++i)
        text += "г";
    field.newText(text);
    EXPECT_TRUE(driver.sees(text));
    field.newText(text + "г");
    EXPECT_TRUE(driver.sees(text + "..."));

    // The four letters end up as three, and "x" is refused because the field is full.
    field.textLimit = 3;
    field.newText("äöüõ");
    driver.tap(field);
    driver.type("x");
    EXPECT_EQ(field.string, "äöü");
    driver.type("\b");
    // With two of three characters in place, a key that carries two letters is still taken whole,
    // which makes four.
    driver.key({.text = "жж"});
    EXPECT_EQ(field.string, "äöжж");
}

TEST_F(Fields, TheBackgroundFollowsTheTextLineByLine) {
    const auto background = scene::make<scene::Node>("background", Size{480, 90});
    const auto main = background->add(box());
    // The part with this name is the one that grows with the text, while the strip only moves
    // along below it.
    main->identifier = "main";
    const auto edge = background->add<scene::Rectangle>(Size{480, 10});
    // The box reaches down to 45, and a strip 10 high centred on 50 starts right there.
    edge->position.y = 50;

    auto& field = addField<Input>(0, background);
    double reported = 90;
    // Each report must start from the height that the one before it gave, beginning with 90, so no
    // change can go unreported.
    field.sizeChange = [&](double previous, double height) { EXPECT_EQ(previous, std::exchange(reported, height)); };
    driver.tap(field);
    driver.type(kLongText);
    EXPECT_GT(reported, 140);
    EXPECT_EQ(field.height(), reported);
    EXPECT_EQ(main->height(), reported - 5);
    EXPECT_EQ(edge->top(), main->bottom());
    // The text is plain ASCII, so bytes and characters agree, and this many backspaces leave one
    // letter and a single line.
    driver.type(std::string(field.string.size() - 1, '\b'));
    EXPECT_EQ(reported, 90);
}

TEST_F(Fields, OneOfAFormTypesAtATime) {
    // At -200, 200 and 0 the boxes, each 90 high, do not overlap, so each tap hits one field.
    auto& name = addField<Input>(-200);
    auto& message = addField<InputLimit>(200);
    auto& number = addNumber();
    driver.tap(message);
    driver.type("m ");
    driver.tap(name);
    driver.type("n ");
    // The next field must have taken over before this hook runs, with the keyboard still up.
    name.typingEnded = [&] { EXPECT_TRUE(number.isTyping && keyboard.shown); };
    driver.tap(number);
    driver.type("1");
    // Handing over trims the long field but not the plain one. With Enter it is the other way
    // round, as the tests for each show.
    EXPECT_THAT((std::array{message.string, name.string, number.string}), ElementsAre("m", "n ", "1"));
    EXPECT_EQ(keyboard.type, KeyboardType::numeric);
    driver.tap(number);
    EXPECT_FALSE(keyboard.shown);
}

TEST_F(Fields, TheLongOneKeepsItsSizeAndShowsItsLastLine) {
    auto& field = addField<InputLimit>();
    driver.tap(field);
    driver.type(std::string(kLongText) + " \n");
    driver.settle();
    EXPECT_TRUE(field.string.ends_with("too "));
    EXPECT_EQ(field.height(), 90);
    const auto& text = driver.withText(field.string);
    // The scene's origin lies at 427 on the screen, so this is the bottom of the text relative to
    // the field's middle. The box ends at 45, and a value just above that edge means the last line
    // is in view.
    const auto lastLine = [&] { return driver.centreOf(text).y + text.height() / 2 - 427; };
    EXPECT_THAT(lastLine(), testing::AllOf(testing::Gt(15), testing::Le(45)));

    // Dragging down brings back earlier lines and pushes the last one below the box.
    driver.drag({240, 390}, {240, 490});
    driver.settle();
    EXPECT_GT(lastLine(), 60);

    // Each round starts from the long text again, so both the content height and the scroll
    // position have to come back from it.
    for (const char* shorter : {"one line", ""}) {
        field.newText(kLongText);
        field.newText(shorter);
        driver.pass(1s);
        EXPECT_EQ(field.textCont->contentsize.height, 90);
        EXPECT_EQ(field.textCont->instance->y(), -24);
    }
}

TEST_F(Fields, TheLongOneCanBeKeptTyping) {
    auto& field = addField<InputLimit>();
    field.overrideFinish = true;
    driver.tap(field);
    // With overrideFinish set, Enter neither ends typing nor leaves a character, so "b" still
    // arrives.
    driver.type("a\nb");
    field.overrideFinish = false;
    // This flag keeps the field typing through a tap. Only with both flags off does the tap end
    // it.
    field.eventsDatePick = true;
    driver.tap(field);
    EXPECT_TRUE(field.isTyping);
    field.eventsDatePick = false;
    driver.tap(field);
    EXPECT_FALSE(field.isTyping || field.textCont->active);
    EXPECT_EQ(field.string, "ab");
}

TEST_F(Fields, ANumberFillsItsCellsWithWholeCharacters) {
    auto& field = addNumber();
    // The field has two cells, and a space shows as an empty one.
    field.newText("7 ");
    EXPECT_THAT(driver.seenTexts(), ElementsAre("7", "_"));
    driver.tap(field);
    // The third backspace finds nothing to delete and does no harm. "я" and "õ" then fill both
    // cells, so "3" is refused.
    driver.type("\b\b\bяõ3");
    EXPECT_THAT(driver.seenTexts(), ElementsAre("я", "õ"));
    driver.type("\b\n");
    EXPECT_EQ(field.string, "я");
    EXPECT_EQ(keyboard.type, KeyboardType::numeric);
    // Enter left the keyboard type numeric. This call puts it back to standard.
    field.endTyping();
    EXPECT_EQ(keyboard.type, KeyboardType::standard);
}

struct HtcFields : Fields {
    HtcFields() : Fields({.deviceModel = "HTC One"}) {}
};

TEST_F(HtcFields, AnAccentedLetterReplacesItsBase) {
    auto& field = addField<Input>();
    driver.tap(field);
    // "ä" and "Ё" replace the letter before them. "Õ" does not replace the small "o", and "ß" does
    // not replace "s".
    for (const char* text : {"a", "ä", "o", "Õ", "E", "Ё", "s", "ß"})
        driver.key({.text = text});
    EXPECT_EQ(field.string, "äoÕЁsß");
}

struct IosFields : Fields {
    IosFields() : Fields({.os = host::OsName::ios}) {}
};

TEST_F(IosFields, AHeldTouchGoesOnDeletingAndOneAboveTheKeyboardEndsTyping) {
    auto& field = addField<Input>(-200);
    driver.tap(field);
    driver.type("abcdef\b");
    // The typed backspace leaves "abcde" and the hold takes two more letters. The wait afterwards
    // would reveal deleting that did not stop.
    driver.hold({400, 800}, 720ms);
    driver.pass(500ms);
    EXPECT_EQ(field.string, "abc");
    driver.tap({240, 450});
    EXPECT_FALSE(field.isTyping || keyboard.shown || driver.find("pointerStealer for input"));

    driver.tap(field);
    // The field is removed while typing, and the node that takes the pointer for it must go as
    // well.
    field.removeSelf();
    driver.pass(50ms);
    EXPECT_FALSE(driver.find("pointerStealer for input"));
}

// The heap figures are all 0 there, which is too little memory for measuring.
TEST_F(IosFields, AnIdleFieldCutsAtTwentyCharactersWhateverTheirWidth) {
    auto& field = addField<Input>();
    // Narrow, wide and barely too long texts are all cut at the same place. Exactly 20 characters
    // stay whole.
    for (const std::string& text : {std::string(50, 'i'), std::string(30, 'W'), std::string(21, 'm')}) {
        field.newText(text);
        EXPECT_TRUE(driver.sees(text.substr(0, 20) + "...")) << text;
    }
    field.newText(std::string(20, 'm'));
    EXPECT_TRUE(driver.sees(field.string));
}

} // namespace
} // namespace vosa::widgets
