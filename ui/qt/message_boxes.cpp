/*
 * Both public boxes go through showBox, which turns the GBK caption and text into Unicode and
 * makes each CR LF a line break, then runs a plain-text, OK-only, application-modal box until it
 * is dismissed.
 */
#include "ui/qt/message_boxes.h"

#include <QMessageBox>

#include "ui/main/command_texts.h"
#include "ui/main/window_layout.h"
#include "ui/qt/qt_text.h"

namespace drovane {
namespace {

void showBox(QMessageBox::Icon icon, std::string_view gbkCaption, std::string_view gbkText) {
  QString text = fromGbk(gbkText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Made with no parent, so it belongs to no window.
  QMessageBox box(icon, fromGbk(gbkCaption), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace

void showInformationBox(std::string_view gbkText) { showBox(QMessageBox::NoIcon, MessageBoxCaption, gbkText); }

void showStartupFailureBox() { showBox(QMessageBox::Critical, StartupFailureCaption, StartupFailureText); }

}  // namespace drovane
