// The network transport of a match: one host and the peers that connect to it, a reliable
// channel (handshake, control) and an unsequenced one (inputs). The game's transport is ENet;
// tests use a loopback pair in memory. Either can be wrapped in simulated network conditions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class NetChannel : uint8_t { Reliable = 0, Unsequenced = 1 };

struct NetEvent {
  enum Type { None, Connected, Received, Disconnected } type = None;
  uint32_t peer = 0;  // the transport's own number for the other side, never reused
  NetChannel channel = NetChannel::Reliable;
  std::vector<uint8_t> data;
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Accepts peers on port (every local address).
  virtual bool Listen(uint16_t port, std::string& error) = 0;
  // Starts connecting to address:port; a Connected (or Disconnected) event follows.
  virtual bool Connect(const std::string& address, uint16_t port, std::string& error) = 0;
  // The next event, without waiting; false when there is none.
  virtual bool Poll(NetEvent& event) = 0;
  virtual void Send(uint32_t peer, NetChannel channel, const uint8_t* data, size_t size) = 0;
  // Whatever is queued goes out now (a refusal before the disconnect, the last packets at exit).
  virtual void Flush() = 0;
  // Ends the connection to peer once what is queued for it is sent.
  virtual void Disconnect(uint32_t peer) = 0;
};

// ENet (UDP); IPv4.
std::unique_ptr<NetTransport> CreateEnetTransport();

// Two transports joined in memory, for tests: what one sends the other receives, in order; a
// Connect on b reaches a's Listen (address and port are not looked at).
struct LoopbackPair {
  std::unique_ptr<NetTransport> a, b;
};
LoopbackPair CreateLoopbackPair();

// Network conditions applied to what a transport sends and receives: a delay with jitter,
// loss, duplicates and packets held back past later ones. Loss, duplicates and reordering touch
// only the unsequenced channel: the reliable one is delayed in order, as a real network leaves
// it to the transport's own resends.
struct NetConditions {
  int delayMs = 0, jitterMs = 0;
  int lossPct = 0, duplicatePct = 0, reorderPct = 0;
  bool Any() const { return delayMs || jitterMs || lossPct || duplicatePct || reorderPct; }
};
// "delay=50,jitter=10,loss=5,duplicate=1,reorder=2", any subset; false with why on a bad field.
bool ParseNetConditions(const std::string& text, NetConditions& out, std::string& why);
std::unique_ptr<NetTransport> WithConditions(std::unique_ptr<NetTransport> inner, const NetConditions& c,
                                             uint32_t seed);

// Milliseconds of a steady clock (the network's own time: the game's clock may be fixed).
uint32_t NetNowMs();
void NetSleepMs(uint32_t ms);

}  // namespace plat
