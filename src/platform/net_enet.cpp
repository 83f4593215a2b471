// The ENet transport: channel 0 reliable, channel 1 unsequenced.
#include "platform/net.h"

#include <enet/enet.h>

#include <chrono>
#include <map>
#include <thread>

namespace plat {

namespace {

// No packet of ours comes near this; ENet's own default (32 MB) would let a peer make us buffer
// a fragmented monster.
constexpr size_t kMaxPacket = 4096;
constexpr size_t kMaxPeers = 4;

class EnetLibrary {
 public:
  EnetLibrary() { ok = enet_initialize() == 0; }
  ~EnetLibrary() {
    if (ok) enet_deinitialize();
  }
  bool ok = false;
};

// Starts ENet on the first call and shuts it down at program exit; a failed start is remembered
// and not tried again.
bool EnetReady() {
  static EnetLibrary library;
  return library.ok;
}

// Each peer carries our number in ENet's data slot and peers_ maps the number back, so callers
// never handle an ENetPeer. Listen or Connect makes the host; until then Poll and Flush do
// nothing.
class EnetTransport final : public NetTransport {
 public:
  ~EnetTransport() override {
    if (!host_) return;
    // A reset drops the connection at once, without telling the other side.
    for (auto& [id, peer] : peers_) enet_peer_reset(peer);
    enet_host_destroy(host_);
  }

  bool Listen(uint16_t port, std::string& error) override {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    return Create(&address, error);
  }

  bool Connect(const std::string& name, uint16_t port, std::string& error) override {
    // A host made without an address only serves outgoing connections. It is kept for the next
    // attempt if this one fails.
    if (!host_ && !Create(nullptr, error)) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, name.c_str()) != 0) {
      error = "unknown address " + name;
      return false;
    }
    address.port = port;
    ENetPeer* peer = enet_host_connect(host_, &address, 2, 0);
    if (!peer) {
      error = "no free connection";
      return false;
    }
    Number(peer);
    return true;
  }

  bool Poll(NetEvent& out) override {
    if (!host_) return false;
    ENetEvent ev;
    // A timeout of 0 takes what is there without waiting. The same call also sends what is queued,
    // so regular polling keeps connections going.
    while (enet_host_service(host_, &ev, 0) > 0) {
      out = NetEvent{};
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          out.type = NetEvent::Connected;
          out.peer = Number(ev.peer);
          return true;
        case ENET_EVENT_TYPE_RECEIVE:
          out.type = NetEvent::Received;
          out.peer = Number(ev.peer);
          out.channel = ev.channelID == 0 ? NetChannel::Reliable : NetChannel::Unsequenced;
          out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
          // A received packet is ours to free, so its bytes are copied out before it is destroyed.
          enet_packet_destroy(ev.packet);
          return true;
        case ENET_EVENT_TYPE_DISCONNECT:
          out.type = NetEvent::Disconnected;
          // The number is read before the slot is cleared, or Number would hand out a new one.
          // ENet reuses its peers: with data null, the next connection on this one gets a fresh
          // number.
          out.peer = Number(ev.peer);
          peers_.erase(out.peer);
          ev.peer->data = nullptr;
          return true;
        default:
          break;
      }
    }
    return false;
  }

  void Send(uint32_t peer, NetChannel channel, const uint8_t* data, size_t size) override {
    auto it = peers_.find(peer);
    if (it == peers_.end() || size > kMaxPacket) return;
    const bool reliable = channel == NetChannel::Reliable;
    ENetPacket* packet =
        enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!packet) return;
    // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
    // free.
    if (enet_peer_send(it->second, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
  }

  void Flush() override {
    if (host_) enet_host_flush(host_);
  }

  void Disconnect(uint32_t peer) override {
    auto it = peers_.find(peer);
    // The peer stays in peers_ until Poll meets its disconnect event.
    if (it != peers_.end()) enet_peer_disconnect_later(it->second, 0);
  }

 private:
  bool Create(const ENetAddress* address, std::string& error) {
    if (!EnetReady()) {
      error = "the network library did not start";
      return false;
    }
    host_ = enet_host_create(address, kMaxPeers, 2, 0, 0);
    if (!host_) {
      error = address ? "port " + std::to_string(address->port) + " cannot be opened (in use?)"
                      : "no network socket to be had";
      return false;
    }
    host_->maximumPacketSize = kMaxPacket;
    // 64 packets of 4096 bytes: a peer can have 262144 bytes waiting for delivery.
    host_->maximumWaitingData = 64 * kMaxPacket;
    return true;
  }

  // Our number for an ENet peer: kept in the peer's data slot, never reused.
  uint32_t Number(ENetPeer* peer) {
    if (!peer->data) {
      // Counting starts at 1, since a 0 in the slot reads as not yet numbered.
      const uint32_t n = ++lastNumber_;
      peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(n));
      peers_[n] = peer;
    }
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
  }

  ENetHost* host_ = nullptr;
  std::map<uint32_t, ENetPeer*> peers_;
  uint32_t lastNumber_ = 0;
};

}  // namespace

std::unique_ptr<NetTransport> CreateEnetTransport() {
  return std::make_unique<EnetTransport>();
}

// Counts from the first call and wraps after 2^32 ms, about 49.7 days, so two times are compared
// by their signed difference.
uint32_t NetNowMs() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void NetSleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
