// The batch window on Qt Widgets: pasted text or an opened file, the table
// of the links found, the politeness settings, a progress bar and the
// commands' buttons. What it does is BatchCommands'; this only draws it and
// passes its user's actions on.
//
// Keys: Tab moves through the controls in reading order; Enter starts
// (outside the text box, where it breaks the line, and on a focused button,
// which it presses); Esc closes this window alone; Ctrl+S saves and
// Ctrl+Shift+C copies the results, as their buttons do. Closing it stops a
// run.
#pragma once

#include <QDialog>
#include <array>

#include "env/env.h"
#include "net/fetch_loop.h"
#include "ui/batch/batch_commands.h"
#include "ui/clipboard/clipboard.h"
#include "ui/qt/batch_table_model.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

namespace drovane {

class ElidedLabel;
class RateBox;

class BatchWindow : public QDialog, public BatchView {
  Q_OBJECT

 public:
  // Everything given must outlive the window; loop and env also every
  // run's threads (see BatchRun).
  BatchWindow(FetchLoop& loop, Clipboard& clipboard, SettingsStore& settings, Env& env);
  ~BatchWindow() override;

  // New input, shown as if the user had pasted or opened it; ignored during
  // a run.
  void useText(const QString& text);
  void useFile(const QString& file);

  const BatchCommands& commands() const { return commands_; }

  void rowsReplaced() override;
  void rowsChanged(std::size_t first, std::size_t last) override;
  void summaryChanged() override;

 protected:
  void done(int result) override;

 private:
  QWidget* createInputRow();
  QWidget* createSettingsRow();
  QWidget* createButtonRow();
  WindowThread windowThread();
  void settingsEdited();
  void openFile();
  void saveFile();

  BatchCommands commands_;
  BatchTableModel model_;
  QPlainTextEdit* input_ = nullptr;
  ElidedLabel* found_ = nullptr;
  QSpinBox* jobs_ = nullptr;
  QSpinBox* perHost_ = nullptr;
  RateBox* rate_ = nullptr;
  QSpinBox* retries_ = nullptr;
  QTableView* table_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  ElidedLabel* status_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* retryFailed_ = nullptr;
  bool showingText_ = false;  // the input box is being filled from a file's text, not by the user
};

}  // namespace drovane
