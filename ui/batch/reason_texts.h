// Why a row of the batch window failed, in the window's language: one
// phrase for each reason code, as GBK bytes like every text of the window
// (see batch_texts.h); the comments in reason_texts.cpp give them in
// Chinese. The command line's English reasons stay as they are, for
// scripts, and so does what a saved CSV holds.
#pragma once

#include <string>
#include <string_view>

#include "batch/link_report.h"

namespace drovane {

// The phrase for code when nothing more is known; empty for None alone.
std::string_view reasonPhrase(ReasonCode code);

// The report's reason in full: its phrase, naming the peer ("host:port")
// where the report has one, after "HTTP 状态 N，" when the page came with an
// error status; "HTTP 状态 N" alone when that status is the reason. Empty
// for a report that converted.
std::string reasonText(const LinkReport& report);

}  // namespace drovane
