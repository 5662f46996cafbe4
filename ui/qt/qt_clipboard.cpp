/*
 * Puts text on Qt's system clipboard, converted from GBK, with nothing to lock or release.
 */
#include "ui/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ui/qt/qt_text.h"

namespace drovane {

// Succeeds whenever Qt has a clipboard object.
bool QtClipboard::open() { return QGuiApplication::clipboard() != nullptr; }

bool QtClipboard::replaceText(std::string_view text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QString unicode = fromGbk(text);
  clipboard->setText(unicode);
  return clipboard->text() == unicode;
}

}  // namespace drovane
