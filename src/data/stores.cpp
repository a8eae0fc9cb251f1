#include "data/stores.h"

#include "base/strings.h"
#include "data/files/json_file.h"
#include "host/file_handle.h"
#include "host/filesystem.h"
#include "host/log.h"

namespace vosa::data {
namespace {

void identify(Ref<StoreInfo>& info, const char* ident) {
    if (!ensure(info).ident)
        info->ident = ident;
}

} // namespace

bool StoreFile::load() {
    const JsonFile file = JsonFile::open(name_ + ".json");
    if (readInto(document_, file.json))
        return true;

    const host::Path damaged = host::documents(file.filename);
    if (damaged.exists() && damaged.readAll() != std::string()) {
        const auto renamed = damaged.renameTo(host::documents(file.filename + ".damaged"));
        host::logError("Could not read {}: {}", file.filename, renamed ? "it is set aside" : renamed.error());
    }
    return false;
}

// A store is saved at each change and at each pause, and a poll brings the same again and again: the disk is not
// written, nor waited for, only to hold what it holds. Reading the file back costs far less than writing it, and shows
// that nothing else has been put there meanwhile.
bool StoreFile::save() const {
    const JsonFile file{name_ + ".json", toJson(document_)};
    std::string text = jsonText(file.json);
    if (text == written_ && !unsaved_) {
        if (const auto held = host::documents(file.filename).readAll(); held && *held == text)
            return false;
    }
    const auto saved = file.save(text);
    written_ = saved ? std::move(text) : std::string();
    unsaved_ = !saved && host::isForWantOfRoom(saved.error());
    if (unsaved_ && !std::exchange(room_.full, true)) {
        host::logError("Could not save {}.json: {}", name_, saved.error());
        room_.ranOut.emit();
    }
    return true;
}

Stores::Stores() {
    identify(users->info, "users");
    ensure(users->items);
    identify(homes->info, "homes");
    ensure(homes->items);
    identify(doings->info, "doings");
    ensure(ensure(doings->shopping_list).items);
    ensure(ensure(doings->events_list).items);
    ensure(ensure(doings->messaging_list).items);
    identify(channels->info, "channels");
    ensure(channels->items);
    ensure(geofences->items);

    identify(settings->info, "settings");
    settings->showHints = settings->showHints.value_or(true);
    ensure(settings->hints);
    if (!settings.existed()) {
        ensure(ensure(settings->config).metrics);
        ensure(settings->config->positioning);
    }
}

void Stores::saveUnsaved() {
    const std::initializer_list<const StoreFile*> all{&users, &homes, &doings, &channels, &settings, &geofences};
    for (const StoreFile* store : all) {
        if (store->isUnsaved())
            store->save();
    }
    if (room.full && std::ranges::none_of(all, &StoreFile::isUnsaved)) {
        room.full = false;
        host::log("There is room on the disk again, and every change is saved");
    }
}

void Stores::saveAll() const {
    users.save();
    homes.save();
    doings.save();
    channels.save();
    settings.save();
    geofences.save();
}

void Stores::forgetAccount() {
    users->items->clear();
    homes->items->clear();
    doings->shopping_list->items->clear();
    doings->events_list->items->clear();
    doings->messaging_list->items->clear();
    geofences->items->clear();
    settings.set(&SettingsDocument::tutorialDone, false);
}

bool Stores::isHintSeen(const std::string& text) const {
    return settings->hints->extra.contains(text);
}

void Stores::setHintSeen(const std::string& text) {
    std::string& count = settings->hints->extra[text];
    count = numberText(parseNumber(count).value_or(0) + 1);
}

void Stores::addLastScreen(std::string name, const Record& data) {
    auto screen = std::make_shared<LastScreen>();
    screen->name = std::move(name);
    screen->data = convert<OpenRecord>(data);
    settings.set(&SettingsDocument::lastScreen, std::move(screen));
}

} // namespace vosa::data
