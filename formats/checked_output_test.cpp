/*
 * Drives the checked buffer through a scripted sink: output crossing the buffer's size arrives
 * whole and in order, only the first failure is kept, and other streams give a general error.
 */
#include "formats/checked_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "formats/scripted_output_buffer.h"

namespace drovane {
namespace {

using testing::ScriptedOutputBuffer;

TEST(CheckedOutputTest, PassesEverythingThroughInOrder) {
  ScriptedOutputBuffer sink;
  std::ostream out(&sink);
  const std::string large(20000, 'x');  // more than the buffer holds
  out << "first\n" << large << 'c' << std::string(9000, 'y');
  EXPECT_EQ(writeFailure(out), std::error_code());
  EXPECT_EQ(sink.written(), "first\n" + large + "c" + std::string(9000, 'y'));
}

TEST(CheckedOutputTest, KeepsTheFirstReasonAndWritesNothingAfterIt) {
  ScriptedOutputBuffer sink(4, std::errc::no_space_on_device);
  std::ostream out(&sink);
  out << "first line\n";
  EXPECT_EQ(writeFailure(out), std::errc::no_space_on_device);
  const int callsAtFailure = sink.writeCalls();
  // clear() resets only the stream's state bits, so the second writeFailure must get its reason
  // from the buffer's kept failure.
  out.clear();
  out << "second\n" << std::string(20000, 'x');
  EXPECT_EQ(writeFailure(out), std::errc::no_space_on_device);
  EXPECT_EQ(sink.writeCalls(), callsAtFailure);
  // Only four bytes of "first line\n" reach the sink, and the later output never calls the sink,
  // as the unchanged writeCalls shows.
  EXPECT_EQ(sink.written(), "firs");
}

TEST(CheckedOutputTest, AnyOtherFailedStreamIsAnInputOutputError) {
  std::ostringstream good;
  good << "fine";
  EXPECT_EQ(writeFailure(good), std::error_code());
  std::ostringstream bad;
  bad.setstate(std::ios::badbit);
  EXPECT_EQ(writeFailure(bad), std::errc::io_error);
}

}  // namespace
}  // namespace drovane
