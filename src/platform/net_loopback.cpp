// Two transports joined in memory, for tests of the session without sockets.
#include <deque>
#include <memory>

#include "platform/net.h"

namespace plat {

namespace {

// Joins two transport ends through one shared link with a queue for each reader, so both sides of
// a session can run in one process. Listen on a must come before Connect on b; Send then puts an
// event on the other end's queue, and Poll takes from the end's own. Both ends hold the link, so
// its queues outlive either of them. Nothing is locked: both ends belong on one thread.
struct tlink {
  std::deque<NetEvent> toA, toB;
  bool listening = false;
  bool connected = false;
};

class LoopbackEnd final : public NetTransport {
 public:
  LoopbackEnd(std::shared_ptr<tlink> link, bool isA) : link_(std::move(link)), isA_(isA) {}
  // Only the surviving end is told, and only while still connected, so an earlier Disconnect is
  // not reported twice.
  ~LoopbackEnd() override {
    if (link_->connected) {
      link_->connected = false;
      NetEvent ev;
      ev.type = NetEvent::Disconnected;
      ev.peer = 1;
      Other().push_back(ev);
    }
  }
  bool Listen(uint16_t, std::string&) override {
    link_->listening = isA_;
    return true;
  }
  bool Connect(const std::string&, uint16_t, std::string& error) override {
    if (isA_ || !link_->listening) {
      error = "nobody listens";
      return false;
    }
    link_->connected = true;
    NetEvent ev;
    ev.type = NetEvent::Connected;
    ev.peer = 1;
    link_->toA.push_back(ev);
    link_->toB.push_back(ev);
    return true;
  }
  bool Poll(NetEvent& event) override {
    std::deque<NetEvent>& q = isA_ ? link_->toA : link_->toB;
    if (q.empty()) return false;
    event = std::move(q.front());
    q.pop_front();
    return true;
  }
  void Send(uint32_t, NetChannel channel, const uint8_t* data, size_t size) override {
    if (!link_->connected) return;
    NetEvent ev;
    ev.type = NetEvent::Received;
    ev.peer = 1;
    ev.channel = channel;
    ev.data.assign(data, data + size);
    Other().push_back(std::move(ev));
  }
  void Flush() override {}
  // Both ends get the event, the caller too. It queues behind what was sent before, so earlier
  // packets can still be polled.
  void Disconnect(uint32_t) override {
    if (!link_->connected) return;
    link_->connected = false;
    NetEvent ev;
    ev.type = NetEvent::Disconnected;
    ev.peer = 1;
    link_->toA.push_back(ev);
    link_->toB.push_back(ev);
  }

 private:
  std::deque<NetEvent>& Other() { return isA_ ? link_->toB : link_->toA; }
  std::shared_ptr<tlink> link_;
  bool isA_;
};

}  // namespace

LoopbackPair CreateLoopbackPair() {
  auto link = std::make_shared<tlink>();
  return {std::make_unique<LoopbackEnd>(link, true), std::make_unique<LoopbackEnd>(link, false)};
}

}  // namespace plat
