#include "cli/report_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "formats/scripted_output_buffer.h"

namespace drovane {
namespace {

struct Written {
  std::vector<std::string> writes;  // what each write to the output carried, in order
};

// Hands the writer one converted report per entry, the entry saying whether
// the next report is already waiting, and notes what each write carried.
Written writeReports(const std::vector<bool>& nextReady, std::size_t linkLength = 10) {
  struct RecordingBuffer : testing::ScriptedOutputBuffer {
    std::error_code writeAll(std::string_view data) override {
      writes.emplace_back(data);
      return ScriptedOutputBuffer::writeAll(data);
    }
    std::vector<std::string> writes;
  } buffer;
  std::ostream out(&buffer);
  std::ostream err(nullptr);
  ReportWriter writer(out, err, {});
  for (std::size_t i = 0; i < nextReady.size(); ++i) {
    const std::string link = std::string(linkLength - 1, 'x') + std::to_string(i % 10);
    writer.write(LinkReport{"in", Outcome::Converted, link, {}, 200}, {}, {i + 1, i + 1, std::nullopt, nextReady[i]});
  }
  writer.finish();
  return {buffer.writes};
}

TEST(ReportWriterTest, WritesRecordsThatAreReadyTogetherInOneWrite) {
  EXPECT_EQ(writeReports({false, false}).writes, (std::vector<std::string>{"xxxxxxxxx0\n", "xxxxxxxxx1\n"}));
  EXPECT_EQ(writeReports({true, true, false, false}).writes,
            (std::vector<std::string>{"xxxxxxxxx0\nxxxxxxxxx1\nxxxxxxxxx2\n", "xxxxxxxxx3\n"}));
}

// However many records are ready at once, what is held back stays bounded,
// and each write carries whole records.
TEST(ReportWriterTest, HoldsBackABoundedAmountInWholeRecords) {
  const Written written = writeReports(std::vector<bool>(200, true), 1000);
  ASSERT_GT(written.writes.size(), 1u);
  std::size_t total = 0;
  for (const std::string& write : written.writes) {
    EXPECT_LE(write.size(), 70u * 1024);
    EXPECT_EQ(write.size() % 1001, 0u);
    total += write.size();
  }
  EXPECT_EQ(total, 200u * 1001);
}

// Both streams in one log, in the order their bytes left the writer, as a
// terminal that shows them both sees them.
struct SharedLog {
  std::string text;

  struct Output : testing::ScriptedOutputBuffer {
    explicit Output(std::string& log) : log(log) {}
    std::error_code writeAll(std::string_view data) override {
      log += data;
      return ScriptedOutputBuffer::writeAll(data);
    }
    std::string& log;
  };

  struct Errors : std::streambuf {
    explicit Errors(std::string& log) : log(log) {}
    int_type overflow(int_type c) override {
      if (!traits_type::eq_int_type(c, traits_type::eof())) log += traits_type::to_char_type(c);
      return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override {
      log.append(data, static_cast<std::size_t>(count));
      return count;
    }
    std::string& log;
  };
};

// Records held back because later ones were ready go out before a failure's
// message, so the message never comes ahead of the results before it.
TEST(ReportWriterTest, AFailureMessageFollowsTheRecordsBeforeIt) {
  SharedLog log;
  SharedLog::Output outBuffer(log.text);
  SharedLog::Errors errBuffer(log.text);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  ReportWriter writer(out, err, {});
  writer.write(LinkReport{"a", Outcome::Converted, "A", {}, 200}, {}, {1, 3, 3, true});
  writer.write(LinkReport{"b", Outcome::Failed, {}, "no marker", 200}, {}, {2, 3, 3, true});
  writer.write(LinkReport{"c", Outcome::Converted, "C", {}, 200}, {}, {3, 3, 3, false});
  writer.finish();
  EXPECT_EQ(log.text, "A\n\ndrovane-cli: \"b\": no marker\nC\n");
}

}  // namespace
}  // namespace drovane
