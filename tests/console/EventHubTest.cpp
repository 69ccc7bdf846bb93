/*
 * Checks the hub that collects trace lines, log lines and sounds and turns them into JSON messages
 * for the browsers. What arrives is pending until takeNews() hands it out or skipNews() passes
 * over it; lines then remain in backlog() for browsers that connect later. The tests rely on this
 * order: a line shows up in the backlog after one of those two calls, not before. Limits on
 * batches, kept lines and sounds are tested by going past them.
 */
#include "EventHub.h"

#include <gtest/gtest.h>

using unitconsole::EventHub;
using unitconsole::Message;

namespace {

// A Message is dereferenced to reach its text; the newline after each one makes the borders
// between messages visible in a comparison.
std::string joined(const std::vector<Message>& messages)
{
    std::string out;
    for (const Message& m : messages)
        out += *m + "\n";
    return out;
}

TEST(EventHubTest, BatchesWhatArrivedSinceTheLastTake)
{
    EventHub hub;
    hub.traceLine("    100 a");
    hub.traceLine("    200 b");
    hub.logLine("    200 Wardkeep.exe \x1b[32m [QRM] ok \x1b[0m");
    hub.sound({"WAVE_SOUND", 1, 0});
    // Each kind gets one message, in the order trace, log, sound. A kind with nothing new gets
    // none, as the second batch below shows.
    EXPECT_EQ(joined(hub.takeNews()),
              "{\"t\":\"trace\",\"lines\":[\"    100 a\",\"    200 b\"]}\n"
              "{\"t\":\"log\",\"lines\":[\"    200 Wardkeep.exe \\u001b[32m [QRM] ok \\u001b[0m\"]}\n"
              "{\"t\":\"sound\",\"events\":[{\"target\":\"WAVE_SOUND\",\"w\":1,\"l\":0}]}\n");
    EXPECT_TRUE(hub.takeNews().empty());
    hub.traceLine("c");
    EXPECT_EQ(joined(hub.takeNews()), "{\"t\":\"trace\",\"lines\":[\"c\"]}\n");
}

TEST(EventHubTest, StormIsThinnedToItsNewestLinesAndSaysHowManyWereSkipped)
{
    EventHub hub;
    const std::size_t total = EventHub::kMaxBatch + 500;
    for (std::size_t i = 0; i < total; ++i)
        hub.traceLine("line " + std::to_string(i));
    const std::vector<Message> news = hub.takeNews();
    ASSERT_EQ(news.size(), 1u);
    EXPECT_NE(news[0]->find("\"skipped\":500"), std::string::npos);
    EXPECT_EQ(news[0]->find("\"line 499\""), std::string::npos);
    EXPECT_NE(news[0]->find("\"line 500\""), std::string::npos);
    EXPECT_NE(news[0]->find("\"line " + std::to_string(total - 1) + "\""), std::string::npos);
}

TEST(EventHubTest, BacklogHoldsWhatWasHandedOutButNotWhatIsStillToCome)
{
    EventHub hub;
    hub.traceLine("old");
    // The result is not needed; the call moves the line from pending to handed out.
    hub.takeNews();
    hub.traceLine("pending");
    const std::string backlog = joined(hub.backlog());
    EXPECT_NE(backlog.find("\"old\""), std::string::npos);
    // It comes with the next batch; in the backlog too, a new browser would show it twice.
    EXPECT_EQ(backlog.find("\"pending\""), std::string::npos);
    EXPECT_NE(backlog.find("\"backlog\":true"), std::string::npos);
}

TEST(EventHubTest, SkippedNewsIsNotSentLaterAndKeepsTheBacklog)
{
    EventHub hub;
    hub.traceLine("before anyone watched");
    hub.sound({"WAVE_SOUND", 1, 0});
    hub.skipNews();
    EXPECT_TRUE(hub.takeNews().empty());
    EXPECT_NE(joined(hub.backlog()).find("before anyone watched"), std::string::npos);
}

TEST(EventHubTest, KeepsOnlyTheNewestLinesAndABoundedNumberOfSounds)
{
    EventHub hub;
    // Ten more than are kept, so 0 to 9 fall out and 10 is the oldest left.
    for (std::size_t i = 0; i < EventHub::kKeepLog + 10; ++i)
        hub.logLine("log " + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        hub.sound({"WAVE_SOUND", i, 0});
    // Needed before the backlog is read, since pending lines are left out of it.
    hub.skipNews();
    const std::string backlog = joined(hub.backlog());
    EXPECT_EQ(backlog.find("\"log 9\""), std::string::npos);
    EXPECT_NE(backlog.find("\"log 10\""), std::string::npos);

    for (int i = 0; i < 100; ++i)
        hub.sound({"WAVE_SOUND", i, 0});
    const std::string sounds = joined(hub.takeNews());
    // Sounds are limited the other way round from lines: the first ones stay and later ones are
    // dropped, so the highest number present is the limit less one. The comma after the number
    // keeps 1 from matching 10.
    EXPECT_NE(sounds.find("\"w\":" + std::to_string(EventHub::kMaxSounds - 1) + ","), std::string::npos);
    EXPECT_EQ(sounds.find("\"w\":" + std::to_string(EventHub::kMaxSounds) + ","), std::string::npos);
}

}  // namespace
