// What an answer's Content-Length header is good for here: the size of the
// reads of a client that reads in chunks, and a way to tell a body that
// arrived short. It never decides where the body ends: the body is read
// until the server closes the connection, whatever the header says.
//
// The header's text is read the lenient way: leading white space skipped,
// an optional sign, then decimal digits up to the first other character
// ("12abc" is 12, "abc" is 0). A text of 32 bytes or more counts as no
// header at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace drovane {

inline constexpr std::size_t UnknownLengthChunk = 10'240;
inline constexpr std::size_t LargestChunk = 102'400;
inline constexpr std::size_t ContentLengthTextLimit = 32;

// The number the header announces when it is 1 or more; nullopt when the
// header is absent, too long, or its number is 0 or less.
std::optional<std::uint64_t> announcedLength(std::optional<std::string_view> headerText);

// The size of each read: the announced length plus one, at most
// LargestChunk; UnknownLengthChunk when nothing usable is announced.
std::size_t firstChunkSize(std::optional<std::string_view> headerText);

}  // namespace drovane
