/*
 * Keeps the shopping list, the events and the messages in step with the gateway. A load replaces a
 * whole stored list, while a change goes into the list at once and to the gateway after that. An
 * item made on the phone has a numeric id until the gateway's copy arrives, and the list is then
 * loaded again to take the copy in. Deleting such an item only notes its id in `doingsDeleted_`,
 * where the handler of its pending post finds it. Loading does not save the store; that is left to
 * the `Save` argument of an update.
 */
#include "data/doings.h"

#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

constexpr const char* kShoppingPath = "/api/dashboard/shoppingLists";
constexpr const char* kEventsPath = "/api/dashboard/reminders";
constexpr const char* kMessagesPath = "/api/dashboard/notices";

// The last part can also be a word instead of an id: cleanShoppingList() passes "shopped" and gets
// "/api/dashboard/shoppingLists/shopped".
std::string itemPath(const char* list, const Maybe<Id>& id) {
    return fmt::format("{}/{}", list, segment(id));
}

} // namespace

// The list record and its items must both exist in the store, since they are dereferenced here.
// The same holds for the two accessors below.
List<ShoppingItem>& Doings::shoppingItems() const {
    return *manager_.stores.doings->shopping_list->items;
}

List<EventItem>& Doings::events() const {
    return *manager_.stores.doings->events_list->items;
}

List<MessageItem>& Doings::messages() const {
    return *manager_.stores.doings->messaging_list->items;
}

void Doings::allShoppingList(Done done, Failed failed) {
    manager_.gateway.send(
        {.path = kShoppingPath, .failed = failed, .replay = [=, this] { allShoppingList(done, failed); }},
        [this, done](const Reply& reply) {
            if (auto items = reply.as<List<ShoppingItem>>()) {
                // Drops items that have a creator but no content. One without a creator stays,
                // even if it is empty.
                std::erase_if(*items, [](const auto& item) { return item->createdBy && !item->content; });
                // The list is assigned in place, so a reference to it stays good, as removeFrom()
                // needs while it waits for a reply. References to its records do not lead to the
                // new ones.
                shoppingItems() = std::move(*items);
            }
            done();
        });
}

void Doings::allEventsList(Done done, Failed failed) {
    manager_.gateway.send({.path = kEventsPath, .failed = failed, .replay = [=, this] { allEventsList(done, failed); }},
                          [this, done](const Reply& reply) {
                              if (auto items = reply.as<List<EventItem>>()) {
                                  // Derived here after each load. A missing time, 0 or 1
                                  // millisecond after the epoch means no reminder; anything later
                                  // makes it active.
                                  for (const auto& event : *items)
                                      event->reminderactive = event->remindAt > fromEpochMs(1);
                                  events() = std::move(*items);
                              }
                              done();
                          });
}

void Doings::allMessageList(int limit, Done done, Failed failed) {
    manager_.gateway.send({.path = fmt::format("{}?limit={}", kMessagesPath, limit),
                           .failed = failed,
                           .replay = [=, this] { allMessageList(limit, done, failed); }},
                          [this, done](const Reply& reply) {
                              if (auto items = reply.as<List<MessageItem>>())
                                  messages() = std::move(*items);
                              done();
                          });
}

void Doings::moreMessageList(int offset, Got<Maybe<List<MessageItem>>> done, Failed failed) {
    // An offset of 15 gives "?limit=15&offset=15", which is the second page.
    manager_.gateway.send({.path = fmt::format("{}?limit={}&offset={}", kMessagesPath, kMessagePage, offset),
                           .failed = failed,
                           .replay = [=, this] { moreMessageList(offset, done, failed); }},
                          [done](const Reply& reply) { done(reply.as<List<MessageItem>>()); });
}

void Doings::cleanShoppingList(Done done, Failed failed) {
    manager_.gateway.send({.method = "DELETE",
                           .path = itemPath(kShoppingPath, "shopped"),
                           .failed = failed,
                           .replay = [=, this] { cleanShoppingList(done, failed); }},
                          [this, done] {
                              // The list is loaded again instead of being filtered here, so it
                              // shows what the gateway has kept. `done` does not wait for that
                              // load.
                              allShoppingList();
                              done();
                          });
}

// Posts the item and appends it without waiting for the answer, so it can be shown at once. The id
// is copied into the handler, because it is the only link between this post and a deletion asked
// for in the meantime.
template <class Item>
// NOLINTNEXTLINE(performance-unnecessary-value-param): the body is moved into the call, which the check misses here
void Doings::create(List<Item>& list, const Ref<Item>& item, const char* path, std::string body,
                    Got<Ref<Item>> created) {
    manager_.gateway.send({.method = "POST", .path = path, .body = std::move(body)},
                          [this, path, created, sentId = item->id](const Reply& reply) {
                              if (reply.isRefused())
                                  return;
                              // Suppose item 1234567 is removed while its post is under way.
                              // removeFrom() notes 1234567, this line finds it and uses the note
                              // up, and the gateway's copy is deleted under its own id. `created`
                              // does not run then, so neither the caller nor a reload sees the
                              // copy.
                              const bool wasDeleted = sentId && std::erase(doingsDeleted_, *sentId) > 0;
                              const auto copy = reply.record<Item>();
                              if (copy && !wasDeleted)
                                  created(copy);
                              else if (copy && copy->id)
                                  sendDelete(path, copy->id);
                          });
    list.push_back(item);
}

// The result is the record that is in the list: the stored one if the id was known, or else the
// caller's own. `onItem` runs only for a new item, once the gateway has answered.
Ref<ShoppingItem> Doings::updateDoings(const Ref<ShoppingItem>& item, Save save, Got<Ref<ShoppingItem>> onItem) {
    const auto stored = findItem(shoppingItems(), item->id);
    if (stored) {
        merge(*stored, *item);
        sendUpdate(*stored);
    } else {
        create<ShoppingItem>(shoppingItems(), item, kShoppingPath, body({{"content", item->content}}),
                             [this, onItem](const Ref<ShoppingItem>& copy) {
                                 // The caller gets the copy before the reload is sent.
                                 onItem(copy);
                                 allShoppingList();
                             });
    }
    // Saves without waiting for the gateway, so a new item is stored under the id that the phone
    // gave it.
    saveIf(save);
    return stored ? stored : item;
}

Ref<EventItem> Doings::updateDoings(const Ref<EventItem>& item, Save save, Got<Ref<EventItem>> onItem) {
    const auto stored = findItem(events(), item->id);
    if (stored) {
        merge(*stored, *item);
        sendUpdate(*stored);
    } else {
        // A missing reminder is sent as an empty string, so the member is in the body either way.
        const Member remindAt = item->remindAt ? Member("remindAt", item->remindAt) : Member("remindAt", std::string());
        create<EventItem>(events(), item, kEventsPath,
                          body({{"content", item->content}, {"startDate", item->startDate}, remindAt}),
                          [this, onItem](const Ref<EventItem>& copy) {
                              onItem(copy);
                              allEventsList();
                          });
    }
    saveIf(save);
    return stored ? stored : item;
}

Ref<MessageItem> Doings::updateDoings(const Ref<MessageItem>& item, Save save, Got<Ref<MessageItem>> onItem) {
    const auto stored = findItem(messages(), item->id);
    // A known message is only merged into the stored record. No request goes out for it, unlike
    // for a shopping item or an event.
    if (stored) {
        merge(*stored, *item);
    } else {
        create<MessageItem>(messages(), item, kMessagesPath, body({{"content", item->content}}),
                            [this, onItem](const Ref<MessageItem>& copy) {
                                onItem(copy);
                                allMessageList();
                            });
    }
    saveIf(save);
    return stored ? stored : item;
}

void Doings::sendUpdate(const ShoppingItem& item) {
    // The request goes to the path of the whole list, with the item in the body; its own path is
    // given only as the subject. An event is sent to its own path instead.
    manager_.gateway.send(
        {.method = "PUT", .path = kShoppingPath, .body = body(item), .subject = itemPath(kShoppingPath, item.id)},
        [this](const Reply& reply) {
            // The gateway can make an empty item under my device's id, which nobody could delete.
            const auto device = manager_.people.getMyDevice();
            const auto stray = findItem(reply.list<ShoppingItem>(), device ? device->id : std::nullopt);
            // An item with content under that id is a real one and stays.
            if (stray && !stray->content)
                sendDelete(kShoppingPath, stray->id);
        });
}

void Doings::sendUpdate(const EventItem& item) {
    const std::string path = itemPath(kEventsPath, item.id);
    manager_.gateway.send({.method = "PUT", .path = path, .body = body(item), .subject = path},
                          [this](const Reply& reply) {
                              // Loading again also works out `reminderactive` afresh, which a
                              // changed reminder time needs.
                              if (!reply.isRefused())
                                  allEventsList();
                          });
}

// A numeric id is one that the gateway does not know, so there is nothing to delete there yet and
// the id is only noted for create(). For any other id the item leaves the list after the gateway
// has confirmed. Without an id nothing happens.
template <class Item>
void Doings::removeFrom(List<Item>& list, const char* path, const Maybe<Id>& id, Done done) {
    if (id && id->isNumber()) {
        doingsDeleted_.push_back(*id);
    } else if (id) {
        // The id is captured by value, because the item that it came from may be gone when the
        // reply arrives. The list is captured by reference and must outlive the request.
        sendDelete(path, id, [&list, id, done] {
            std::erase_if(list, [&id](const auto& item) { return item->id == id; });
            done();
        });
    }
}

void Doings::remove(const ShoppingItem& item, Done done) {
    removeFrom(shoppingItems(), kShoppingPath, item.id, std::move(done));
}

void Doings::remove(const EventItem& item, Done done) {
    removeFrom(events(), kEventsPath, item.id, std::move(done));
}

void Doings::sendDelete(const char* path, const Maybe<Id>& id, Done done) {
    manager_.gateway.send({.method = "DELETE", .path = itemPath(path, id), .subject = itemPath(path, id)},
                          [done](const Reply& reply) {
                              // A refusal ends here without a word to the caller, so the item
                              // stays in the list.
                              if (!reply.isRefused())
                                  done();
                          });
}

void Doings::saveIf(Save save) const {
    if (save == Save::now)
        manager_.stores.doings.save();
}

} // namespace vosa::data
