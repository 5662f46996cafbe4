// The program's two kinds of message box.
#pragma once

#include <string_view>

namespace drovane {

// Caption MessageBoxCaption, OK only, no icon, no owner, modal for the whole
// program; returns once dismissed. The text is shown as it is (plain text,
// never markup), each CR LF a line break.
void showInformationBox(std::string_view gbkText);

// The box that says the window could not be made: caption and text from the
// window layout, an error icon, OK only. Returns once dismissed.
void showStartupFailureBox();

}  // namespace drovane
