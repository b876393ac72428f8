// Bounded reads of record fields and the small text helpers the views
// share. Every read checks the span: a field past its end reads as zero
// or empty, so no caller can read beyond the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/inspect.h"

namespace inspect {

bool Holds(ByteSpan bytes, std::size_t at, std::size_t size);
std::uint16_t Word(ByteSpan bytes, std::size_t at);
std::uint32_t Long(ByteSpan bytes, std::size_t at);

// A length byte and up to `capacity` characters (code page 437); the
// length byte itself is returned through `length`.
std::string PText(ByteSpan bytes, std::size_t at, std::size_t capacity, std::uint8_t* length = nullptr);

// Characters up to the first zero byte, at most `size`.
std::string ZText(ByteSpan bytes, std::size_t at, std::size_t size);

// The text without the zero bytes that fill it out on either side.
std::string TrimZeros(std::string_view text);

// Code page 437 padded with blanks to a width, and numbers aligned right.
std::string Left(std::string_view text, std::size_t width);
std::string Right(std::string_view text, std::size_t width);
std::string Number(std::uint32_t value, std::size_t width = 0);
std::string Hex8(std::uint32_t value);

// One line of code page 437 text as UTF-8, trailing blanks dropped, "\n" added.
std::string Line(std::string_view cp437);

// Seconds since 1970 as a calendar date and time ("1995-06-14 21:47:08").
std::string CalendarText(std::uint32_t seconds);

// "1 record", "3 records".
std::string Count(std::size_t n, std::string_view one, std::string_view many);

}  // namespace inspect
