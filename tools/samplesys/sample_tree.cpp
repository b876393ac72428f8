/*
 * Turns DOS paths into host paths under the tree's root, writes the sample files there and encodes
 * the texts, fields and dates put into them. Save passes its bytes to SaveText, which makes the
 * parent folders, writes the file and adds its host path to the tree's list. SetAge needs a file
 * that is already written, and a later save would undo its date. Host failures throw
 * std::runtime_error, sample data that does not fit std::logic_error.
 */
#include "samplesys/sample_tree.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace samplesys {

std::filesystem::path SampleRoot(const std::filesystem::path& folder) {
  std::filesystem::path root = std::filesystem::absolute(folder).lexically_normal();
  // After normalizing, "out/" still ends in a separator and has no filename, so its parent path is
  // "out"; a bare root such as "/" stays as it is.
  if (!root.has_filename() && root != root.root_path()) root = root.parent_path();
  return root;
}

std::filesystem::path HostPath(const SampleTree& tree, std::string_view dos_path) {
  if (dos_path.size() >= 2 && dos_path[1] == ':') dos_path.remove_prefix(2);
  std::filesystem::path path = tree.root;
  std::string part;
  for (char c : dos_path) {
    if (c == '\\' || c == '/') {
      // Empty parts are skipped: the backslash after "C:" adds nothing, and "C:\IM\" gives root/IM
      // with no trailing separator.
      if (!part.empty()) path /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) path /= part;
  return path;
}

void MakeFolder(SampleTree& tree, std::string_view dos_path) {
  std::filesystem::path path = HostPath(tree, dos_path);
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw std::runtime_error("cannot create folder " + path.string() + ": " + ec.message());
}

void SaveText(SampleTree& tree, std::string_view dos_path, std::string_view text) {
  std::filesystem::path path = HostPath(tree, dos_path);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " + ec.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // Buffered bytes may fail only when flushed, so the stream is tested after close, and the path
  // is listed only once the write has succeeded.
  if (!out) throw std::runtime_error("cannot write " + path.string());
  tree.written.push_back(path);
}

void Save(SampleTree& tree, std::string_view dos_path, const Bytes& bytes) {
  SaveText(tree, dos_path,
           std::string_view(reinterpret_cast<const char*>(bytes.data.data()), bytes.data.size()));
}

void SetAge(const SampleTree& tree, std::string_view dos_path, int hours) {
  std::filesystem::path path = HostPath(tree, dos_path);
  std::error_code ec;
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours), ec);
  if (ec) throw std::runtime_error("cannot set the time of " + path.string() + ": " + ec.message());
}

std::string Cp(std::string_view utf8) {
  struct Letter {
    std::string_view utf8;
    char code;
  };
  static constexpr Letter kLetters[] = {
      {"ä", '\x84'}, {"å", '\x86'}, {"é", '\x82'}, {"ö", '\x94'}, {"ü", '\x81'},
      {"Ä", '\x8E'}, {"Å", '\x8F'}, {"Ö", '\x99'}, {"Ü", '\x9A'},
  };
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    bool found = false;
    for (const Letter& l : kLetters) {
      // A two-byte UTF-8 letter becomes one byte, so field widths and cuts must be counted on the
      // result.
      if (utf8.substr(i, l.utf8.size()) == l.utf8) {
        out += l.code;
        i += l.utf8.size();
        found = true;
        break;
      }
    }
    if (!found) throw std::logic_error("no code page 437 letter for a sample text");
  }
  return out;
}

Bytes Patterned(std::size_t size) {
  Bytes b(size);
  // The low five bits vary and 0xA0 stays set, so values run from 0xA0 to 0xBF; byte 5 is 0xA3.
  for (std::size_t i = 0; i < size; ++i) b.data[i] = static_cast<std::uint8_t>(0xA0 | ((i * 7) & 0x1F));
  return b;
}

void ZPad(Bytes& b, std::size_t at, std::string_view text, std::size_t field) {
  // A text that fills the field exactly is accepted and has no zero byte after it.
  if (text.size() > field) throw std::logic_error("sample text longer than its field");
  b.Fill(at, field, 0);
  b.Raw(at, text);
}

void PPad(Bytes& b, std::size_t at, std::string_view text, std::size_t capacity) {
  // The field takes capacity + 1 bytes, and its length byte cannot count past 255.
  if (text.size() > capacity || capacity > 255) throw std::logic_error("sample text longer than its field");
  b.Fill(at, capacity + 1, 0);
  b.P(at, text);
}

std::string DosLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::int64_t DaysSince1970(int year, int month, int day) {
  // Days from civil: March-based years make the leap day the last of the year.
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  // Months count from March as 0, so April (1) starts at day 155 / 5 = 31.
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1 January 1970 has era 4 and doe 135080: 584388 + 135080 - 719468 = 0.
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

std::uint32_t SecondsSince1970(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<std::uint32_t>(DaysSince1970(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                                    second);
}

}  // namespace samplesys
