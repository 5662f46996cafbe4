/*
 * Works out which Qt platforms the program will try and checks each one's display server before Qt
 * starts. platformsToTry reads the command line, then QT_QPA_PLATFORM, then XDG_SESSION_TYPE.
 * unreachableDisplayReason walks that list in order through platformProblem: an X connection is
 * opened for xcb, and the compositor socket is dialled for any name starting with "wayland". The
 * walk stops at the first platform that answers. A working X connection is handed to
 * HeldDisplayConnection instead of being closed, and it stays open until release() or destruction.
 */
#include "ui/qt/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace drovane {
namespace {

// Unset and set-but-empty both come back as "", so callers treat the two alike.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Splits on ';' and drops each entry's ":options". Entries with an empty name are skipped, so
// "wayland-egl:nocsd;xcb;" gives {"wayland-egl", "xcb"}, and the trailing ';' leaves an empty rest
// that ends the loop.
std::vector<std::string> splitPlatformList(std::string_view list) {
  std::vector<std::string> platforms;
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view entry = list.substr(0, end);
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (!name.empty()) platforms.emplace_back(name);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return platforms;
}

std::string x11Problem(HeldDisplayConnection* held) {
  const std::string display = environmentValue("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  // xcb_connect hands back a connection object even when it fails, so the error is read from it
  // and the object still has to be disconnected.
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return "no X server answers at DISPLAY=" + display;
  }
  if (held) {
    held->hold(connection);
  } else {
    xcb_disconnect(connection);
  }
  return "";
}

bool unixSocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // The address starts zeroed, so a path shorter than sun_path keeps a terminating NUL after the
  // copy. A path that would fill it is refused as unreachable.
  if (path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return false;
  const bool connected = connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(socketFd);
  return connected;
}

std::string waylandProblem() {
  std::string name = environmentValue("WAYLAND_DISPLAY");
  if (name.empty()) name = "wayland-0";
  std::string path = name;
  // An absolute WAYLAND_DISPLAY is used as the socket path itself and needs no XDG_RUNTIME_DIR.
  if (name.front() != '/') {
    const std::string runtimeDir = environmentValue("XDG_RUNTIME_DIR");
    if (runtimeDir.empty()) return "XDG_RUNTIME_DIR is not set for WAYLAND_DISPLAY=" + name;
    path = runtimeDir + "/" + name;
  }
  return unixSocketAnswers(path) ? "" : "no Wayland compositor answers at " + path;
}

std::string platformProblem(const std::string& platform, HeldDisplayConnection* held) {
  if (platform == "xcb") return x11Problem(held);
  // The prefix test covers variants such as "wayland-egl". Platforms other than these two need no
  // server and count as reachable.
  if (platform.starts_with("wayland")) return waylandProblem();
  return "";
}

}  // namespace

std::vector<std::string> platformsToTry(const std::vector<std::string>& arguments) {
  const std::string* platformArgument = nullptr;
  // Starts after the program's name and stops one short of the end, so a trailing flag with no
  // value is ignored. The ++i consumes the value, so "-platform -platform offscreen" yields
  // "-platform". A later flag overrides an earlier one.
  for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-platform" || arguments[i] == "--platform") platformArgument = &arguments[++i];
  }
  if (platformArgument) return splitPlatformList(*platformArgument);
  const std::string chosen = environmentValue("QT_QPA_PLATFORM");
  if (!chosen.empty()) return splitPlatformList(chosen);
  if (environmentValue("XDG_SESSION_TYPE") == "wayland") return {"wayland", "xcb"};
  return {"xcb"};
}

void HeldDisplayConnection::hold(xcb_connection_t* connection) {
  // Any connection already held is closed first, so at most one stays open.
  release();
  connection_ = connection;
}

void HeldDisplayConnection::release() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
  connection_ = nullptr;
}

std::string unreachableDisplayReason(const std::vector<std::string>& platforms, HeldDisplayConnection* held) {
  std::string reasons;
  for (const std::string& platform : platforms) {
    const std::string problem = platformProblem(platform, held);
    // The first reachable platform ends the check. If that platform is xcb, its connection has
    // already gone to held.
    if (problem.empty()) return "";
    // Failures are joined with "; " in list order, e.g. "DISPLAY is not set; no Wayland compositor
    // answers at …".
    reasons += (reasons.empty() ? "" : "; ") + problem;
  }
  // Only an empty list reaches this text, since every failing platform adds a non-empty reason.
  return reasons.empty() ? "no platform to show the window on" : reasons;
}

}  // namespace drovane
