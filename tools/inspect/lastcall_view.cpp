// LastCall.nnn: one 84-byte record. The name is stored left-aligned and
// the location right-aligned in zero bytes; both are shown without them.
#include <string>

#include "inspect/record_text.h"

namespace inspect {
namespace {

constexpr std::size_t kRecordSize = 84;

// Scoped, so that Word(...) in this namespace still calls the reading function and does not name
// the enumerator.
enum class Kind { Text, Word, Time };

struct Field {
  std::string_view label;
  std::size_t at, size;  // size: the whole field, length byte included
  Kind kind;
};

// The fields adjoin and together fill the record: each starts where the one before it ends, and
// the last ends at 80 + 4 = 84. A changed size therefore moves the offsets after it.
constexpr Field kFields[] = {
    {"Caller name", 0, 31, Kind::Text},     {"Caller location", 31, 41, Kind::Text},
    {"Line", 72, 2, Kind::Word},            {"Detail A", 74, 2, Kind::Word},
    {"Detail B", 76, 2, Kind::Word},        {"Detail C", 78, 2, Kind::Word},
    {"Call time", 80, 4, Kind::Time},
};

std::string Value(const Field& f, ByteSpan bytes) {
  // A field that is only partly there counts as missing: in a file of 82 bytes the call time would
  // need bytes 80 to 83, so it is not decoded from half its bytes.
  if (!Holds(bytes, f.at, f.size)) return "(missing)";
  switch (f.kind) {
    case Kind::Text: {
      const std::size_t capacity = f.size - 1;
      std::uint8_t length = 0;
      const std::string stored = TrimZeros(PText(bytes, f.at, capacity, &length));
      std::string text = "\"" + stored + "\" (length byte " + std::to_string(length);
      // The length byte is reported as stored, even when it cannot be true: 200 in the caller name
      // shows at most 30 characters and adds "cut at 30".
      if (length > capacity) text += ", cut at " + std::to_string(capacity);
      return text + ")";
    }
    case Kind::Word:
      return std::to_string(Word(bytes, f.at));
    case Kind::Time: {
      const std::uint32_t seconds = Long(bytes, f.at);
      return std::to_string(seconds) + " (" + CalendarText(seconds) + ")";
    }
  }
  return {};
}

std::string Heading(std::string_view name, std::size_t size) {
  std::string head = std::string(name) + ": " + Count(size, "byte", "bytes");
  if (size == 0) return head + ", no last-call record";
  if (size < kRecordSize)
    return head + ", shorter than the 84-byte last-call record; fields past byte " + std::to_string(size) +
           " are missing";
  if (size == kRecordSize) return head + ", one last-call record";
  return head + ", the 84-byte last-call record and " + Count(size - kRecordSize, "byte", "bytes") + " after it";
}

}  // namespace

std::string ShowLastCall(std::string_view name, ByteSpan bytes) {
  std::string out = Line(Heading(name, bytes.size()));
  // An empty file gets the heading alone, not seven lines of "(missing)".
  if (bytes.empty()) return out;
  for (const Field& f : kFields) out += Line("  " + Left(f.label, 17) + Value(f, bytes));
  return out;
}

}  // namespace inspect
