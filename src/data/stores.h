#pragma once

#include "base/signal.h"
#include "data/records/documents.h"

namespace vosa::data {

// Whether the disk has had room for the stores. A store that finds none stays in memory, unsaved, until it is saved
// again and there is room.
struct DiskRoom {
    bool full = false;
    Signal<> ranOut; // at the first save that finds no room, while the disk counts as having room
};

// One of the documents that last from run to run.
class StoreFile {
public:
    // False when the file holds this already, and nothing is written.
    bool save() const;
    bool isUnsaved() const { return unsaved_; }

protected:
    StoreFile(const char* name, Record& document, DiskRoom& room) : name_(name), document_(document), room_(room) {}

    // False when there is no document yet. A file that is none is renamed aside, so that no save destroys it.
    bool load();

private:
    std::string name_;
    Record& document_;
    DiskRoom& room_;
    mutable bool unsaved_ = false;
    mutable std::string written_; // that the last save wrote
};

// Its containers are always there, whatever the file held.
template <class Document>
class Store final : public StoreFile {
public:
    Store(const char* name, DiskRoom& room) : StoreFile(name, document_, room), existed_(load()) {}
    Store(const Store&) = delete;

    Document* operator->() { return &document_; }
    const Document* operator->() const { return &document_; }
    bool existed() const { return existed_; }

    // Writes one member, and saves at once. False when the file holds that already.
    template <class Member, class Value>
    bool set(Member Document::*member, Value&& value) {
        document_.*member = std::forward<Value>(value);
        return save();
    }

private:
    Document document_;
    bool existed_;
};

// The six stores. They are read once, and held for the whole run.
struct Stores {
    Stores();

    void saveAll() const;
    // Those that the disk had no room for. Once all are saved, the disk counts as having room again.
    void saveUnsaved();

    // Empties all that belongs to an account.
    void forgetAccount();

    // Hints are remembered by their wording. Counting one saves nothing.
    bool isHintSeen(const std::string& text) const;
    void setHintSeen(const std::string& text);

    void addLastScreen(std::string name, const Record& data);
    void removeLastScreen() { settings.set(&SettingsDocument::lastScreen, nullptr); }

    DiskRoom room;
    Store<UsersDocument> users{"users", room};
    Store<HomesDocument> homes{"homes", room};
    Store<DoingsDocument> doings{"doings", room};
    Store<ChannelsDocument> channels{"channels", room};
    Store<SettingsDocument> settings{"settings", room};
    Store<GeofencesDocument> geofences{"geofences", room};
};

} // namespace vosa::data
