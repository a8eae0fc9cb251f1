#include "data/stores.h"
#include "endurance/failing_calls.h"
#include "support/test_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

namespace vosa::test {
namespace {

constexpr const char* kStores[] = {"users.json",    "homes.json",    "doings.json",
                                   "channels.json", "settings.json", "geofences.json"};
constexpr SaveCall kCalls[] = {SaveCall::open, SaveCall::write, SaveCall::sync, SaveCall::close, SaveCall::rename};

using Contents = std::map<std::string, std::string>;

// Gives every store something that tells this generation from the others.
void stamp(data::Stores& stores, int generation) {
    const std::string value = std::to_string(generation);
    stores.users->extra["generation"] = value;
    stores.homes->extra["generation"] = value;
    stores.doings->extra["generation"] = value;
    stores.channels->extra["generation"] = value;
    stores.settings->extra["generation"] = value;
    stores.geofences->extra["generation"] = value;
}

class InterruptedSaves : public testing::Test {
protected:
    InterruptedSaves() {
        stamp(stores, 1);
        stores.saveAll();
        old = read();
        stamp(stores, 2);
    }

    Contents read() const {
        Contents contents;
        for (const auto& entry : std::filesystem::directory_iterator(host.documents.path()))
            contents[entry.path().filename()] = host.documents.read(entry.path().filename());
        return contents;
    }

    // Every store is whole, and is the old one or the new one. Nothing else is left in the folder.
    void expectOldOrNew(const Contents& fresh, std::string_view after) const {
        const Contents now = read();
        EXPECT_EQ(now.size(), std::size(kStores)) << after;
        for (const char* store : kStores) {
            const std::string& text = now.contains(store) ? now.at(store) : "";
            EXPECT_TRUE(text == old.at(store) || text == fresh.at(store)) << store << " " << after << ": " << text;
        }
    }

    TestHost host;
    host::Runtime runtime{host.handOver};
    data::Stores stores;
    Contents old;
};

TEST_F(InterruptedSaves, EachCallOfASaveThatFailsLeavesTheOldStore) {
    host.log.allowError("Could not save");

    // What a whole save gives, to compare with.
    data::Stores probe;
    stamp(probe, 2);
    probe.saveAll();
    const Contents saved = read();
    stamp(probe, 1);
    probe.saveAll();

    for (const SaveCall call : kCalls) {
        for (int nth = 1; nth <= static_cast<int>(std::size(kStores)); ++nth) {
            const std::string after = fmt::format("call {} of file {}", static_cast<int>(call), nth);
            FailingCalls::arm(host.documents.path(), call, nth);
            stores.saveAll();
            FailingCalls::disarm();
            EXPECT_TRUE(FailingCalls::struck()) << after;
            expectOldOrNew(saved, after);
            EXPECT_LT(
                std::ranges::count_if(kStores, [&](const char* store) { return read()[store] == saved.at(store); }),
                std::ssize(kStores))
                << "nothing failed " << after;

            // The next save makes up for it.
            stores.saveAll();
            EXPECT_EQ(read(), saved) << after;
            probe.saveAll();
            ASSERT_EQ(read(), old);
        }
    }
}

// The process is killed at some moment of a save of all six, many times over: whatever moment it is, each store is
// still one of the two.
TEST_F(InterruptedSaves, AProcessKilledWhileItSavesLeavesEachStoreOldOrNew) {
    data::Stores probe;
    stamp(probe, 2);
    const auto started = std::chrono::steady_clock::now();
    probe.saveAll();
    const auto saveTime = std::chrono::steady_clock::now() - started;
    const Contents saved = read();
    stamp(probe, 1);
    probe.saveAll();
    ASSERT_EQ(read(), old);

    std::mt19937 random(20261228);
    std::uniform_int_distribution<std::int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count());
    int mixed = 0;
    for (int round = 0; round < 40; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::write(ready[1], "!", 1);
            stores.saveAll();
            _exit(0);
        }
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        const auto wait = std::chrono::microseconds(moment(random));
        for (const auto until = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < until;) {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // A save that was cut short leaves its temporary file, which the next start ignores.
        for (const auto& entry : std::filesystem::directory_iterator(host.documents.path())) {
            if (entry.path().extension() != ".json")
                std::filesystem::remove(entry.path());
        }
        expectOldOrNew(saved, fmt::format("round {} after {} us", round, wait.count()));
        const Contents now = read();
        mixed += now != old && now != saved;
        probe.saveAll();
    }
    // Else the moments were all before or after the save, and nothing was shown.
    EXPECT_GT(mixed, 0);
}

} // namespace
} // namespace vosa::test
