#include "formats/csv_records.h"

#include <csv.h>

#include <deque>

#include "text/byte_order_mark.h"

namespace drovane {
namespace {

constexpr std::size_t ReadBlockBytes = 16 * 1024;

// libcsv grows a field's buffer through this; refusing past the limit keeps
// an endless field from taking endless memory (the parser then stops with
// CSV_ENOMEM, and the field is read over; see State::parse). The margin
// covers libcsv's own rounding up.
void* cappedRealloc(void* buffer, std::size_t size) {
  if (size > MaxCsvFieldBytes + 4096) return nullptr;
  return std::realloc(buffer, size);
}

// Spaces around unquoted fields belong to the field.
int noSpaces(unsigned char) { return 0; }

}  // namespace

struct CsvParser::State {
  explicit State(std::size_t maxFields) : maxFields(maxFields) {}

  const std::size_t maxFields;
  csv_parser parser{};
  CsvRow current;
  std::deque<CsvRow> ready;
  std::string start;  // the first bytes, until they show whether a byte-order mark leads
  bool started = false;
  std::string error;

  // The record being read is over a limit: its fields are dropped as they
  // come, and it is reported once it ends.
  void overLimit(std::string why) {
    if (current.overLimit.empty()) current.overLimit = std::move(why);
    current.fields.clear();
  }

  static void onField(void* data, std::size_t size, void* self) {
    State& state = *static_cast<State*>(self);
    if (size > MaxCsvFieldBytes) state.overLimit(fieldTooLong());
    if (state.current.fields.size() == state.maxFields) {
      state.overLimit("a record with more than " + std::to_string(state.maxFields) + " fields");
    }
    if (state.current.overLimit.empty()) state.current.fields.emplace_back(static_cast<const char*>(data), size);
  }

  static void onRecordEnd(int, void* self) {
    State& state = *static_cast<State*>(self);
    state.ready.push_back(std::move(state.current));
    state.current = {};
  }

  // libcsv stops where a field outgrows its buffer, with its state kept;
  // what the field holds is dropped and the parse goes on from there, so the
  // rest of the field is read over and the record ends where it should.
  void parse(std::string_view bytes) {
    while (error.empty()) {
      bytes.remove_prefix(csv_parse(&parser, bytes.data(), bytes.size(), onField, onRecordEnd, this));
      if (bytes.empty()) return;
      if (csv_error(&parser) != CSV_ENOMEM) {
        error = csv_strerror(csv_error(&parser));
        return;
      }
      overLimit(fieldTooLong());
      parser.entry_pos = 0;
      parser.status = 0;
    }
  }

  static std::string fieldTooLong() { return "a field longer than " + std::to_string(MaxCsvFieldBytes) + " bytes"; }

  // Holds back the first bytes until a byte-order mark can be told apart.
  void feedStart(std::string_view bytes) {
    start.append(bytes);
    if (start.size() < Utf8ByteOrderMark.size() && Utf8ByteOrderMark.starts_with(start)) return;
    flushStart();
  }

  void flushStart() {
    started = true;
    std::string_view text = start;
    if (text.starts_with(Utf8ByteOrderMark)) text.remove_prefix(Utf8ByteOrderMark.size());
    parse(text);
    start.clear();
  }
};

CsvParser::CsvParser(std::size_t maxFields) : state_(std::make_unique<State>(maxFields)) {
  csv_init(&state_->parser, 0);
  csv_set_space_func(&state_->parser, noSpaces);
  csv_set_realloc_func(&state_->parser, cappedRealloc);
}

CsvParser::~CsvParser() { csv_free(&state_->parser); }

bool CsvParser::feed(std::string_view bytes) {
  if (!state_->error.empty()) return false;
  if (state_->started) {
    state_->parse(bytes);
  } else {
    state_->feedStart(bytes);
  }
  return state_->error.empty();
}

bool CsvParser::finish() {
  if (!state_->started) state_->flushStart();
  if (!state_->error.empty()) return false;
  csv_fini(&state_->parser, State::onField, State::onRecordEnd, state_.get());
  return state_->error.empty();
}

std::optional<CsvRow> CsvParser::take() {
  if (state_->ready.empty()) return std::nullopt;
  CsvRow record = std::move(state_->ready.front());
  state_->ready.pop_front();
  return record;
}

bool CsvParser::hasReady() const { return !state_->ready.empty(); }

// libcsv's state 0 is "no row begun".
bool CsvParser::betweenRecords() const { return state_->started && state_->parser.pstate == 0; }

const std::string& CsvParser::error() const { return state_->error; }

CsvReader::CsvReader(std::istream& in) : in_(in), block_(ReadBlockBytes, '\0') {}

std::optional<CsvRow> CsvReader::next() {
  std::string& block = block_;
  while (!parser_.hasReady() && !ended_) {
    const std::size_t got = in_.read(block.data(), block.size());
    // A failed read ends the input where it broke: no partial record is finished.
    const bool fed =
        got > 0 ? parser_.feed(std::string_view(block.data(), got)) : in_.error().empty() && parser_.finish();
    ended_ = got == 0 || !fed;
  }
  return parser_.take();
}

}  // namespace drovane
