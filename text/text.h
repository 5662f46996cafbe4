// The program's text library: the operations that the link conversions and
// the window commands are built from.
//
// A Text is a run of bytes in the ANSI code page (GBK for Chinese), never
// converted to another encoding. Positions are 1-based byte positions and
// lengths are byte counts, both signed 32-bit. No operation reports an error:
// out-of-range positions, empty inputs and missing matches give the empty
// Text, -1 or 0. Every result is a new value owned by the caller; arguments
// are only read.
//
// Two operations read characters: a byte 00-7F is a one-byte character, a
// byte 80-FF leads a two-byte character whose second byte is the next byte,
// whatever it is.
//
// All functions are pure and safe to call from several threads at once.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace drovane {

// Bytes in the ANSI code page; by convention it holds no NUL byte.
using Text = std::string;
// Bytes of any value, as a page fetch delivers them.
using Bytes = std::string;

// True when t holds no byte at all. Spaces count as content.
bool isEmptyText(std::string_view t);

// t without its spaces: the one-byte character 20 and the two-byte character
// A1 A1 (the full-width space). A lead byte that ends t (an incomplete
// character) is dropped too. Other bytes are copied unchanged.
Text stripAllSpaces(std::string_view t);

// The bytes of b before its first zero byte; all of b when it has none.
Text bytesToText(std::string_view b);
// The same, reusing b's storage so a large page is not copied.
Text bytesToText(Bytes&& b);

// 1-based position of the first occurrence of needle in haystack that starts
// where a character starts, or -1. An empty needle is found at 1 in a
// non-empty haystack. Comparison is exact, byte for byte. Only the first
// INT32_MAX bytes of haystack are searched, as positions beyond cannot be
// expressed.
int findText(std::string_view haystack, std::string_view needle);

// At most length bytes of t from position start on; empty when start lies
// outside t or length < 1. Works on bytes, so it may split a character.
Text midText(std::string_view t, int start, int length);

// The first byte of t as a signed 8-bit number (-128..127); 0 for empty t.
int charCode(std::string_view t);

// The parts joined end to end with nothing between them.
Text joinTexts(std::initializer_list<std::string_view> parts);

}  // namespace drovane
