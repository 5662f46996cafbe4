// Names for screen readers. An edit box of the window shows no label, so a
// reader has nothing to call it by; each control is given its name
// (window_layout.h) through the accessibility annotations of oleacc, the
// others their captions, so that every control reads the same way.
#pragma once

#include <windows.h>

namespace drovane {

// Names every control of the main window. Needs COM on this thread. Where
// the annotation service cannot be had, the controls keep what Windows makes
// of them: the window works all the same.
void nameControlsForScreenReaders(HWND window);

}  // namespace drovane
