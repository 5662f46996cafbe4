// Which Qt platforms the window would try, and whether their display servers
// answer, against a loopback Unix socket standing in for a compositor.
#include "ui/qt/display_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <thread>
#include <filesystem>

#include "testsupport/scoped_environment.h"

namespace drovane {
namespace {

using Platforms = std::vector<std::string>;

// A listening Unix socket at a path, closed when it goes.
class ListeningSocket {
 public:
  // The path is cut to fit sun_path with a NUL left over. If bind or listen fails, fd_ becomes -1
  // and listening() reports false.
  explicit ListeningSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd_, 4) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~ListeningSocket() {
    if (fd_ >= 0) close(fd_);
  }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  bool listening() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// An X display number that no server on this machine holds.
std::string unusedXDisplay() {
  // Counts up from a fixed starting number, with no upper bound, to the first display that has
  // neither a lock file nor a socket under /tmp.
  for (int number = 4711;; ++number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
    if (!std::filesystem::exists(lock) && !std::filesystem::exists(socketPath)) return ":" + std::to_string(number);
  }
}

// A virtual X server of the test's own, which no other client uses: it
// resets itself whenever its last client goes, as such servers do.
class OwnXServer {
 public:
  // Xvfb is looked up on PATH, with TCP listening off. The constructor then waits up to 200 × 50
  // ms, about 10 s, for the display's socket to appear.
  OwnXServer() : display_(unusedXDisplay()) {
    std::vector<std::string> words{"Xvfb", display_, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    const std::string socketPath = "/tmp/.X11-unix/X" + display_.substr(1);
    for (int wait = 0; pid_ > 0 && wait < 200 && !std::filesystem::exists(socketPath); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The server counts as up only when the spawn succeeded and its socket exists. Otherwise the
    // test skips.
    up_ = pid_ > 0 && std::filesystem::exists(socketPath);
  }
  ~OwnXServer() {
    if (pid_ <= 0) return;
    // SIGTERM, then waitpid reaps the child so no zombie is left after the test.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  bool up() const { return up_; }
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  pid_t pid_ = -1;
  bool up_ = false;
};

// The check's connection is held until released, so the connections made
// right after it, as Qt's is, find the server up instead of resetting.
TEST(DisplayCheck, HoldsItsXConnectionSoTheServerDoesNotResetUnderTheNextOne) {
  OwnXServer server;
  if (!server.up()) GTEST_SKIP() << "no Xvfb to start";
  testing::ScopedEnvironment environment;
  environment.set("DISPLAY", server.display());
  HeldDisplayConnection held;
  // The check succeeds and leaves its connection in held, so the server is never left without a
  // client.
  ASSERT_EQ(unreachableDisplayReason({"xcb"}, &held), "");
  // Each new connection is dropped again at once. With held open, none of these drops leaves the
  // server clientless, so the next connect must find it answering.
  for (int attempt = 0; attempt < 20; ++attempt) {
    xcb_connection_t* next = xcb_connect(server.display().c_str(), nullptr);
    EXPECT_EQ(xcb_connection_has_error(next), 0) << "attempt " << attempt;
    xcb_disconnect(next);
  }
  // Closed here while the server is still running.
  held.release();
}

// The less obvious cases: a value after a flag is never read as a flag itself, a trailing
// "-platform" falls through to QT_QPA_PLATFORM, and the first argument is taken as the program
// name even when it is "-platform".
TEST(DisplayCheck, PlatformsFollowTheArgumentThenTheEnvironmentThenTheSession) {
  const struct {
    std::vector<std::string> arguments;
    const char* qpaPlatform;
    const char* sessionType;
    Platforms expected;
  } cases[] = {
      {{"drovane"}, nullptr, nullptr, {"xcb"}},
      {{"drovane"}, nullptr, "x11", {"xcb"}},
      {{"drovane"}, nullptr, "wayland", {"wayland", "xcb"}},
      {{"drovane"}, "offscreen", "wayland", {"offscreen"}},
      {{"drovane"}, "wayland-egl:nocsd;xcb;", nullptr, {"wayland-egl", "xcb"}},
      {{"drovane", "-platform", "minimal"}, "offscreen", nullptr, {"minimal"}},
      {{"drovane", "--platform", "offscreen", "-platform", "xcb"}, "offscreen", nullptr, {"xcb"}},
      {{"drovane", "-platform", "-platform", "offscreen"}, nullptr, nullptr, {"-platform"}},
      {{"drovane", "-platform"}, "vnc", nullptr, {"vnc"}},
      {{"-platform", "xcb"}, nullptr, nullptr, {"xcb"}},
  };
  for (const auto& c : cases) {
    testing::ScopedEnvironment environment;
    // Each variable is set or cleared explicitly in every case, so the environment the tests run
    // in cannot change the result.
    c.qpaPlatform ? environment.set("QT_QPA_PLATFORM", c.qpaPlatform) : environment.clear("QT_QPA_PLATFORM");
    c.sessionType ? environment.set("XDG_SESSION_TYPE", c.sessionType) : environment.clear("XDG_SESSION_TYPE");
    EXPECT_EQ(platformsToTry(c.arguments), c.expected) << (c.qpaPlatform ? c.qpaPlatform : "(unset)");
  }
}

TEST(DisplayCheck, ReasonNamesWhatNoServerAnswersAt) {
  QTemporaryDir runtimeDir;
  ASSERT_TRUE(runtimeDir.isValid());
  const std::string runtime = runtimeDir.path().toStdString();
  // The listening socket stands in for a compositor at runtime/wayland-7. wayland-8 and wayland-0
  // have nothing listening there.
  ListeningSocket compositor(runtime + "/wayland-7");
  ASSERT_TRUE(compositor.listening());
  const std::string compositorPath = runtime + "/wayland-7";
  // A display with no server, so the xcb case fails at connect rather than at the DISPLAY check.
  const std::string noX = unusedXDisplay();

  const struct {
    Platforms platforms;
    const char* display;
    const char* waylandDisplay;
    bool runtimeDirSet;
    std::string expected;
  } cases[] = {
      {{"xcb"}, nullptr, nullptr, true, "DISPLAY is not set"},
      {{"xcb"}, "", nullptr, true, "DISPLAY is not set"},
      {{"xcb"}, noX.c_str(), nullptr, true, "no X server answers at DISPLAY=" + noX},
      {{"wayland"}, nullptr, "wayland-7", true, ""},
      {{"wayland-egl"}, nullptr, compositorPath.c_str(), false, ""},
      {{"wayland"}, nullptr, "wayland-8", true, "no Wayland compositor answers at " + runtime + "/wayland-8"},
      {{"wayland"}, nullptr, nullptr, true, "no Wayland compositor answers at " + runtime + "/wayland-0"},
      {{"wayland"}, nullptr, "wayland-7", false, "XDG_RUNTIME_DIR is not set for WAYLAND_DISPLAY=wayland-7"},
      {{"wayland", "xcb"}, nullptr, "wayland-7", true, ""},
      {{"xcb", "wayland"}, nullptr, "wayland-8", true,
       "DISPLAY is not set; no Wayland compositor answers at " + runtime + "/wayland-8"},
      {{"offscreen"}, nullptr, nullptr, false, ""},
      {{"xcb", "minimal"}, nullptr, nullptr, false, ""},
      {{}, nullptr, nullptr, true, "no platform to show the window on"},
  };
  // The cases also pin that an empty DISPLAY counts as unset, that an absolute WAYLAND_DISPLAY
  // works without XDG_RUNTIME_DIR, and that "minimal" after a failing "xcb" makes the whole list
  // reachable.
  for (const auto& c : cases) {
    testing::ScopedEnvironment environment;
    c.display ? environment.set("DISPLAY", c.display) : environment.clear("DISPLAY");
    c.waylandDisplay ? environment.set("WAYLAND_DISPLAY", c.waylandDisplay) : environment.clear("WAYLAND_DISPLAY");
    c.runtimeDirSet ? environment.set("XDG_RUNTIME_DIR", runtime) : environment.clear("XDG_RUNTIME_DIR");
    // The first platform is printed with a failure, to tell the cases apart.
    EXPECT_EQ(unreachableDisplayReason(c.platforms), c.expected) << (c.platforms.empty() ? "" : c.platforms[0]);
  }
}

}  // namespace
}  // namespace drovane
