// The BBSes' own records of their callers, one file per Callmark mode:
// RA\LastCall.BBS (118-byte records, lines 1 and 2), SBBS\Callers.BBS
// (154-byte records), WC\MakeWild.Dat with WC\NodeInfo.Dat (238-byte
// records for nodes 0 to 2) and TG\LastOn.Dat (74-byte records).
// Bytes the readers do not take are patterned, as other fields would be.
#include <cstdint>
#include <string>
#include <string_view>

#include "samplesys/sample_layout.h"

namespace samplesys {
namespace {

struct RaCall {
  std::uint8_t line;
  std::string_view name, handle, city;
  std::uint16_t baud;
  std::uint32_t times;
  std::string_view logon, logoff;
};

// In calling order: the last record of line 1 is the 34-character name,
// which the mailer's record keeps to 30.
constexpr RaCall kRaCalls[] = {
    {1, "Karin Sjöberg", "Kajsa", "Bräkenholm", 14400, 56, "18:02", "18:31"},
    {2, "Sven Åkesson", "", "Storvreta", 9600, 8, "18:40", "18:52"},
    {1, "Lars Ekdahl", "Lasse", "Norrtälje", 16800, 140, "19:05", "19:44"},
    {2, "Per-Olof Nyström", "", "Lillvik", 2400, 12, "19:10", "19:25"},
    {2, "Ingrid Falk", "Inge", "Västervik", 28800, 21, "20:01", "20:33"},
    {1, "Maximilian Alexander von Rosenberg", "Max", "Göteborg", 9600, 4, "20:15", "20:58"},
};

void WriteRaLastCall(SampleTree& tree) {
  Bytes file;
  for (const RaCall& c : kRaCalls) {
    Bytes r = Patterned(118);
    r.U8(0, c.line);
    PPad(r, 1, Cp(c.name), 35);
    PPad(r, 37, Cp(c.handle), 35);
    PPad(r, 73, Cp(c.city), 25);
    r.U16(99, c.baud);
    r.U32(101, c.times);
    PPad(r, 105, c.logon, 5);
    PPad(r, 111, c.logoff, 5);
    file.Append(r);
  }
  Save(tree, "C:\\RA\\LastCall.BBS", file);
}

struct SbbsCall {
  std::string_view name, city;
  std::uint8_t line, calls_today;
  std::uint16_t baud;
  std::string_view time, date;
};

constexpr SbbsCall kSbbsCalls[] = {
    {"Gunilla Holm", "Jönköping", 1, 1, 14400, "19:12:40", "06-14-95"},
    {"Erik Strand", "Uddevalla", 2, 2, 28800, "20:03:15", "06-14-95"},
    {"Anna-Karin Borg", "Lidköping", 1, 3, 16800, "21:47:08", "06-14-95"},
};

void WriteSbbsCallers(SampleTree& tree) {
  Bytes file;
  for (const SbbsCall& c : kSbbsCalls) {
    Bytes r = Patterned(154);
    PPad(r, 0, Cp(c.name), 35);
    PPad(r, 36, "", 35);  // handle
    PPad(r, 72, Cp(c.city), 25);
    r.U8(98, c.line).U8(99, c.calls_today).U16(100, c.baud);
    PPad(r, 102, c.time, 8);
    PPad(r, 111, c.date, 8);
    file.Append(r);
  }
  Save(tree, "C:\\SBBS\\Callers.BBS", file);
}

struct WcNode {
  std::string_view name, city;
  std::uint16_t baud, calls;
};

constexpr WcNode kWcNodes[] = {
    {"Björn Lindqvist", "Bräkenholm", 38400, 1},
    {"Gunilla Holm", "Jönköping", 14400, 33},
    {"Erik Strand", "Uddevalla", 28800, 9},
};

void WriteWildCat(SampleTree& tree) {
  Bytes make = Patterned(400);
  PPad(make, 0, "Harbour Light WildCat!", 40);
  PPad(make, 41, Cp("Björn Lindqvist"), 40);
  PPad(make, 163, "C:\\WC\\", 60);  // the BBS's home directory
  Save(tree, "C:\\WC\\MakeWild.Dat", make);

  Bytes nodes;
  for (const WcNode& n : kWcNodes) {
    Bytes r = Patterned(238);
    PPad(r, 15, Cp(n.name), 25);
    PPad(r, 41, Cp(n.city), 25);
    r.U16(118, n.baud);
    r.U16(152, n.calls);
    nodes.Append(r);
  }
  Save(tree, "C:\\WC\\NodeInfo.Dat", nodes);
}

struct TgCall {
  std::uint16_t baud;
  std::string_view name;
  std::uint16_t number;
  std::string_view city;
};

// Newest first: the reader takes the first record.
constexpr TgCall kTgCalls[] = {
    {19200, "Olle Bergqvist", 12, "Skövde"},
    {2400, "Karin Sjöberg", 56, "Bräkenholm"},
    {14400, "Erik Strand", 9, "Uddevalla"},
};

void WriteTelegard(SampleTree& tree) {
  Bytes file;
  for (const TgCall& c : kTgCalls) {
    Bytes r = Patterned(74);
    r.U16(0, c.baud);
    PPad(r, 4, Cp(c.name), 36);
    r.U16(41, c.number);
    PPad(r, 43, Cp(c.city), 30);
    file.Append(r);
  }
  Save(tree, "C:\\TG\\LastOn.Dat", file);
}

}  // namespace

void WriteCallerFiles(SampleTree& tree) {
  WriteRaLastCall(tree);
  WriteSbbsCallers(tree);
  WriteWildCat(tree);
  WriteTelegard(tree);
}

}  // namespace samplesys
