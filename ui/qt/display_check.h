// Whether the window can reach a display server before QApplication tries:
// Qt ends the process with abort() and a message about its platform plugins
// when it cannot, which tells a user started without a display nothing.
#pragma once

#include <string>
#include <vector>

struct xcb_connection_t;

namespace drovane {

// The X connection the check opened, held until the program's own is open.
// An X server that loses its last client resets itself, and a connection
// made meanwhile waits for the reset or is refused; on a server that nothing
// else uses (a virtual one, a kiosk's) the check's connection would be that
// last client, a moment before Qt connects.
class HeldDisplayConnection {
 public:
  HeldDisplayConnection() = default;
  ~HeldDisplayConnection() { release(); }
  HeldDisplayConnection(const HeldDisplayConnection&) = delete;
  HeldDisplayConnection& operator=(const HeldDisplayConnection&) = delete;

  void hold(xcb_connection_t* connection);
  void release();

 private:
  xcb_connection_t* connection_ = nullptr;
};

// The Qt platforms that QApplication would try, in its order: the value of
// the last "-platform NAME" argument (Qt takes "--platform" alike), else QT_QPA_PLATFORM, else wayland before xcb in
// a Wayland session, else xcb. Each entry is the name alone, its ":options"
// taken off. arguments start with the program's name.
std::vector<std::string> platformsToTry(const std::vector<std::string>& arguments);

// Empty when one of platforms can reach its display server now; otherwise
// why none can, in a few words for the line "drovane: cannot connect to a
// display ...". xcb is tried by opening an X connection to DISPLAY (its
// authorisation included), wayland by connecting to the compositor's socket
// (WAYLAND_DISPLAY, "wayland-0" by default, under XDG_RUNTIME_DIR); any other
// platform (offscreen, vnc, eglfs...) needs no display server and counts as
// reachable. The X connection of a reachable display goes to held when one
// is given, and is closed at once when not.
std::string unreachableDisplayReason(const std::vector<std::string>& platforms,
                                     HeldDisplayConnection* held = nullptr);

}  // namespace drovane
