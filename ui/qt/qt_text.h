// The one place where the window's Unicode texts meet the program's GBK
// texts. A character that GBK cannot hold becomes "?".
#pragma once

#include <QString>
#include <string_view>

#include "text/text.h"

namespace drovane {

QString fromGbk(std::string_view gbk);
Text toGbk(const QString& text);

}  // namespace drovane
