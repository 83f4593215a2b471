// Simulated network conditions over the loopback transport.
#include <gtest/gtest.h>

#include "platform/net.h"

namespace {

// Owns both ends of one loopback connection. Only join is wrapped in the conditions, so they act
// on what join sends to host.
struct tpair {
  std::unique_ptr<plat::NetTransport> host, join;
};

tpair Connected(const plat::NetConditions& c) {
  plat::LoopbackPair p = plat::CreateLoopbackPair();
  // Each end is moved out of the pair, which is left empty.
  tpair t{std::move(p.a), plat::WithConditions(std::move(p.b), c, 11)};
  std::string error;
  // The host listens before the other end connects.
  EXPECT_TRUE(t.host->Listen(1, error));
  EXPECT_TRUE(t.join->Connect("x", 1, error));
  return t;
}

// Everything the host receives within `ms`, connection events left out.
std::vector<plat::NetEvent> Drain(plat::NetTransport& host, plat::NetTransport& join, uint32_t ms) {
  std::vector<plat::NetEvent> got;
  const uint32_t until = plat::NetNowMs() + ms;
  plat::NetEvent ev;
  // The signed difference survives the millisecond counter's wrap: with until at 5 and now at
  // 0xFFFFFFFB it is -10, so the loop goes on, where a plain comparison would end it at once.
  while (static_cast<int32_t>(plat::NetNowMs() - until) < 0) {
    join.Poll(ev);  // releases what is due
    while (host.Poll(ev))
      if (ev.type == plat::NetEvent::Received) got.push_back(ev);
    plat::NetSleepMs(2);
  }
  return got;
}

TEST(NetConditions, ParsesAnySubsetAndRefusesTheRest) {
  plat::NetConditions c;
  std::string why;
  ASSERT_TRUE(plat::ParseNetConditions("delay=50,jitter=10,loss=5,duplicate=1,reorder=2", c, why)) << why;
  EXPECT_EQ(c.delayMs, 50);
  EXPECT_EQ(c.jitterMs, 10);
  EXPECT_EQ(c.lossPct, 5);
  EXPECT_EQ(c.duplicatePct, 1);
  EXPECT_EQ(c.reorderPct, 2);
  ASSERT_TRUE(plat::ParseNetConditions("loss=3", c, why));
  // The 50 from the first text is gone: parsing starts from zeros and does not add to what c held.
  EXPECT_EQ(c.delayMs, 0);
  EXPECT_EQ(c.lossPct, 3);
  for (const char* bad :
       {"", "delay", "delay=", "delay=-1", "loss=101", "speed=3", "delay=5,,loss=1", "delay=5x"})
    EXPECT_FALSE(plat::ParseNetConditions(bad, c, why)) << bad;
}

// Loss, duplicates and reordering touch the unsequenced channel only; the reliable one arrives
// whole and in order, however the delays jitter.
TEST(NetConditions, TheReliableChannelStaysWholeAndInOrder) {
  plat::NetConditions c;
  // A loss of 100 leaves nothing to chance, and the longest delay, 5 + 5 ms, lies well inside the
  // 80 ms drained below.
  c.delayMs = 5, c.jitterMs = 5, c.lossPct = 100;
  tpair t = Connected(c);
  for (uint8_t i = 0; i < 50; ++i) {
    t.join->Send(1, plat::NetChannel::Reliable, &i, 1);
    t.join->Send(1, plat::NetChannel::Unsequenced, &i, 1);
  }
  const std::vector<plat::NetEvent> got = Drain(*t.host, *t.join, 80);
  ASSERT_EQ(got.size(), 50u) << "every unsequenced packet lost, every reliable one there";
  for (uint8_t i = 0; i < 50; ++i) {
    EXPECT_EQ(got[i].channel, plat::NetChannel::Reliable);
    EXPECT_EQ(got[i].data[0], i);
  }
}

TEST(NetConditions, DuplicatesAndDelays) {
  plat::NetConditions c;
  // Duplicating always makes the count exactly 2.
  c.delayMs = 30, c.duplicatePct = 100;
  tpair t = Connected(c);
  uint8_t b = 7;
  const uint32_t sent = plat::NetNowMs();
  t.join->Send(1, plat::NetChannel::Unsequenced, &b, 1);
  EXPECT_TRUE(Drain(*t.host, *t.join, 15).empty()) << "not before its delay";
  // Together with the 15 ms already spent this waits some 75 ms, well past the 30 ms delay.
  const std::vector<plat::NetEvent> got = Drain(*t.host, *t.join, 60);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_GE(plat::NetNowMs() - sent, 30u);
}

}  // namespace
