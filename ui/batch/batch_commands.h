// The batch window's behaviour, the same in every frontend: the rows it
// found, the run that converts them, the copies and the saves. A frontend
// draws the rows and the summary and passes its user's actions on.
//
// Start converts the rows still waiting; Cancel stops a run, keeping every
// row that had finished and putting the rows in flight back to waiting, so
// that Start goes on from there; Retry failed converts the failed rows
// again. New input (pasted text, a file) replaces the rows, and is refused
// during a run. When the loop's HTTP client cannot be loaded, which is
// asked once as the window opens, no run starts at all.
//
// Thread safety: for the window's thread only, like the window.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "env/env.h"
#include "formats/csv_records.h"
#include "net/fetch_loop.h"
#include "net/polite_fetch_loop.h"
#include "ui/batch/batch_row.h"
#include "ui/batch/batch_rows_input.h"
#include "ui/batch/batch_run.h"
#include "ui/batch/batch_settings.h"
#include "ui/batch/batch_view.h"
#include "ui/batch/paced_batch_view.h"
#include "ui/clipboard/clipboard.h"
#include "ui/runner/window_thread.h"

namespace drovane {

struct BatchServices {
  BatchView& view;
  Clipboard& clipboard;
  FetchLoop& loop;  // must outlive every run's threads (see BatchRun)
  SettingsStore& settings;
  Env& env;
  WindowThread thread;  // with postAfter, for pacing the drawing
};

class BatchCommands {
 public:
  explicit BatchCommands(BatchServices services);
  // A run still going is stopped; its fetches in flight end unheard.
  ~BatchCommands();
  BatchCommands(const BatchCommands&) = delete;
  BatchCommands& operator=(const BatchCommands&) = delete;

  // New input: the links found in text (GBK or UTF-8), or read from a file
  // (see batch_rows_input.h). false, and the rows stay, during a run.
  // shownName is how the window names the file in its texts: GBK, as
  // they are, which the path's own encoding (UTF-8 on Linux, UTF-16 on
  // Windows) is not.
  bool useText(std::string_view text);
  bool useFile(const std::filesystem::path& file, std::string_view shownName);

  // false when there was nothing to do, a run is going already or the
  // HTTP client is missing.
  bool start();
  bool retryFailed();
  bool cancel();
  // Whether start() and retryFailed() would start a run.
  bool canStart() const { return canRun(RowState::Waiting); }
  bool canRetryFailed() const { return canRun(RowState::Failed); }

  // Each puts its text on the clipboard and says in the status line how it
  // went; false when the clipboard did not take it.
  bool copyResults();
  bool copyTable();
  // TXT or CSV by the file's ending (see batch_exports.h), saved so that
  // nothing is lost (see formats/careful_save.h); false, with the reason in
  // the status line, when it could not be written. shownName as for useFile.
  bool save(const std::filesystem::path& file, std::string_view shownName);

  const BatchSettings& settings() const { return settings_; }
  // Takes new settings for the next run, each kept within its range, and
  // stores them.
  void changeSettings(const BatchSettings& settings);

  const std::vector<BatchRow>& rows() const { return rows_; }
  bool running() const { return run_ != nullptr; }
  std::size_t countIn(RowState state) const { return counts_[static_cast<std::size_t>(state)]; }
  // "找到 N 个链接", or why the input could not be read.
  const std::string& inputText() const { return inputText_; }
  // Done/total, failures and the time left; empty before the first run.
  std::string progressText() const;
  // What the last copy or save did; empty until one did something.
  const std::string& statusText() const { return statusText_; }
  // Why no link can be converted (missingClientText()); empty when the HTTP
  // client is there.
  const std::string& missingClientText() const { return missingClientText_; }

 private:
  bool useRows(BatchRows rows, std::string_view source);
  bool canRun(RowState state) const;
  bool startRowsIn(RowState state);
  void apply(std::vector<RowUpdate> updates);
  void finishRun();
  void setState(BatchRow& row, RowState state);
  void setStatus(std::string text);
  std::optional<std::chrono::seconds> timeLeft() const;

  BatchServices services_;
  PacedBatchView view_;  // services_.view, drawn at a pace during a run
  BatchSettings settings_;
  // One for the window's life, shared with each run, so that a run started
  // while a cancelled one's fetches are still in flight keeps to each
  // host's bound all the same.
  std::shared_ptr<PoliteFetchLoop> polite_;
  std::vector<BatchRow> rows_;
  CsvRecord header_;
  std::array<std::size_t, RowStateCount> counts_{};
  std::string inputText_;
  std::string statusText_;
  std::string missingClientText_;
  std::unique_ptr<BatchRun> run_;
  std::size_t runRows_ = 0;       // rows the current or last run set out to convert
  std::size_t runFinished_ = 0;   // of those, finished so far
  Env::TimePoint runStart_{};
  bool everRan_ = false;
};

}  // namespace drovane
