// XDND source: one drop, one file.
#include "support/xdnd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// file:// URI with everything but unreserved characters and '/' percent-encoded.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  // text/uri-list ends each line with CR LF, even a single one.
  return uri + "\r\n";
}

}  // namespace

bool DropFileOnto(const std::string& display, unsigned long window, int x, int y, const std::string& path,
                  std::string& why) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) {
    why = "no display " + display;
    return false;
  }
  const Window target = window;
  // This window is never mapped. It stands for the drag source in each message and owns the
  // selection; the target's replies and requests reach this connection without selecting any
  // events.
  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"), position = atom("XdndPosition"),
             status = atom("XdndStatus"), drop = atom("XdndDrop"), finished = atom("XdndFinished"),
             selection = atom("XdndSelection"), copy = atom("XdndActionCopy"),
             uriList = atom("text/uri-list");
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long version = 0;
  if (XGetWindowProperty(d, target, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data && count == 1) {
    // The property holds the XDND version the window supports. Xlib hands out format 32 data as an
    // array of long, even where long has 64 bits.
    version = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  if (version == 0) {
    why = "the window takes no drops";
    XCloseDisplay(d);
    return false;
  }
  // Ownership comes before the first message, since the target fetches the file name by asking the
  // selection's owner.
  XSetSelectionOwner(d, selection, source, CurrentTime);
  auto send = [&](Atom message, long l1, long l2, long l3, long l4) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.format = 32;
    e.xclient.message_type = message;
    e.xclient.data.l[0] = static_cast<long>(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
  };
  // The protocol version sits in the top byte: version 5 gives 0x05000000. The low bit stays 0,
  // which says that the types offered fit into the three slots of this message.
  send(enter, (version > 5 ? 5 : version) << 24, static_cast<long>(uriList), 0, 0);
  // The point is packed into one value in root coordinates: (400, 300) gives 0x0190012C.
  send(position, 0, (x << 16) | y, CurrentTime, static_cast<long>(copy));
  const std::string uri = FileUri(path);
  bool dropped = false, done = false;
  // The reason is set in advance and cleared only by XdndFinished, so running out of time returns
  // false with this text.
  why = "the drop was not finished";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    while (!done && XPending(d)) {
      XEvent r;
      XNextEvent(d, &r);
      // The target may send more than one status; only the first may trigger the drop. Bit 0 of
      // l[1] tells whether it accepts.
      if (r.type == ClientMessage && r.xclient.message_type == status && !dropped) {
        if (!(r.xclient.data.l[1] & 1)) {
          why = "the window refuses the drop";
          done = true;
          break;
        }
        send(drop, 0, CurrentTime, 0, 0);
        dropped = true;
      } else if (r.type == SelectionRequest) {
        const XSelectionRequestEvent& q = r.xselectionrequest;
        // The data must be on the requestor's window before the SelectionNotify below tells it to
        // look there.
        XChangeProperty(d, q.requestor, q.property, q.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uri.data()), static_cast<int>(uri.size()));
        XEvent s;
        std::memset(&s, 0, sizeof s);
        s.xselection.type = SelectionNotify;
        s.xselection.display = d;
        s.xselection.requestor = q.requestor;
        s.xselection.selection = q.selection;
        s.xselection.target = q.target;
        s.xselection.property = q.property;
        s.xselection.time = q.time;
        XSendEvent(d, q.requestor, False, NoEventMask, &s);
        XFlush(d);
      } else if (r.type == ClientMessage && r.xclient.message_type == finished) {
        // The target has fetched what it needs, so the source window and the selection may go now.
        why.clear();
        done = true;
      }
    }
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XDestroyWindow(d, source);
  XCloseDisplay(d);
  return why.empty();
}
