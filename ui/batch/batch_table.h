// What each cell of the batch window's table shows, the same in every
// frontend: GBK text, as every text of the window.
#pragma once

#include <string>

#include "ui/batch/batch_row.h"
#include "ui/batch/batch_texts.h"

namespace drovane {

// The link as found; its extraction code; its direction; the converted link; the state; the HTTP
// status of the page's answer; the requests sent; why it failed, in the
// window's language (reason_texts.h). A cell
// with nothing to say yet is empty.
std::string cellText(const BatchRow& row, BatchColumn column);

}  // namespace drovane
