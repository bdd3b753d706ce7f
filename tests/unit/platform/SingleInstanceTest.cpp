/*
 * Checks that launches sharing a folder settle on one instance, reached through a socket there,
 * and that later ones hand it their message. What start returns tells a launch its role: first
 * when it takes the folder, forwarded when its message was handed over, running when it had none,
 * and alone when the folder or the other side is refused. The first instance must stay alive while
 * the others start, as its handler fills the inbox that the tests read. The last test repeats this
 * with real processes racing each other.
 */
#include "SingleInstance.h"
#include "MessageInbox.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using platform::SingleInstance;
using Role = SingleInstance::Role;

namespace
{
    // Uses lstat, so a link would show its own mode and not that of its target. A missing path
    // gives 0, as the status starts zeroed.
    mode_t modeOf(const std::filesystem::path& path)
    {
        struct stat status
        {
        };
        ::lstat(path.c_str(), &status);
        return status.st_mode & 0777;
    }

    // Sends a raw header announcing `announced` bytes and then `sent` bytes;
    // true when an acknowledgement came back.
    bool sendRaw(const std::filesystem::path& folder, uint32_t announced, size_t sent)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, (folder / "instance.sock").c_str());
        bool acknowledged = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        {
            // The length goes least significant byte first: 65 * 1024 is 66560, or 0x10400, and is
            // sent as 00 04 01 00.
            const uint8_t header[4] = { uint8_t(announced), uint8_t(announced >> 8), uint8_t(announced >> 16),
                                        uint8_t(announced >> 24) };
            // MSG_NOSIGNAL below matters when the receiver refuses the header and closes early: a
            // plain send could then end the test runner with SIGPIPE.
            const std::string body(sent, 'x');
            (void)!::send(fd, header, 4, MSG_NOSIGNAL);
            (void)!::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
            char answer = 0;
            // A receiver that closes without answering gives 0 or an error here. The sending side
            // stays open meanwhile, so with a short body the receiver has to give up by itself.
            acknowledged = ::recv(fd, &answer, 1, 0) == 1 && answer == 'k';
        }
        ::close(fd);
        return acknowledged;
    }
} // namespace

TEST(SingleInstance, ASecondLaunchHandsItsMessageToTheFirst)
{
    testing_support::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary / "instance";
    testing_support::MessageInbox inbox;
    SingleInstance first(folder);
    ASSERT_EQ(first.start("", inbox.handler()), Role::first);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "instance.sock"), 0600u);

    SingleInstance second(folder);
    // This launch passes no handler, since it is not expected to receive anything.
    EXPECT_EQ(second.start("/home/me/photo one.jpg", nullptr), Role::forwarded);
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.taken(), std::vector<std::string> { "/home/me/photo one.jpg" });

    EXPECT_TRUE(sendRaw(folder, 3, 3));
    // A message over 64 KiB is refused, and so is one that never arrives whole.
    EXPECT_FALSE(sendRaw(folder, 65 * 1024, 65 * 1024));
    EXPECT_FALSE(sendRaw(folder, 10, 4));
    // The inbox still holds the photo's message, and of the three raw ones just the whole, small
    // one joins it, which makes 2.
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(inbox.taken().size(), 2u);
}

// A launch with nothing to hand over learns that an instance runs and sends it nothing; with none
// running it becomes the first.
TEST(SingleInstance, ALaunchWithoutAMessageSendsNothing)
{
    testing_support::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary / "instance";
    {
        // The inner scope ends this instance before the next one starts; otherwise that one could
        // not become the first.
        SingleInstance alone(folder);
        EXPECT_EQ(alone.start(std::nullopt, nullptr), Role::first);
    }
    testing_support::MessageInbox inbox;
    SingleInstance first(folder);
    ASSERT_EQ(first.start("", inbox.handler()), Role::first);
    SingleInstance empty(folder);
    // No message differs from an empty one: with nullopt nothing is sent, so the inbox later holds
    // the photo alone.
    EXPECT_EQ(empty.start(std::nullopt, nullptr), Role::running);
    SingleInstance named(folder);
    EXPECT_EQ(named.start("/home/me/photo.jpg", nullptr), Role::forwarded);
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.taken(), std::vector<std::string> { "/home/me/photo.jpg" });
}

TEST(SingleInstance, APeerOfAnotherUserIsRefused)
{
    testing_support::TemporaryFolder temporary;
    testing_support::MessageInbox inbox;
    // The first instance expects a user id one above the real one, which makes this test's own
    // second launch the stranger without needing another account.
    SingleInstance first(temporary / "instance", ::getuid() + 1);
    ASSERT_EQ(first.start("", inbox.handler()), Role::first);
    SingleInstance second(temporary / "instance");
    // A refused launch is told to run alone and its message is not delivered. The 500 ms are
    // passed as its time limit.
    EXPECT_EQ(second.start("photo.jpg", nullptr, std::chrono::milliseconds(500)), Role::alone);
    EXPECT_TRUE(inbox.taken().empty());
}

TEST(SingleInstance, AFolderThatIsALinkOrOpenToOthersIsNotUsed)
{
    testing_support::TemporaryFolder temporary;
    const std::filesystem::path real = temporary / "real";
    std::filesystem::create_directory(real);
    ::chmod(real.c_str(), 0700);
    std::filesystem::create_directory_symlink(real, temporary / "link");
    // The folder behind the link is private and would do by itself, so the link is the reason for
    // the refusal.
    EXPECT_EQ(SingleInstance(temporary / "link").start("", nullptr), Role::alone);

    const std::filesystem::path open = temporary / "open";
    std::filesystem::create_directory(open);
    ::chmod(open.c_str(), 0755);
    EXPECT_EQ(SingleInstance(open).start("", nullptr), Role::alone);
    // The refusal has to come before anything is created in the folder.
    EXPECT_FALSE(std::filesystem::exists(open / "instance.lock"));
}

TEST(SingleInstance, TheDefaultFolderIsPerUser)
{
    testing_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(SingleInstance::defaultFolder(), "/run/user/1234/zarnello-pro");
    // With the variable unset, the user's id goes into the folder's name instead. Only that last
    // part is compared, not where the folder lies.
    testing_support::ScopedEnvironment none("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(SingleInstance::defaultFolder().filename(), "zarnello-pro-" + std::to_string(::getuid()));
}

// Eight launches at the same moment, a hundred times over: one becomes the instance, the seven
// others hand it their messages and end, none runs alone.
TEST(SingleInstance, EightLaunchesAtOnceMakeOneInstanceThatTakesEveryMessage)
{
    testing_support::TemporaryFolder folder;
    constexpr int rounds = 100, launches = 8;
    int firsts = 0, forwarded = 0, taken = 0;
    for (int round = 0; round < rounds; ++round)
    {
        // Each round has a folder of its own, so no lock or socket of an earlier round decides
        // this one.
        const std::filesystem::path instanceFolder = folder / std::to_string(round);
        std::vector<FILE*> started;
        // All eight are started before any output is read, so that they overlap. The last argument
        // is the number of other launches, 7.
        for (int launch = 0; launch < launches; ++launch)
            started.push_back(::popen(("'" + std::string(ZP_INSTANCE_PROBE) + "' '" + instanceFolder.string() +
                                       "' photo" + std::to_string(launch) + " " + std::to_string(launches - 1))
                                          .c_str(),
                                      "r"));
        std::vector<std::string> sent, received;
        int roundFirsts = 0;
        for (int launch = 0; launch < launches; ++launch)
        {
            ASSERT_NE(started[size_t(launch)], nullptr);
            std::vector<std::string> lines;
            char line[256];
            // The first line of output is the role; for the first instance the lines after it are
            // the messages it took. Line ends are cut off so that they compare equal to the names.
            while (std::fgets(line, sizeof line, started[size_t(launch)]) != nullptr)
                lines.emplace_back(line, std::strcspn(line, "\n"));
            EXPECT_EQ(::pclose(started[size_t(launch)]), 0);
            ASSERT_FALSE(lines.empty()) << "round " << round;
            if (lines.front() == "first")
            {
                ++roundFirsts;
                received.assign(lines.begin() + 1, lines.end());
            }
            else
            {
                EXPECT_EQ(lines.front(), "forwarded") << "round " << round;
                forwarded += lines.front() == "forwarded" ? 1 : 0;
                sent.push_back("photo" + std::to_string(launch));
            }
        }
        EXPECT_EQ(roundFirsts, 1) << "round " << round;
        // Messages arrive in no fixed order, so both lists are sorted. Comparing them whole finds
        // a lost message as well as one delivered twice.
        std::sort(sent.begin(), sent.end());
        std::sort(received.begin(), received.end());
        EXPECT_EQ(received, sent) << "round " << round;
        firsts += roundFirsts;
        taken += int(received.size());
    }
    EXPECT_EQ(firsts, rounds);
    // 100 rounds of 7 make 700, both forwarded and taken.
    EXPECT_EQ(forwarded, rounds * (launches - 1));
    EXPECT_EQ(taken, rounds * (launches - 1));
}
