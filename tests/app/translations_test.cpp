/*
 * Checks the translation files in the resources folder together with the parser that reads them.
 * One helper loads a language's file as plain JSON, and a second sends that JSON through
 * parseTranslations to get typed texts. Some tests compare known texts or damage a copy of the
 * English file to see it refused, while the parameterized ones run once for each entry of
 * kLanguages.
 */
#include "app/translations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>

namespace vosa::app {
namespace {

using nlohmann::json;
using testing::HasSubstr;

const std::filesystem::path kResources = VOSA_RESOURCES_DIR;

// A missing file or broken JSON makes parse throw, which fails the calling test at once.
json fileOf(Language language) {
    return json::parse(std::ifstream(kResources / translationsAsset(language)));
}

// A refused file is reported as a failure that doesn't stop the test; the caller goes on with
// default texts.
Translations textsOf(Language language) {
    const auto texts = parseTranslations(fileOf(language).dump());
    EXPECT_TRUE(texts) << texts.error();
    return texts.value_or(Translations{});
}

TEST(Translations, AnIdPicksItsLanguageAndAnyOtherEstonian) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"est", "Eesti keel", "Kustuta"},
        {"eng", "English", "Delete"},
        {"rus", "Русский язык", "Удалить"},
        {"fin", "Eesti keel", "Kustuta"},
    };
    for (const auto& [id, caption, remove] : cases) {
        const Translations texts = textsOf(languageOf(id));
        EXPECT_EQ(texts.caption, caption);
        EXPECT_EQ(texts.delete_, remove);
    }
}

TEST(Translations, AFaultyFileIsRefusedWithTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"map": {"warning": {"heading2": null}}})", "Missing text: /map/warning/heading2"},
        {R"({"delete": null})", "Missing text: /delete"},
        {R"({"shopping": {"titel": "Shopping"}})", "Unknown text: /shopping/titel"},
        {R"({"internet": {"limit": ["a", "b", "c"]}})", "Unknown text: /internet/limit"},
        {R"({"calendar": {"days": ["Mo"]}})", "Malformed"},
        {R"({"yes": 1})", "Malformed"},
    };
    for (const auto& [change, reason] : cases) {
        // Each case starts from a fresh copy, so changes don't add up. A merge patch deletes a key
        // whose value is null and replaces arrays whole: {"days": ["Mo"]} leaves a list of one
        // day.
        json file = fileOf(Language::English);
        file.merge_patch(json::parse(change));
        const auto texts = parseTranslations(file.dump());
        // This has to end the test, since error() below may only be read when there is no value.
        ASSERT_FALSE(texts) << change;
        EXPECT_THAT(texts.error(), HasSubstr(reason));
    }
    EXPECT_FALSE(parseTranslations("{"));
}

class EveryLanguage : public testing::TestWithParam<Language> {};

INSTANTIATE_TEST_SUITE_P(Translations, EveryLanguage, testing::ValuesIn(kLanguages),
                         [](const auto& test) { return std::string(languageId(test.param)); });

TEST_P(EveryLanguage, HasEveryTextAndAPlaceForTheNameWhereOneIsFilledIn) {
    EXPECT_EQ(textsOf(GetParam()).id, languageId(GetParam()));

    const std::set<std::string> named{"/add/contactpicker", "/rights/delete_rights_alert", "/rights/delete_user"};
    // Flattening turns nested keys into paths such as /rights/delete_user, the form used in the
    // set above.
    const json texts = fileOf(GetParam()).flatten();
    for (const auto& [key, text] : texts.items()) {
        EXPECT_NE(text, "") << key;
        // Comparing the two answers catches both mistakes: a listed text without {USER}, and
        // {USER} in a text that isn't listed.
        EXPECT_EQ(text.get<std::string>().find("{USER}") != std::string::npos, named.contains(key)) << key;
    }
}

TEST_P(EveryLanguage, KeepsTheTextsThatAreReadInAnotherLanguage) {
    const Translations texts = textsOf(GetParam());
    EXPECT_EQ(texts.est, "Vali keel");
    EXPECT_EQ(texts.eng, "Select your language");
    EXPECT_EQ(texts.rus, "Выбрать язык");
    EXPECT_EQ(texts.rights_alert.et.read, "Ei anna õigust.");
    EXPECT_EQ(texts.rights_alert.en.read, "No rights granted");
    EXPECT_EQ(texts.rights_alert.ru.read, "Отказать в праве.");
}

TEST_P(EveryLanguage, HasHintsThatDifferAndWhoseIconsExist) {
    // The group takes what follows "[IMG=" up to the closing bracket, so "[IMG=a/b.png]" yields
    // "a/b.png".
    const std::regex icon(R"(\[IMG=([^\]]*))");
    const json file = fileOf(GetParam());
    std::set<std::string> seen;
    for (const std::string hint : file["hints"]) {
        EXPECT_TRUE(seen.insert(hint).second) << hint;
        for (std::sregex_iterator tag(hint.begin(), hint.end(), icon), end; tag != end; ++tag)
            EXPECT_TRUE(is_regular_file(kResources / tag->str(1))) << tag->str(1);
    }
}

} // namespace
} // namespace vosa::app
