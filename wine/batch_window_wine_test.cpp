// drovane.exe's batch window under Wine on the X display the test script
// started (Xvfb), driven from outside by batch_window_driver.exe (which the
// Windows build makes from this folder), with the share-service simulator
// on loopback answering every share link. The driver is handed a forum
// post of short and long links among Chinese text, and the converted links
// it must copy, in the post's order. Its own GoogleTest output, shown on
// failure, names each check that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include "convert/link_forms.h"
#include "simulator/made_up_shares.h"
#include "testsupport/child_process.h"
#include "testsupport/net/proxy_free_test.h"
#include "testsupport/scratch_folder.h"

namespace drovane::testing {
namespace {

// Well inside CTest's 180 s for a Wine test (CMakePresets.json): a hung
// window is ended here, and the test reports it with the driver's output.
constexpr std::chrono::seconds DriverRunLimit{150};
constexpr int LinksInPost = 50;

std::string windowsPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

struct Post {
  std::string text;       // UTF-8, lines ended by CR LF as a text box holds them
  std::string converted;  // the results as the copy gives them
};

// Short and long links in turn, among text as people write it.
Post forumPost(const RunningSimulator& simulator) {
  Post post{"【资源合集】整理了一些分享，失效请留言。\r\n", {}};
  for (int i = 1; i <= LinksInPost; ++i) {
    const std::string number = std::to_string(i);
    if (i % 2 == 1) {
      const simulator::MadeUpShare share = *simulator::shareForCode("Post" + number + "x");
      const std::string code = (i < 10 ? "ab0" : "ab") + number;
      post.text += "第" + number + "个：" + simulator.shortLinkTo(share.view()) + " 提取码：" + code + "\r\n";
      // The copy's label is GBK, as the window's texts are: 提取码
      post.converted += makeLongLink(share.id, share.key) + " \xCC\xE1\xC8\xA1\xC2\xEB: " + code + "\r\n";
    } else {
      const simulator::MadeUpShare share = *simulator::shareForIdAndKey(number + "00", number + "01");
      post.text += "链接（" + simulator.longLinkTo(share.view()) + "）已更新\r\n";
      post.converted += makeShortLink(share.code) + "\r\n";
    }
  }
  return post;
}

class BatchWindowUnderWine : public ProxyFreeTest {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display, e.g. Xvfb (scripts/test-windows.sh starts one)";
  }

  std::filesystem::path write(const std::string& name, const std::string& contents) {
    const std::filesystem::path file = scratch_.path() / name;
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }

 private:
  ScratchFolder scratch_{"batch-window-wine"};
};

TEST_F(BatchWindowUnderWine, ConvertsAPastedPostInOrderAndClosesOnEsc) {
  std::optional<RunningSimulator> simulator = RunningSimulator::start(DROVANE_SIMULATOR_PATH, {"--every-share"});
  ASSERT_TRUE(simulator) << "the simulator did not start";
  const Post post = forumPost(*simulator);
  const ProcessResult run = runProcess(
      DROVANE_WINE_RUN,
      {DROVANE_BATCH_WINDOW_DRIVER, windowsPath(DROVANE_WINDOW_EXE), windowsPath(write("post.txt", post.text).string()),
       windowsPath(write("expected.txt", post.converted).string())},
      "", DriverRunLimit);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* last : {"BatchWindowAlone.EscapeEndsTheProgramWithZero",
                           "BatchWindowFromMainWindow.CtrlBOpensItAndEscClosesItAlone"}) {
    EXPECT_NE(run.out.find(std::string("[       OK ] ") + last), std::string::npos)
        << "the driver did not pass " << last << "\n" << run.out;
  }
}

}  // namespace
}  // namespace drovane::testing
