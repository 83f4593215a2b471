// Simulated network conditions over any transport: every packet this side sends and receives
// waits in a queue until its time, unless it is lost on the way.
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/net.h"

namespace plat {

namespace {

// Holds packets and connection events in one queue until their due time, to imitate a slow and
// lossy network around another transport. Queue draws delay, loss, duplication and reordering;
// Release hands due outgoing packets to the wrapped transport, and Poll gives due incoming events
// to the caller. No thread or timer runs here, so held packets move on only when the owner calls
// Poll, Send, Flush or Disconnect.
struct tdelayed {
  uint32_t due = 0;
  uint64_t order = 0;
  bool outgoing = false;
  NetEvent event;
};

class ConditionedTransport final : public NetTransport {
 public:
  ConditionedTransport(std::unique_ptr<NetTransport> inner, const NetConditions& c, uint32_t seed)
      : inner_(std::move(inner)), c_(c), random_(seed) {}

  bool Listen(uint16_t port, std::string& error) override { return inner_->Listen(port, error); }
  bool Connect(const std::string& address, uint16_t port, std::string& error) override {
    return inner_->Connect(address, port, error);
  }

  // Release comes first so that outgoing packets leave even when the caller only polls. An
  // incoming event's delay counts from the poll that takes it out of inner_.
  bool Poll(NetEvent& event) override {
    Release();
    NetEvent in;
    // What arrived goes through the conditions; connection events keep their place in line.
    while (inner_->Poll(in)) {
      if (in.type == NetEvent::Received) {
        Queue(std::move(in), false);
      } else {
        Queue(std::move(in), false, true);
      }
    }
    const uint32_t now = NetNowMs();
    for (size_t i = 0; i < queue_.size(); ++i) {
      // The signed difference survives the 32-bit clock's wrap: with now 5 and due 4294967290 it
      // is 11, so the event is due. Of two due events, the one queued first comes out first.
      if (queue_[i].outgoing || static_cast<int32_t>(now - queue_[i].due) < 0) continue;
      event = std::move(queue_[i].event);
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    return false;
  }

  void Send(uint32_t peer, NetChannel channel, const uint8_t* data, size_t size) override {
    NetEvent ev;
    ev.type = NetEvent::Received;
    ev.peer = peer;
    ev.channel = channel;
    ev.data.assign(data, data + size);
    Queue(std::move(ev), true);
    Release();
  }

  void Flush() override {
    Release();
    inner_->Flush();
  }
  void Disconnect(uint32_t peer) override {
    // What is still held back for the peer goes first, as the connection's end would wait for it.
    for (tdelayed& d : queue_)
      if (d.outgoing && d.event.peer == peer) d.due = NetNowMs();
    Release();
    inner_->Disconnect(peer);
  }

 private:
  // Draws 0 to 99, so a pct of 5 hits on 0 to 4 and 100 hits every time; 0 draws nothing.
  bool Chance(int pct) { return pct > 0 && static_cast<int>(random_() % 100) < pct; }

  // In order per direction and channel for the reliable channel and connection events; the
  // unsequenced channel may be lost, doubled and overtaken.
  void Queue(NetEvent&& ev, bool outgoing, bool control = false) {
    const bool ordered = control || ev.channel == NetChannel::Reliable;
    const uint32_t now = NetNowMs();
    int delay = c_.delayMs;
    // A jitter of 10 draws 0 to 20 and takes off 10, so a delay of 50 becomes 40 to 60. A jitter
    // above the delay can give a negative sum, hence the clamp.
    if (c_.jitterMs > 0) delay += static_cast<int>(random_() % (2 * c_.jitterMs + 1)) - c_.jitterMs;
    if (delay < 0) delay = 0;
    if (ordered) {
      uint32_t& last = outgoing ? lastOrderedOut_ : lastOrderedIn_;
      uint32_t due = now + static_cast<uint32_t>(delay);
      // Never due before the ordered entry ahead of it: with last at 1060, an entry drawn for 1045
      // waits until 1060 too, and its place in the queue keeps it second.
      if (static_cast<int32_t>(due - last) < 0) due = last;
      last = due;
      queue_.push_back({due, ++order_, outgoing, std::move(ev)});
      return;
    }
    if (Chance(c_.lossPct)) return;
    // Held back: overtaken by the packets that follow it.
    if (Chance(c_.reorderPct)) delay += 2 * c_.jitterMs + 20;
    // The copy falls due 5 ms after the original and has to be made before ev is moved away.
    if (Chance(c_.duplicatePct))
      queue_.push_back({now + static_cast<uint32_t>(delay) + 5, ++order_, outgoing, ev});
    queue_.push_back({now + static_cast<uint32_t>(delay), ++order_, outgoing, std::move(ev)});
  }

  void Release() {
    const uint32_t now = NetNowMs();
    for (size_t i = 0; i < queue_.size();) {
      tdelayed& d = queue_[i];
      if (d.outgoing && static_cast<int32_t>(now - d.due) >= 0) {
        inner_->Send(d.event.peer, d.event.channel, d.event.data.data(), d.event.data.size());
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }

  std::unique_ptr<NetTransport> inner_;
  NetConditions c_;
  std::mt19937 random_;
  std::vector<tdelayed> queue_;
  uint64_t order_ = 0;
  uint32_t lastOrderedOut_ = 0, lastOrderedIn_ = 0;
};

bool Field(const std::string& value, int max, int& out) {
  // Six characters at most keep strtol within the range of long; the check of *end turns down
  // trailing text, as in "5ms".
  if (value.empty() || value.size() > 6) return false;
  char* end = nullptr;
  long v = std::strtol(value.c_str(), &end, 10);
  if (*end || v < 0 || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// In "delay=50,loss=5" the first comma is at 8, so the next item starts at 9. A repeated key keeps
// its last value. Empty text or a trailing comma gives an item without '=', which is refused;
// fields read before a refusal stay set in out.
bool ParseNetConditions(const std::string& text, NetConditions& out, std::string& why) {
  out = NetConditions{};
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq), value = eq == std::string::npos ? "" : item.substr(eq + 1);
    bool ok = eq != std::string::npos;
    if (ok && key == "delay")
      ok = Field(value, 10000, out.delayMs);
    else if (ok && key == "jitter")
      ok = Field(value, 10000, out.jitterMs);
    else if (ok && key == "loss")
      ok = Field(value, 100, out.lossPct);
    else if (ok && key == "duplicate")
      ok = Field(value, 100, out.duplicatePct);
    else if (ok && key == "reorder")
      ok = Field(value, 100, out.reorderPct);
    else
      ok = false;
    if (!ok) {
      why = "bad network condition \"" + item + "\" (delay=MS,jitter=MS,loss=PCT,duplicate=PCT,reorder=PCT)";
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

std::unique_ptr<NetTransport> WithConditions(std::unique_ptr<NetTransport> inner, const NetConditions& c,
                                             uint32_t seed) {
  return std::make_unique<ConditionedTransport>(std::move(inner), c, seed);
}

}  // namespace plat
