// Reading an answer's Retry-After header, for the HTTP clients that hand it
// over as text.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace drovane {

// A server's Retry-After is followed up to this long, and no longer.
inline constexpr std::chrono::seconds MaxRetryAfter{300};

// A server's Retry-After, from no wait up to MaxRetryAfter. Compared in
// seconds, so that a wait of any length a header may ask for comes out as
// the cap rather than overflowing in a finer unit.
std::chrono::seconds cappedRetryAfter(std::chrono::seconds retryAfter);

// The wait that a Retry-After value asks for: a whole number of seconds, or a
// date in the form "Sun, 06 Nov 1994 08:49:37 GMT" counted from now (a date
// already past asks for no wait). A number past the 64-bit range gives the
// longest wait that can be held; callers cap the wait in seconds before
// counting it in finer units. nullopt for any other text, blanks around it
// aside.
std::optional<std::chrono::seconds> retryAfterFromText(std::string_view text,
                                                       std::chrono::system_clock::time_point now);

}  // namespace drovane
