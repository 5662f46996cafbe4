// The five commands behind the main window's buttons. They are thin: the
// conversions are convert/'s, and every effect on the screen goes through
// WindowServices and Clipboard, so any frontend can run them and the tests
// run them against fakes. No command keeps state between calls.
#pragma once

#include <string_view>

#include "convert/conversion_result.h"
#include "net/page_fetcher.h"
#include "ui/clipboard.h"
#include "ui/window_services.h"

namespace drovane {

// Reads the short-link box, converts it and writes the long link, or
// ConversionFailedText, into the long-link box; a blank box gets the prompt
// AskForShortLinkText in a message box instead. Fetches on this thread.
void shortToLong(WindowServices& window, PageFetcher& fetcher);
// The same from the long-link box into the short-link box.
void longToShort(WindowServices& window, PageFetcher& fetcher);

// Copies the short-link box, spaces and all, to the clipboard and sets the
// caption to ShortLinkCopiedText, or ShortLinkCopyFailedText when the
// clipboard did not take it. An empty box changes nothing at all.
void copyShortLink(WindowServices& window, Clipboard& clipboard);
// The same for the long-link box with the long-link captions.
void copyLongLink(WindowServices& window, Clipboard& clipboard);

// Shows HelpText in a message box.
void showHelp(WindowServices& window);

// The five commands by name, for frontends that dispatch a button's click.
enum class ButtonCommand { ShortToLong, CopyLongLink, LongToShort, CopyShortLink, ShowHelp };

// Runs command to its end on this thread.
void runButtonCommand(ButtonCommand command, WindowServices& window, Clipboard& clipboard, PageFetcher& fetcher);

// A conversion command taken apart, for frontends that fetch off their
// window's thread: read `input` on the window's thread, run `convert` on any
// thread, then hand the result to showConversionResult on the window's thread.
struct ConversionRoute {
  EditBox input;
  EditBox output;
  std::string_view blankPrompt;
  ConversionResult (*convert)(std::string_view input, PageFetcher& fetcher);
};

extern const ConversionRoute ShortToLongRoute;
extern const ConversionRoute LongToShortRoute;

// The route of a conversion command; nullptr for the other commands.
const ConversionRoute* conversionRouteOf(ButtonCommand command);

// Shows what a conversion of route gave: the link or ConversionFailedText in
// the output box, or the blank prompt in a message box. Never touches the
// input box, the caption or the clipboard.
void showConversionResult(WindowServices& window, const ConversionRoute& route, const ConversionResult& result);

}  // namespace drovane
