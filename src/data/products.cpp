/*
 * Fetches the account's products from one path and reads the list in two ways. getFamilyDevices
 * sorts it into boxes, homes and members, and writes what it finds into the home and people
 * stores, while getProducts only picks out lines and stores nothing. Both lean on homeOf to tell
 * whether a line already has a home. addProduct posts one home's line and passes on the devices in
 * the reply.
 */
#include "data/products.h"

#include "base/utf8.h"
#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

constexpr const char* kProductsPath = "/api/products/devices";

bool hasDevices(const Product& product) {
    return !orEmpty(product.devices).empty();
}

} // namespace

// The replay keeps copies of both callbacks, so a repeat needs nothing more from the caller.
void Products::getFamilyDevices(Got<FamilySearchResult> done, Failed failed) {
    manager_.gateway.send(
        {.path = kProductsPath, .failed = failed, .replay = [=, this] { getFamilyDevices(done, failed); }},
        [this, done](const Reply& reply) { done(sortIntoFamily(reply.list<Product>())); });
}

// A home matches by its `productId` or by an `identifier` that holds the product's id, so having
// either is enough. Null when no home matches.
Ref<Home> Products::homeOf(const Product& line) const {
    return findFirst(manager_.homes.getHomes(), [&line](const Home& home) {
        return same(home.productId, line.productId) || same(home.identifier, line.productId);
    });
}

FamilySearchResult Products::sortIntoFamily(const List<Product>& products) {
    FamilySearchResult found;
    for (const auto& product : products) {
        // An absent `isNew` does not equal false, so only a product that is marked as not new
        // counts.
        found.exists = found.exists || product->isNew == false;
        if (product->type == "stb") {
            found.devices.push_back(product);
        } else if (product->type == "broadband" && product->owned == true && hasDevices(*product)) {
            // A home that is already stored goes into the result as it is; only an unknown line is
            // turned into a new one.
            const auto stored = homeOf(*product);
            found.homes.push_back(stored ? stored : manager_.homes.updateHome(convert<Home>(*product)));
        } else if (product->type == "mobile") {
            for (const auto& device : orEmpty(product->devices)) {
                // A suggestion of one character or none does not replace the name.
                if (utf8::length(device->suggestedName.value_or("")) > 1)
                    device->name = device->suggestedName;
                if (auto person = manager_.people.updateUser(convert<Person>(*device)))
                    found.mobiles.push_back(std::move(person));
            }
        }
    }
    // Must follow the loop: a box may be listed before the broadband line whose home it belongs
    // to.
    sortBoxes(found.devices);
    // From here `exists` needs three empty lists. One broadband product with `isNew` and `owned`
    // both false gives true; add a box and it is false.
    found.exists = found.exists && found.homes.empty() && found.devices.empty() && found.mobiles.empty();
    return found;
}

// Links both ways: the box notes the home's product, and the home gets a Device made from the box.
// It goes through the stored homes, not just those found now.
void Products::sortBoxes(const List<Product>& boxes) {
    for (const auto& home : manager_.homes.getHomes()) {
        for (const auto& box : boxes) {
            if (!same(box->productId, home->productId))
                continue;
            box->home = home->productId;
            ensure(home->devices).push_back(convert<Device>(*box));
        }
    }
}

void Products::getProducts(Got<LineProducts> done, Failed failed) {
    manager_.gateway.send({.path = kProductsPath, .failed = failed, .replay = [=, this] { getProducts(done, failed); }},
                          [this, done](const Reply& reply) { done(linesAtHand(reply.list<Product>())); });
}

// Usable lines and an obstacle can come together: a line that is already a home, then a usable
// one, gives one entry in `lines` and `exists` as the error.
LineProducts Products::linesAtHand(const List<Product>& products) const {
    LineProducts found;
    for (const auto& product : products) {
        if (product->type != "broadband" || product->locatedBy != "ipAddress")
            continue;
        if (homeOf(*product))
            found.error = LineProducts::Obstacle::exists;
        else if (product->contactInfoAvailable == true && hasDevices(*product))
            found.lines.push_back(product);
        else
            found.error = LineProducts::Obstacle::noContactInfo;
    }
    return found;
}

// Without a product id nothing is sent and `done` does not run; nor does it when the reply cannot
// be read as a device list.
void Products::addProduct(const Home& home, Got<List<Device>> done) {
    if (!home.productId)
        return;
    manager_.gateway.send({.method = "POST",
                           .path = fmt::format("/api/products/{}/devices", segment(home.productId)),
                           .body = home.name ? body({{"address", home.name}}) : ""},
                          [done](const Reply& reply) {
                              if (const auto devices = reply.as<List<Device>>())
                                  done(*devices);
                          });
}

} // namespace vosa::data
