#pragma once

#include "data/records/documents.h"

namespace vosa::data {

// One of the documents that last from run to run.
class StoreFile {
public:
    void save() const;

protected:
    StoreFile(const char* name, Record& document) : name_(name), document_(document) {}

    // False when there is no document yet. A file that is none is renamed aside, so that no save destroys it.
    bool load();

private:
    std::string name_;
    Record& document_;
};

// Its containers are always there, whatever the file held.
template <class Document>
class Store final : public StoreFile {
public:
    explicit Store(const char* name) : StoreFile(name, document_), existed_(load()) {}
    Store(const Store&) = delete;

    Document* operator->() { return &document_; }
    const Document* operator->() const { return &document_; }
    bool existed() const { return existed_; }

    // Writes one member, and saves at once.
    template <class Member, class Value>
    void set(Member Document::*member, Value&& value) {
        document_.*member = std::forward<Value>(value);
        save();
    }

private:
    Document document_;
    bool existed_;
};

// The six stores. They are read once, and held for the whole run.
struct Stores {
    Stores();

    void saveAll() const;

    // Empties all that belongs to an account.
    void forgetAccount();

    // Hints are remembered by their wording. Counting one saves nothing.
    bool isHintSeen(const std::string& text) const;
    void setHintSeen(const std::string& text);

    void addLastScreen(std::string name, const Record& data);
    void removeLastScreen() { settings.set(&SettingsDocument::lastScreen, nullptr); }

    Store<UsersDocument> users{"users"};
    Store<HomesDocument> homes{"homes"};
    Store<DoingsDocument> doings{"doings"};
    Store<ChannelsDocument> channels{"channels"};
    Store<SettingsDocument> settings{"settings"};
    Store<GeofencesDocument> geofences{"geofences"};
};

} // namespace vosa::data
