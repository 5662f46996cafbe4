// The five commands behind the main window's buttons. They are thin: the
// conversions are convert/'s, and every effect on the screen goes through
// WindowServices and Clipboard, so any frontend can run them and the tests
// run them against fakes. No command keeps state between calls.
//
// The copy and help commands are whole here. A conversion is here in its two
// halves, the route and showConversionResult; CommandRunner (command_runner.h)
// joins them around a fetch on another thread.
#pragma once

#include <string_view>

#include "convert/conversion_result.h"
#include "net/page_fetcher.h"
#include "ui/clipboard/clipboard.h"
#include "ui/main/window_services.h"

namespace drovane {

// Copies the short-link box, spaces and all, to the clipboard and sets the
// caption to ShortLinkCopiedText, or ShortLinkCopyFailedText when the
// clipboard did not take it or the box could not be read. An empty box
// changes nothing at all.
void copyShortLink(WindowServices& window, Clipboard& clipboard);
// The same for the long-link box with the long-link captions.
void copyLongLink(WindowServices& window, Clipboard& clipboard);

// Shows HelpText in a message box.
void showHelp(WindowServices& window);

// The five commands by name, in the order of the buttons' identifiers.
enum class ButtonCommand { ShortToLong, CopyLongLink, LongToShort, CopyShortLink, ShowHelp };

// A conversion command: which box it reads, which it writes, the prompt for a
// blank input, and the conversion, which may run on any thread.
struct ConversionRoute {
  EditBox input;
  EditBox output;
  std::string_view blankPrompt;
  ConversionResult (*convert)(std::string_view input, PageFetcher& fetcher);
};

// 短链转长链: the short-link box into the long-link box.
extern const ConversionRoute ShortToLongRoute;
// 长链转短链: the long-link box into the short-link box.
extern const ConversionRoute LongToShortRoute;

// Shows what a conversion of route gave: the link or ConversionFailedText in
// the output box, or the blank prompt in a message box. Never touches the
// input box, the caption or the clipboard.
void showConversionResult(WindowServices& window, const ConversionRoute& route, const ConversionResult& result);

}  // namespace drovane
