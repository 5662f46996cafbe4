/*
 * Runs the batch window's commands: it takes new rows from text or a file, starts and cancels
 * runs, applies each run's row updates, and writes copies and saves. A run is a BatchRun over the
 * rows picked by state. Its callback feeds apply() and, once the run says it ended, finishRun();
 * cancel() applies what stop() returns itself. counts_ matches the rows only because every state
 * change goes through setState. Progress and time left come from those counts and from runRows_,
 * runFinished_ and runStart_.
 */
#include "ui/batch/batch_commands.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "formats/careful_save.h"
#include "formats/link_with_code.h"
#include "ui/batch/batch_exports.h"
#include "ui/batch/batch_texts.h"

namespace drovane {
namespace {

// Converted and Failed are the end states: only an update into one of them stores the row's report
// and counts toward runFinished_.
bool finished(RowState state) { return state == RowState::Converted || state == RowState::Failed; }

// Asked once, as the window opens: a client loaded later (a package
// installed meanwhile) is for the next window.
std::string missingClientOf(FetchLoop& loop) {
  const std::optional<MissingClient> missing = loop.missingClient();
  return missing ? missingClientText(missing->file) : std::string();
}

}  // namespace

// Members start in declaration order, so services_ and settings_ are ready before view_ and
// polite_ use them; polite_ takes its politeness from the settings loaded here.
BatchCommands::BatchCommands(BatchServices services)
    : services_(std::move(services)),
      view_(services_.view, services_.env, services_.thread.postAfter, [this] { return running(); }),
      settings_(loadBatchSettings(services_.settings)),
      polite_(std::make_shared<PoliteFetchLoop>(services_.loop, politenessOf(settings_))),
      missingClientText_(missingClientOf(services_.loop)) {}

BatchCommands::~BatchCommands() = default;

bool BatchCommands::useText(std::string_view text) { return useRows(rowsFoundInText(text), {}); }

bool BatchCommands::useFile(const std::filesystem::path& file, std::string_view shownName) {
  return useRows(rowsOfFile(file), shownName);
}

// The rows read before an input failed are kept, and the failure is said
// where the count of links would be.
bool BatchCommands::useRows(BatchRows input, std::string_view source) {
  // Refused during a run, because the run's updates index into rows_ by position.
  if (running()) return false;
  rows_ = std::move(input.rows);
  header_ = std::move(input.header);
  counts_ = {};
  // Every new row is counted as waiting; setState moves counts from here on.
  counts_[static_cast<std::size_t>(RowState::Waiting)] = rows_.size();
  // Keeps progressText() empty until these rows have run once.
  everRan_ = false;
  inputText_ = foundLinksText(rows_.size());
  if (!input.error.empty()) {
    // A pasted text has no source, so only the error shows; a file gives e.g. "missing.txt: No
    // such file or directory".
    inputText_ = openFailedText(source.empty() ? input.error : std::string(source) + ": " + input.error);
  }
  statusText_.clear();
  view_.rowsReplaced();
  view_.summaryChanged();
  return true;
}

bool BatchCommands::start() { return startRowsIn(RowState::Waiting); }

bool BatchCommands::retryFailed() { return startRowsIn(RowState::Failed); }

bool BatchCommands::canRun(RowState state) const {
  return !running() && missingClientText_.empty() && countIn(state) > 0;
}

bool BatchCommands::startRowsIn(RowState state) {
  if (!canRun(state)) return false;
  std::vector<RowWork> work;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].state != state) continue;
    work.push_back({i, rows_[i].item.line});
    // Start picks rows already waiting; Retry failed moves its failed rows back to waiting first,
    // and they stay there if the run does not start.
    setState(rows_[i], RowState::Waiting);
  }
  // Reset so that timeLeft() measures the pace of this run alone.
  runRows_ = work.size();
  runFinished_ = 0;
  runStart_ = services_.env.now();
  everRan_ = true;
  run_ = std::make_unique<BatchRun>(std::move(work), settings_, polite_, services_.thread, services_.env,
                                    [this](std::vector<RowUpdate> updates, bool ended) {
                                      apply(std::move(updates));
                                      if (ended) finishRun();
                                    });
  // A run that did not start is dropped, so running() stays false and the caller gets false.
  if (!run_->started()) run_.reset();
  // rows_ is not empty here, since canRun needed at least one row in the chosen state, so size() -
  // 1 cannot wrap.
  view_.rowsChanged(0, rows_.size() - 1);
  view_.summaryChanged();
  return running();
}

bool BatchCommands::cancel() {
  if (!running()) return false;
  // What stop() returns is applied first, so rows it reports finished keep their results before
  // finishRun puts the rest back to waiting.
  apply(run_->stop());
  finishRun();
  return true;
}

// The rows still in flight go back to waiting, for the next Start.
void BatchCommands::finishRun() {
  run_.reset();
  for (BatchRow& row : rows_) {
    if (row.state == RowState::Fetching) setState(row, RowState::Waiting);
  }
  // Guarded because size() - 1 would wrap on an empty table.
  if (!rows_.empty()) view_.rowsChanged(0, rows_.size() - 1);
  view_.summaryChanged();
}

void BatchCommands::apply(std::vector<RowUpdate> updates) {
  if (updates.empty()) return;
  // first and last narrow to the span the updates touch: updates to rows 3 and 1 redraw rows 1 to
  // 3.
  std::size_t first = rows_.size();
  std::size_t last = 0;
  for (RowUpdate& update : updates) {
    BatchRow& row = rows_[update.row];
    if (finished(update.state)) {
      row.report = std::move(update.report);
      ++runFinished_;
    }
    setState(row, update.state);
    first = std::min(first, update.row);
    last = std::max(last, update.row);
  }
  view_.rowsChanged(first, last);
  view_.summaryChanged();
}

void BatchCommands::setState(BatchRow& row, RowState state) {
  // The old state's count is taken down before the new one's goes up, so setting a row to its own
  // state leaves the counts as they were.
  --counts_[static_cast<std::size_t>(row.state)];
  ++counts_[static_cast<std::size_t>(state)];
  row.state = state;
}

bool BatchCommands::copyResults() {
  // The copy uses CopiedCodeLabel where a saved text uses CodeLabel, and its status counts the
  // converted rows.
  const bool copied = setClipboardText(services_.clipboard, convertedLinksText(rows_, CopiedCodeLabel));
  setStatus(copied ? resultsCopiedText(countIn(RowState::Converted)) : std::string(CopyFailedText));
  return copied;
}

bool BatchCommands::copyTable() {
  const bool copied = setClipboardText(services_.clipboard, tableText(rows_));
  setStatus(std::string(copied ? TableCopiedText : CopyFailedText));
  return copied;
}

bool BatchCommands::save(const std::filesystem::path& file, std::string_view shownName) {
  // A CSV keeps the input's own header; any other ending gets only the converted links.
  const std::string contents =
      saveFormOf(file) == SaveForm::Csv ? csvText(header_, rows_) : convertedLinksText(rows_, CodeLabel);
  const SaveResult result = saveCarefully(file, contents);
  setStatus(result.ok() ? savedText(shownName) : saveFailedText(std::string(shownName) + ": " + saveProblemText(result)));
  return result.ok();
}

void BatchCommands::changeSettings(const BatchSettings& settings) {
  // Out-of-range values are pulled back, e.g. 100 jobs become 64; the next startRowsIn passes the
  // new settings_ to its run.
  settings_ = withinRanges(settings);
  saveBatchSettings(services_.settings, settings_);
}

void BatchCommands::setStatus(std::string text) {
  statusText_ = std::move(text);
  view_.summaryChanged();
}

std::string BatchCommands::progressText() const {
  if (!everRan_) return {};
  // Counts rows finished in any run, earlier ones included, against every row.
  const std::size_t done = countIn(RowState::Converted) + countIn(RowState::Failed);
  return drovane::progressText(done, rows_.size(), countIn(RowState::Failed), timeLeft());
}

// From the pace of this run so far; unknown until a row of it finished.
std::optional<std::chrono::seconds> BatchCommands::timeLeft() const {
  // Once 1 of 4 rows has finished after 10 s, the time left is 10 × 3 / 1 = 30 s.
  if (!running() || runFinished_ == 0) return std::nullopt;
  const std::chrono::duration<double> elapsed = services_.env.now() - runStart_;
  const double left = elapsed.count() * static_cast<double>(runRows_ - runFinished_) / static_cast<double>(runFinished_);
  // Rounded up, so a fraction of a second left shows as one second, not zero.
  return std::chrono::seconds(static_cast<long long>(std::ceil(left)));
}

}  // namespace drovane
