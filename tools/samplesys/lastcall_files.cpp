// The mailer's last-call and inbound-history files of both tasks:
// SYSTEM\LastCall.IM and Inbound.HIS for task 1, LastCall.002 and
// Inbound.002 for task 2. Callmark never creates them, so the sample holds
// an earlier call in each. They are dated two days back, so that the
// first run against the (newer) caller files updates them.
#include <cstdint>
#include <string>
#include <string_view>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

constexpr int kAgeHours = 48;

struct Call {
  int year, month, day, hour, minute, second;
  std::uint16_t line, detail_a, detail_b, detail_c;
  std::string_view name, location;
};

// 84 bytes: the name left-aligned and the location right-aligned in 30
// characters filled with zero bytes, length bytes 30.
Bytes LastCallRecord(const Call& c) {
  const std::string name = Cp(c.name).substr(0, 30);
  const std::string location = Cp(c.location).substr(0, 30);
  Bytes r(84);
  r.U8(0, 30).Raw(1, name);
  r.U8(31, 30).Raw(32 + 30 - location.size(), location);
  r.U16(72, c.line).U16(74, c.detail_a).U16(76, c.detail_b).U16(78, c.detail_c);
  r.U32(80, SecondsSince1970(c.year, c.month, c.day, c.hour, c.minute, c.second));
  return r;
}

// 102 bytes: the date and time of the entry, the details, the texts
// without their zero fill.
Bytes HistoryRecord(const Call& c) {
  Bytes r(102);
  r.U16(0, static_cast<std::uint16_t>(c.year)).U16(2, static_cast<std::uint16_t>(c.month));
  r.U16(4, static_cast<std::uint16_t>(c.day)).U16(6, static_cast<std::uint16_t>(c.hour));
  r.U16(8, static_cast<std::uint16_t>(c.minute)).U16(10, static_cast<std::uint16_t>(c.second));
  r.U16(12, c.line).U16(14, c.detail_a).U16(16, c.detail_b).U16(18, c.detail_c);
  r.P(20, Cp(c.name).substr(0, 30));
  r.P(51, Cp(c.location).substr(0, 30));
  return r;
}

constexpr Call kTask1History[] = {
    {1995, 6, 11, 19, 2, 44, 1, 14400, 55, 0, "Karin Sjöberg", "Bräkenholm"},
    {1995, 6, 12, 8, 15, 10, 1, 2400, 11, 0, "Per-Olof Nyström", "Lillvik"},
    {1995, 6, 12, 22, 40, 36, 1, 16800, 139, 0, "Lars Ekdahl", "Norrtälje"},
};

constexpr Call kTask2History[] = {
    {1995, 6, 12, 9, 30, 2, 2, 28800, 20, 0, "Ingrid Falk", "Västervik"},
    {1995, 6, 12, 23, 5, 48, 2, 9600, 7, 0, "Sven Åkesson", "Storvreta"},
};

void SaveAged(SampleTree& tree, const std::string& dos_path, const Bytes& b) {
  Save(tree, dos_path, b);
  SetAge(tree, dos_path, kAgeHours);
}

}  // namespace

void WriteLastCallFiles(SampleTree& tree) {
  const std::string dir(kSystemDir);
  SaveAged(tree, dir + "LastCall.IM", LastCallRecord(kTask1History[2]));
  SaveAged(tree, dir + "LastCall.002", LastCallRecord(kTask2History[1]));
  Bytes task1, task2;
  for (const Call& c : kTask1History) task1.Append(HistoryRecord(c));
  for (const Call& c : kTask2History) task2.Append(HistoryRecord(c));
  SaveAged(tree, dir + "Inbound.HIS", task1);
  SaveAged(tree, dir + "Inbound.002", task2);
}

}  // namespace samplesys
