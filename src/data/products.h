#pragma once

#include "data/records/home.h"
#include "data/records/person.h"
#include "data/topic.h"

namespace vosa::data {

struct FamilySearchResult {
    List<Home> homes;
    List<Product> devices; // set-top boxes
    List<Person> mobiles;
    bool exists = false; // nothing was found because the family has it all
};

struct LineProducts {
    enum class Obstacle { none, exists, noContactInfo };

    List<Product> lines;
    Obstacle error = Obstacle::none; // of the last line that had one
};

// The account's contracts with the operator. A refusal gives an empty result.
class Products : public Topic {
public:
    using Topic::Topic;

    // Stores the homes and the members that it finds.
    void getFamilyDevices(Got<FamilySearchResult> done, Failed failed = {});

    // The broadband lines that the phone is on and that could become a home.
    void getProducts(Got<LineProducts> done, Failed failed = {});

    // Brings a home's line into the family, and gives its devices.
    void addProduct(const Home& home, Got<List<Device>> done);

private:
    Ref<Home> homeOf(const Product& line) const;
    FamilySearchResult sortIntoFamily(const List<Product>& products);
    void sortBoxes(const List<Product>& boxes);
    LineProducts linesAtHand(const List<Product>& products) const;
};

} // namespace vosa::data
