// drovane.exe of the Windows build under Wine on the X display the test
// script started (Xvfb), driven from outside by window_driver.exe (which
// the Windows build makes from this folder), with the share-service
// simulator on loopback answering its conversions; the simulator holds every
// answer until the driver makes a release file, so that the driver can look
// at the window while a conversion is on its way. The driver runs once in
// each of three locales, whose ANSI code pages differ (GBK, Western
// European, Japanese): the window must read the same in all of them. Its own
// GoogleTest output, shown on failure, names each check that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "convert/link_forms.h"
#include "simulator/sample_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/scoped_environment.h"
#include "testsupport/scratch_folder.h"

namespace drovane::testing {
namespace {

// Whether the driver printed line, which Wine's console ends with CR LF.
bool printed(const std::string& out, const std::string& line) {
  for (std::size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) {
    const std::size_t end = at + line.size();
    if ((at == 0 || out[at - 1] == '\n') && (end == out.size() || out[end] == '\r' || out[end] == '\n')) return true;
  }
  return false;
}

using simulator::SampleShares;

// Every run under Wine is bounded so that a test's runs, with the
// simulator's start, end well inside CTest's 180 s for a Wine test
// (CMakePresets.json): a hung window is then ended here, and the test
// reports it with the driver's output, instead of CTest killing the test
// and leaving Wine running. A driver run normally takes some 30 s in a
// locale and 15 s at a DPI; a registry change a second or two.
constexpr std::chrono::seconds LocaleRunLimit{150};
constexpr std::chrono::seconds DpiRunLimit{100};
constexpr std::chrono::seconds RegistryChangeLimit{30};
constexpr std::chrono::seconds WindowlessRunLimit{120};

// Wine shows the Linux file system as drive Z:.
std::string windowsPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

class WindowUnderWine : public ProxyFreeTest {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display, e.g. Xvfb (scripts/test-windows.sh starts one)";
  }

  // The simulator holds each answer until the release file, which does not
  // exist yet, is made: the driver makes it once it has looked at the window
  // during a conversion, or before any conversion that needs its answer at
  // once. The driver is given the file as its last argument.
  std::optional<RunningSimulator> startHeldSimulator() {
    return RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--hold-until", releaseFile().string()});
  }
  std::filesystem::path releaseFile() const { return scratch_ / "answers-released"; }

 private:
  ScratchFolder scratch_{"window-wine"};
};

struct Locale {
  const char* name;
  const char* codePage;  // the ANSI code page Wine makes of it
};

class WindowInLocale : public WindowUnderWine, public ::testing::WithParamInterface<Locale> {};

TEST_P(WindowInLocale, LaysOutConvertsCopiesAndClosesOnEsc) {
  ScopedEnvironment environment;
  environment.set("DROVANE_WINE_LOCALE", GetParam().name);
  std::optional<RunningSimulator> simulator = startHeldSimulator();
  ASSERT_TRUE(simulator) << "the simulator did not start";
  const auto& first = SampleShares[0];
  const auto& second = SampleShares[1];
  const ProcessResult run = runProcess(
      DROVANE_WINE_RUN,
      {DROVANE_WINDOW_DRIVER, windowsPath(DROVANE_WINDOW_EXE), simulator->shortLinkTo(first),
       makeLongLink(first.id, first.key), simulator->longLinkTo(second), makeShortLink(second.code),
       windowsPath(releaseFile().string())},
      "", LocaleRunLimit);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[       OK ] DrovaneWindow.EscapeEndsTheProgramWithZero"), std::string::npos)
      << "the driver did not run its Esc test\n" << run.out;
  EXPECT_TRUE(printed(run.out, "window DPI: 96")) << "not at 96 DPI\n" << run.out;
  EXPECT_TRUE(printed(run.out, "ANSI code page: " + std::string(GetParam().codePage)))
      << "not in the locale's code page\n" << run.out;
}

// The screen's DPI as Wine takes it from the prefix: every window started
// after the change draws at it.
void setPrefixDpi(int dpi) {
  const ProcessResult run = runProcess(
      DROVANE_WINE_RUN,
      {"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"},
      "", RegistryChangeLimit);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
}

// The window's size and its controls' places at a higher DPI;
// the prefix goes back to 96 DPI whatever happened.
class WindowAtDpi : public WindowUnderWine, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override { setPrefixDpi(96); }
};

TEST_P(WindowAtDpi, ScalesItsLayoutAndFont) {
  ASSERT_NO_FATAL_FAILURE(setPrefixDpi(GetParam()));
  // None of these driver tests converts; any that did would release the
  // answers first.
  std::optional<RunningSimulator> simulator = startHeldSimulator();
  ASSERT_TRUE(simulator) << "the simulator did not start";
  const auto& first = SampleShares[0];
  const ProcessResult run = runProcess(
      DROVANE_WINE_RUN,
      {DROVANE_WINDOW_DRIVER,
       "--gtest_filter=DrovaneWindow.IsCentred*:DrovaneWindow.ControlsSit*:DrovaneWindow.Escape*",
       windowsPath(DROVANE_WINDOW_EXE), simulator->shortLinkTo(first), makeLongLink(first.id, first.key),
       simulator->shortLinkTo(first), makeShortLink(first.code), windowsPath(releaseFile().string())},
      "", DpiRunLimit);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(printed(run.out, "window DPI: " + std::to_string(GetParam())))
      << "the window did not draw at the prefix's DPI\n" << run.out;
  EXPECT_NE(run.out.find("[  PASSED  ] 3 tests"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(ScreenDpi, WindowAtDpi, ::testing::Values(144, 192));

INSTANTIATE_TEST_SUITE_P(CodePages, WindowInLocale,
                         ::testing::Values(Locale{"zh_CN.UTF-8", "936"}, Locale{"en_US.UTF-8", "1252"},
                                           Locale{"ja_JP.UTF-8", "932"}),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 5); });

// The test build of drovane.exe in which no window can be made.
TEST_F(WindowUnderWine, ReportsAWindowThatCannotBeMadeAndExitsWithMinusOne) {
  const ProcessResult run = runProcess(
      DROVANE_WINE_RUN, {DROVANE_WINDOW_DRIVER, "--without-window", windowsPath(DROVANE_WITHOUT_WINDOW_EXE)}, "",
      WindowlessRunLimit);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[       OK ] WindowlessBuild.ReportsTheFailureInABoxAndEndsWithMinusOne"), std::string::npos)
      << "the driver did not run its test\n" << run.out;
}

}  // namespace
}  // namespace drovane::testing
