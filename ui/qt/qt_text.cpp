/*
 * Converts between GBK bytes and QString, passing through UTF-8 both ways.
 */
#include "ui/qt/qt_text.h"

#include "text/gbk_encoding.h"

namespace drovane {

QString fromGbk(std::string_view gbk) {
  const std::string utf8 = utf8FromGbk(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text toGbk(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // Characters GBK lacks become "?", so the conversion always gives a result.
  return *gbkFromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), Unencodable::Question);
}

}  // namespace drovane
