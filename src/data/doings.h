#pragma once

#include "data/records/doings.h"
#include "data/topic.h"

namespace vosa::data {

// The family's shopping list, events and message board.
class Doings : public Topic {
public:
    static constexpr int kMessagePage = 15;

    using Topic::Topic;

    // For an item that is made on the phone.
    static Id newId() { return randomId(1000000, 10000000); }

    // The stored lists. Every load replaces their records with new ones.
    List<ShoppingItem>& shoppingItems() const;
    List<EventItem>& events() const;
    List<MessageItem>& messages() const;

    // `done` runs after every reply; one that is not usable leaves the stored list.
    void allShoppingList(Done done = {}, Failed failed = {});
    void allEventsList(Done done = {}, Failed failed = {});
    void allMessageList(int limit = kMessagePage, Done done = {}, Failed failed = {});

    // The page after the newest `offset`, which is not stored. Nothing for a reply that is not usable.
    void moreMessageList(int offset, Got<Maybe<List<MessageItem>>> done, Failed failed = {});

    // Deletes what has been ticked.
    void cleanShoppingList(Done done = {}, Failed failed = {});

    // An item that the list does not have is appended and posted; `onItem` gets the gateway's copy, and the list is
    // loaded again. A known one is merged into the stored record, which is sent and given back.
    Ref<ShoppingItem> updateDoings(const Ref<ShoppingItem>& item, Save save = Save::later,
                                   Got<Ref<ShoppingItem>> onItem = {});
    Ref<EventItem> updateDoings(const Ref<EventItem>& item, Save save = Save::later, Got<Ref<EventItem>> onItem = {});
    Ref<MessageItem> updateDoings(const Ref<MessageItem>& item, Save save = Save::later,
                                  Got<Ref<MessageItem>> onItem = {});

    // It leaves the stored list when the gateway confirms. One that the gateway does not know yet is deleted as soon as
    // it does, and then `done` never runs.
    void remove(const ShoppingItem& item, Done done = {});
    void remove(const EventItem& item, Done done = {});

private:
    template <class Item>
    void create(List<Item>& list, const Ref<Item>& item, const char* path, std::string body, Got<Ref<Item>> created);

    template <class Item>
    void removeFrom(List<Item>& list, const char* path, const Maybe<Id>& id, Done done);

    void sendDelete(const char* path, const Maybe<Id>& id, Done done = {});
    void sendUpdate(const ShoppingItem& item);
    void sendUpdate(const EventItem& item);
    void saveIf(Save save) const;

    std::vector<Id> doingsDeleted_;
};

} // namespace vosa::data
