#include "data/homes.h"

#include "data/data_manager.h"

namespace vosa::data {
namespace {

void complete(Home& home) {
    if (!home.productId)
        home.productId = randomId(10000, 100000);
    if (!home.id)
        home.id = home.productId;

    const std::string fallback = home.address.value_or(home.productId->text());
    if (home.name.value_or("").empty())
        home.name = fallback;
    if (!home.identifier)
        home.identifier = fallback;
    ensure(home.devices);
}

} // namespace

List<Home>& Homes::getHomes() const {
    return *manager_.stores.homes->items;
}

Ref<Home> Homes::updateHome(const Ref<Home>& data, Save save, Got<Ref<Home>> stored) {
    if (!data)
        return nullptr;

    auto record = getHome(data->id);
    if (record) {
        if (data->name &&
            (record->name != data->name || (record->permission && record->permission->name != data->name)))
            manager_.devices.changeDeviceName(record->id, data->name);
        merge(*record, *data);
    } else {
        record = data;
        complete(*record);
        if (save == Save::no)
            return record;
        getHomes().push_back(record);
        if (!record->group || record->type == "broadband")
            registerLine(record, stored);
        else
            stored(record);
    }
    if (save == Save::now)
        manager_.stores.homes.save();
    return record;
}

void Homes::refresh(const Ref<Home>& record) {
    if (record && getHome(record->id))
        updateHome(record);
}

void Homes::registerLine(const Ref<Home>& record, const Got<Ref<Home>>& stored) {
    manager_.products.addProduct(*record, [this, record, stored](const List<Device>& devices) {
        const auto router = findFirst(devices, [](const Device& device) { return device.type == "rgw" && device.id; });
        if (!router || !holds(getHomes(), record))
            return;

        adoptRouter(record, *router);
        stored(record);
        if (!manager_.mainScreen().magazineExistsObject(record->id))
            manager_.mainScreen().newHomes({record});
        if (record->level() != Level::own)
            manager_.permissions.requestPermissionProduct(*record);
    });
}

// The router takes the home's name, and the home takes everything else.
void Homes::adoptRouter(const Ref<Home>& record, Device& router) {
    manager_.devices.changeDeviceName(router.id, record->name, [record](const Ref<Device>& renamed) {
        if (record->permission && renamed->permission && renamed->permission->name)
            record->permission->name = renamed->permission->name;
    });
    router.name = record->name;
    merge(*record, router);
}

void Homes::deleteDevice(const Ref<Home>& record, Done done) {
    const auto stored = getHome(record->id);
    const auto index = std::ranges::find(getHomes(), stored) - getHomes().begin();

    manager_.devices.deleteDevice(record->id, std::move(done), [this, stored, index] {
        if (stored && !getHome(stored->id)) {
            getHomes().insert(getHomes().begin() + std::min(index, std::ssize(getHomes())), stored);
            manager_.stores.homes.save();
        }
    });
    if (!stored)
        return;
    for (const auto& box : orEmpty(stored->tvs))
        manager_.devices.deleteDevice(box->id);
    std::erase(getHomes(), stored);
    manager_.stores.homes.save();
}

} // namespace vosa::data
