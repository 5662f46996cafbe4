// The texts that the button commands show, as GBK bytes. The source spells
// every non-ASCII byte as a hex escape so that no compiler or editor setting
// can change them; the comments in command_texts.cpp give them in Chinese.
#pragma once

#include <string_view>

#include "text/text.h"

namespace drovane {

// Prompts shown in a message box when a conversion's input box is blank.
extern const std::string_view AskForShortLinkText;
extern const std::string_view AskForLongLinkText;

// Written into the output box when a conversion fails.
extern const std::string_view ConversionFailedText;

// Window captions after a copy command; the failure texts replace the
// success texts when the clipboard could not take the text.
extern const std::string_view ShortLinkCopiedText;
extern const std::string_view LongLinkCopiedText;
extern const std::string_view ShortLinkCopyFailedText;
extern const std::string_view LongLinkCopyFailedText;

// Caption of every message box the commands show.
extern const std::string_view MessageBoxCaption;

// The sample short link, shown in the short-link box at start and in the help.
extern const Text SampleShortLink;

// The help, twelve lines each ending in CR LF. Line 1 names the toolchain
// the program was built with (DROVANE_TOOLCHAIN_NAME at build time).
extern const Text HelpText;

}  // namespace drovane
