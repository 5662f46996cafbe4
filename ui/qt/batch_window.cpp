/*
 * Builds the batch window's widgets and wires them to a BatchCommands, which holds the rows and
 * the runs; the window serves as the commands' BatchView. User actions (typed or opened input,
 * edited settings, buttons and their keys) go to commands_. The commands call back rowsReplaced,
 * rowsChanged and summaryChanged, which push changes into model_ and refresh the labels, the
 * progress bar and the enabled states from viewStateOf. commands_ is built before model_ because
 * the model keeps a reference to it. The window also hands the commands a WindowThread that queues
 * their tasks and timers on this object.
 */
#include "ui/qt/batch_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <span>

#include "ui/batch/batch_texts.h"
#include "ui/batch/batch_view_state.h"
#include "ui/batch/file_kinds.h"
#include "ui/qt/elided_label.h"
#include "ui/qt/qt_paths.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/rate_box.h"

namespace drovane {
namespace {

// Works for QSpinBox and RateBox alike, since both take setRange(lowest, highest).
template <typename Box>
Box* settingBox(SettingRange range, QWidget* parent) {
  auto* box = new Box(parent);
  box->setRange(range.lowest, range.highest);
  return box;
}

// The label is the control's buddy and lends it its accessible name, so the control is announced
// by the label's text.
QHBoxLayout* labelled(QHBoxLayout* row, std::string_view label, QWidget* control) {
  auto* text = new QLabel(fromGbk(label), control->parentWidget());
  text->setBuddy(control);
  control->setAccessibleName(text->text());
  row->addWidget(text);
  row->addWidget(control);
  return row;
}

// One filter a kind, "name (*.txt *.csv)", in the kinds' order.
QStringList fileFilters(std::span<const FileKind> kinds) {
  QStringList filters;
  for (const FileKind& kind : kinds) {
    QStringList patterns;
    // Each ending gets a leading star, so ".csv" gives "*.csv"; a kind without endings matches
    // every file.
    for (std::string_view ending : kind.endings) patterns << QStringLiteral("*") + QString::fromLatin1(ending);
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    filters << fromGbk(kind.name) + QStringLiteral(" (%1)").arg(patterns.join(' '));
  }
  return filters;
}

}  // namespace

BatchWindow::BatchWindow(FetchLoop& loop, Clipboard& clipboard, SettingsStore& settings, Env& env)
    : QDialog(nullptr, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      commands_({*this, clipboard, loop, settings, env, windowThread()}),
      model_(commands_) {
  setObjectName(QStringLiteral("batch_window"));
  setWindowTitle(fromGbk(BatchWindowCaption));
  setWindowIcon(QIcon(QStringLiteral(":/drovane/drovane.png")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(fromGbk(BatchInputPrompt), this));
  input_ = new QPlainTextEdit(this);
  input_->setObjectName(QStringLiteral("batch_input"));
  input_->setAccessibleName(fromGbk(BatchInputPrompt));
  input_->setTabChangesFocus(true);
  input_->setMaximumHeight(120);
  layout->addWidget(input_);
  layout->addWidget(createInputRow());
  layout->addWidget(createSettingsRow());

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("batch_table"));
  table_->setModel(&model_);
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(true);
  connect(header, &QHeaderView::sectionClicked, this, [this, header](int column) {
    model_.sortBy(column);
    header->setSortIndicatorShown(true);
    // sortBy flips the order on a second click on the same column, so the indicator follows order_
    // rather than the click.
    header->setSortIndicator(column, model_.order().descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows keep the height of one line of text plus 8 pixels, since word wrap is off.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  table_->horizontalHeader()->setStretchLastSection(true);
  // These are starting widths in pixels; the last section still stretches to fill whatever is
  // left.
  for (const auto& [column, width] : {std::pair{BatchColumn::Link, 300}, {BatchColumn::Code, 60},
                                      {BatchColumn::Direction, 60}, {BatchColumn::Result, 300},
                                      {BatchColumn::State, 60}, {BatchColumn::Status, 50}, {BatchColumn::Attempts, 50}}) {
    table_->setColumnWidth(static_cast<int>(column), width);
  }
  layout->addWidget(table_, 1);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("batch_progress"));
  progress_->setRange(0, 1);
  progress_->setValue(0);
  progressText_ = new QLabel(this);
  progressText_->setObjectName(QStringLiteral("batch_progress_text"));
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(progressText_);
  layout->addLayout(progressRow);
  layout->addWidget(createButtonRow());
  status_ = new ElidedLabel(this);
  status_->setObjectName(QStringLiteral("batch_status"));
  layout->addWidget(status_);

  connect(input_, &QPlainTextEdit::textChanged, this, [this] {
    // Every text change becomes the commands' input, whether typed, pasted or set by useText. The
    // one exception is the clearing done in useFile while showingText_ is set.
    if (!showingText_) commands_.useText(input_->toPlainText().toStdString());
  });
  // No larger than the screen, where a small one shows it.
  resize(QSize(1040, 620).boundedTo(screen()->availableSize()));
  // Fills the labels, progress and enabled states once from the commands' starting state.
  summaryChanged();
}

BatchWindow::~BatchWindow() = default;

QWidget* BatchWindow::createInputRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  openButton_ = new QPushButton(fromGbk(OpenFileCaption), row);
  openButton_->setObjectName(QStringLiteral("batch_open"));
  connect(openButton_, &QPushButton::clicked, this, &BatchWindow::openFile);
  found_ = new ElidedLabel(row);
  found_->setObjectName(QStringLiteral("batch_found"));
  layout->addWidget(openButton_);
  layout->addWidget(found_, 1);
  return row;
}

QWidget* BatchWindow::createSettingsRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  jobs_ = settingBox<QSpinBox>(JobsRange, row);
  perHost_ = settingBox<QSpinBox>(PerHostRange, row);
  rate_ = settingBox<RateBox>(RateRange, row);
  retries_ = settingBox<QSpinBox>(RetriesRange, row);
  jobs_->setObjectName(QStringLiteral("batch_jobs"));
  perHost_->setObjectName(QStringLiteral("batch_per_host"));
  rate_->setObjectName(QStringLiteral("batch_rate"));
  retries_->setObjectName(QStringLiteral("batch_retries"));
  labelled(layout, JobsLabel, jobs_);
  labelled(layout, PerHostLabel, perHost_);
  labelled(layout, RateLabel, rate_);
  labelled(layout, RetriesLabel, retries_);
  layout->addStretch(1);
  // The values are set before valueChanged is connected, so filling the boxes does not store the
  // settings again.
  const BatchSettings& settings = commands_.settings();
  jobs_->setValue(settings.jobs);
  perHost_->setValue(settings.perHost);
  rate_->setValue(settings.rate);
  retries_->setValue(settings.retries);
  // Any change to any box sends all four values, through settingsEdited.
  for (QSpinBox* box : {jobs_, perHost_, retries_}) {
    connect(box, &QSpinBox::valueChanged, this, &BatchWindow::settingsEdited);
  }
  connect(rate_, &RateBox::valueChanged, this, &BatchWindow::settingsEdited);
  return row;
}

QWidget* BatchWindow::createButtonRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // A key, where given, does what the button does from anywhere in the
  // window.
  auto button = [&](std::string_view caption, const char* name, auto action, QKeySequence key = {}) {
    auto* pushButton = new QPushButton(fromGbk(caption), row);
    pushButton->setObjectName(QString::fromLatin1(name));
    connect(pushButton, &QPushButton::clicked, this, action);
    if (!key.isEmpty()) connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    layout->addWidget(pushButton);
    return pushButton;
  };
  start_ = button(StartCaption, "batch_start", [this] { commands_.start(); });
  // Being the dialog's default button is what lets Enter start a run.
  start_->setDefault(true);
  cancel_ = button(CancelCaption, "batch_cancel", [this] { commands_.cancel(); });
  retryFailed_ = button(RetryFailedCaption, "batch_retry_failed", [this] { commands_.retryFailed(); });
  layout->addStretch(1);
  button(CopyResultsCaption, "batch_copy_results", [this] { commands_.copyResults(); },
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  button(CopyTableCaption, "batch_copy_table", [this] { commands_.copyTable(); });
  // A member function serves as the action here; connect calls it on this window.
  button(SaveCaption, "batch_save", &BatchWindow::saveFile, QKeySequence(Qt::CTRL | Qt::Key_S));
  return row;
}

// Queued on this window: a task still waiting when the window goes is
// discarded with it.
WindowThread BatchWindow::windowThread() {
  return {[this](std::function<void()> task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); },
          {},
          [this](std::chrono::milliseconds delay, std::function<void()> task) {
            QTimer::singleShot(delay, this, std::move(task));
          }};
}

// Input handed in from outside leaves the focus on Start, so that Enter
// starts it.
void BatchWindow::useText(const QString& text) {
  if (commands_.running()) return;
  // showingText_ is false here, so the new text reaches commands_ through the textChanged handler,
  // as pasted text would.
  input_->setPlainText(text);
  start_->setFocus(Qt::OtherFocusReason);
}

void BatchWindow::useFile(const QString& file) {
  // When the commands refuse the file, the box and the focus stay as they were. The file goes both
  // as a filesystem path and as GBK text.
  if (!commands_.useFile(pathOf(file), toGbk(file))) return;
  // The flag keeps the clearing below from reaching the commands as if the user had emptied the
  // box.
  showingText_ = true;
  input_->clear();
  showingText_ = false;
  start_->setFocus(Qt::OtherFocusReason);
}

void BatchWindow::settingsEdited() {
  commands_.changeSettings({jobs_->value(), perHost_->value(), rate_->value(), retries_->value()});
}

void BatchWindow::openFile() {
  const QString file = QFileDialog::getOpenFileName(this, fromGbk(OpenFileCaption), {},
                                                    fileFilters(openFileKinds()).join(QStringLiteral(";;")));
  if (!file.isEmpty()) useFile(file);
}

void BatchWindow::saveFile() {
  const std::span<const FileKind> kinds = saveFileKinds();
  const QStringList filters = fileFilters(kinds);
  QFileDialog dialog(this, fromGbk(SaveCaption));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  // The dialog adds the chosen kind's ending to a name typed without one
  // before it asks whether to replace a file of that name.
  auto useEndingOf = [&](const QString& filter) {
    // indexOf gives -1 for a filter not in the list; max turns that into the first kind.
    const auto kind = static_cast<std::size_t>(std::max<qsizetype>(filters.indexOf(filter), 0));
    // The first ending loses its first character, so ".csv" becomes "csv", the form
    // setDefaultSuffix takes.
    dialog.setDefaultSuffix(QString::fromLatin1(kinds[kind].endings.front().substr(1)));
  };
  // Before the user picks a kind, the first kind's ending applies.
  useEndingOf(filters.front());
  connect(&dialog, &QFileDialog::filterSelected, &dialog, useEndingOf);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The chosen kind's place in the list goes to savedFileName with the dialog's path. The result
  // is turned back into a QString, so one name yields both the path and the GBK text for
  // commands_.save.
  const auto chosenKind = static_cast<std::size_t>(filters.indexOf(dialog.selectedNameFilter()));
  const QString file = fromPath(savedFileName(pathOf(dialog.selectedFiles().front()), chosenKind));
  commands_.save(pathOf(file), toGbk(file));
}

void BatchWindow::rowsReplaced() {
  model_.reset();
  // Replaced rows are shown unsorted again, so the header's sort indicator is hidden to match.
  table_->horizontalHeader()->setSortIndicatorShown(false);
}

void BatchWindow::rowsChanged(std::size_t first, std::size_t last) { model_.changed(first, last); }

void BatchWindow::summaryChanged() {
  const BatchViewState state = viewStateOf(commands_);
  const std::size_t total = commands_.rows().size();
  // Done counts the rows that ended either way, converted or failed.
  const std::size_t done = commands_.countIn(RowState::Converted) + commands_.countIn(RowState::Failed);
  found_->setFullText(fromGbk(commands_.inputText()));
  // The maximum is at least 1, since a 0-to-0 bar shows a busy indicator. With no rows the bar
  // reads 0 of 1; with 3 rows and 2 done, it reads 2 of 3.
  progress_->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
  progress_->setValue(static_cast<int>(done));
  progressText_->setText(fromGbk(commands_.progressText()));
  status_->setFullText(fromGbk(state.status));
  input_->setReadOnly(!state.inputOpen);
  // While input is closed, the file button and the settings boxes are off, along with the
  // read-only text box.
  for (QWidget* control : std::initializer_list<QWidget*>{openButton_, jobs_, perHost_, rate_, retries_}) {
    control->setEnabled(state.inputOpen);
  }
  start_->setEnabled(state.startEnabled);
  cancel_->setEnabled(state.cancelEnabled);
  retryFailed_->setEnabled(state.retryFailedEnabled);
}

// However the window goes (Esc, its close button, the program ending), a
// run goes with it.
void BatchWindow::done(int result) {
  commands_.cancel();
  // cancel comes before QDialog::done, so a run is stopped before the window hides.
  QDialog::done(result);
}

}  // namespace drovane
