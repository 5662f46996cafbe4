/*
 * Carries out the screen side of the button commands. Each conversion route pairs the box it reads
 * and the box it writes with a blank-input prompt and a conversion function, and
 * showConversionResult turns each ConversionResult alternative into exactly one window effect. The
 * two copy commands share copyBox and differ only in the box and the pair of captions. Nothing is
 * kept between calls.
 */
#include "ui/main/button_commands.h"

#include <type_traits>
#include <variant>

#include "convert/conversions.h"
#include "ui/main/command_texts.h"

namespace drovane {

const ConversionRoute ShortToLongRoute{EditBox::ShortLink, EditBox::LongLink, AskForShortLinkText, convertShortToLong};
const ConversionRoute LongToShortRoute{EditBox::LongLink, EditBox::ShortLink, AskForLongLinkText, convertLongToShort};

namespace {

struct CopyCaptions {
  std::string_view copied;
  std::string_view failed;
};

// A box that could not be read gives no text and counts as a failed copy. Only a readable box that
// isEmptyText calls empty returns early, leaving caption and clipboard as they were. A box holding
// only spaces is still copied.
void copyBox(WindowServices& window, Clipboard& clipboard, EditBox box, const CopyCaptions& captions) {
  const std::optional<Text> text = window.readBoxText(box);
  if (text && isEmptyText(*text)) return;
  const bool copied = text && setClipboardText(clipboard, *text);
  window.setWindowCaption(copied ? captions.copied : captions.failed);
}

}  // namespace

// The if constexpr chain picks a branch for each alternative at compile time. The last branch
// takes every alternative other than EmptyInput and Failed, so each of those must have a link
// member or this does not compile.
void showConversionResult(WindowServices& window, const ConversionRoute& route, const ConversionResult& result) {
  std::visit(
      [&](const auto& outcome) {
        using Outcome = std::decay_t<decltype(outcome)>;
        if constexpr (std::is_same_v<Outcome, EmptyInput>) {
          window.showMessageBox(route.blankPrompt);
        } else if constexpr (std::is_same_v<Outcome, Failed>) {
          window.writeBoxText(route.output, ConversionFailedText);
        } else {
          window.writeBoxText(route.output, outcome.link);
        }
      },
      result);
}

void copyShortLink(WindowServices& window, Clipboard& clipboard) {
  copyBox(window, clipboard, EditBox::ShortLink, {ShortLinkCopiedText, ShortLinkCopyFailedText});
}

void copyLongLink(WindowServices& window, Clipboard& clipboard) {
  copyBox(window, clipboard, EditBox::LongLink, {LongLinkCopiedText, LongLinkCopyFailedText});
}

void showHelp(WindowServices& window) { window.showMessageBox(HelpText); }

}  // namespace drovane
