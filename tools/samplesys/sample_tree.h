// The folder the sample system is written into, and the small helpers that
// every writer of a sample file uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/byte_writer.h"

namespace samplesys {

using testsupport::Bytes;

// The host folder that stands for drive C: of the sample system.
struct SampleTree {
  std::filesystem::path root;
  std::vector<std::filesystem::path> written;  // host paths, in writing order
};

// The folder as the sample refers to it: absolute, without a trailing
// separator.
std::filesystem::path SampleRoot(const std::filesystem::path& folder);

// The host path of a DOS text on drive C: ("C:\IM\FD.Sys" is root/IM/FD.Sys).
std::filesystem::path HostPath(const SampleTree& tree, std::string_view dos_path);

// Writes a file (folders made as needed); throws std::runtime_error when
// the file cannot be written whole.
void Save(SampleTree& tree, std::string_view dos_path, const Bytes& bytes);
void SaveText(SampleTree& tree, std::string_view dos_path, std::string_view text);
void MakeFolder(SampleTree& tree, std::string_view dos_path);

// Gives a written file a modification time this many hours in the past.
void SetAge(const SampleTree& tree, std::string_view dos_path, int hours);

// A few accented letters typed in UTF-8 here, stored as code page 437.
std::string Cp(std::string_view utf8);

// A record of `size` bytes that no reader may take for zeros: every byte
// is set to a non-zero pattern until a field is written over it.
Bytes Patterned(std::size_t size);

// A text followed by zero bytes to the end of its field of `field` bytes.
void ZPad(Bytes& b, std::size_t at, std::string_view text, std::size_t field);

// A length byte, the characters, zero bytes up to `capacity` characters.
void PPad(Bytes& b, std::size_t at, std::string_view text, std::size_t capacity);

// Text lines ended in CR LF, as a DOS editor saves them.
std::string DosLines(const std::vector<std::string>& lines);

// Days from 1 January 1970 to a date of the Gregorian calendar.
std::int64_t DaysSince1970(int year, int month, int day);

// Seconds from 1 January 1970 to a local date and time, counted as the
// mailer counts them (no zone).
std::uint32_t SecondsSince1970(int year, int month, int day, int hour, int minute, int second);

}  // namespace samplesys
