#include "data/records/home.h"
#include "data/records/person.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vosa::data {
namespace {

template <class T>
Ref<T> parse(const char* text) {
    return fromJson<T>(Json::parse(text));
}

TEST(Record, IsWrittenBackAsItCame) {
    for (const char* text : {
             R"({"id":"a1","name":"Jüri","timestamp":1798288000123})",
             R"({"batteryLevel":80,"id":12345,"volumeLevel":0.5})",
             R"({"color":{"blue":0.39215686274509803,"green":0.803921568627451,"red":1}})",
             R"({"permission":{"since":[1,2],"type":"write"},"unknown":{"deep":true}})",
             R"({"isme":"yes","name":7,"permission":{"type":"admin"},"wifidevices":3})",
         })
        EXPECT_EQ(toJson(*parse<Person>(text)).dump(), text);
}

TEST(Record, ReadsNullAsAbsentAndAnEmptyListAsAnEmptyRecord) {
    const auto person = parse<Person>(R"({"name":null,"phone":7,"bg":[],"wifidevices":[{"name":"tv"},5,null]})");
    EXPECT_FALSE(person->name);
    EXPECT_FALSE(person->phone);
    EXPECT_TRUE(person->bg);
    EXPECT_EQ(orEmpty(person->wifidevices).size(), 1u);
    EXPECT_FALSE(parse<Person>("[1]"));

    const auto kept = parse<Person>(
        R"({"odd":{"a":null,"b":[null,{"c":null,"d":1},null],"e":[null,null]},"permission":{"type":"own","more":{"e":null}},"gone":null})");
    EXPECT_EQ(toJson(*kept).dump(), R"({"odd":{"b":[null,{"d":1}],"e":[]},"permission":{"more":{},"type":"own"}})");
}

TEST(Record, MergesAcrossTypesSharingWhatIsNested) {
    const auto home = parse<Home>(R"({"id":777,"name":"Kodu","address":"Mere 1"})");
    const auto router =
        parse<Device>(R"({"id":"r1","name":null,"phone":"5","atHome":true,"permission":{"type":"own"}})");
    merge(*home, *router);

    EXPECT_EQ(home->permission, router->permission);
    EXPECT_EQ(home->atHome, true);
    EXPECT_EQ(toJson(*home), Json::parse(R"({"id":"r1","name":"Kodu","address":"Mere 1","phone":"5","atHome":true,
                                             "permission":{"type":"own"}})"));
    EXPECT_NE(deepCopy(*home)->permission, home->permission);
}

TEST(Id, MatchesOnlyWhatIsThere) {
    EXPECT_TRUE(same(Maybe<Id>("12"), Maybe<Id>("12")));
    EXPECT_FALSE(same(Maybe<Id>("12"), Maybe<Id>(Id(12))));
    EXPECT_FALSE(same(Maybe<Id>(), Maybe<Id>()));
    EXPECT_FALSE(same(Maybe<std::string>(""), Maybe<std::string>("")));
}

} // namespace
} // namespace vosa::data
