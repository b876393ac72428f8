// The five sections drawn from FD.Sys, in the order the export writes them.
#pragma once

#include "render.h"
#include "sysconfig.h"

namespace configexport {

// The export's first four lines, with the date of the run.
void AppendHeader(Lines& out, std::string_view longDate);

void AppendMailerSection(Lines& out, const sysconfig::SysConfig& c);
void AppendEditorSection(Lines& out, const sysconfig::SysConfig& c);
void AppendSharedSection(Lines& out, const sysconfig::SysConfig& c);
void AppendTerminalSection(Lines& out, const sysconfig::SysConfig& c);
void AppendPrinterSection(Lines& out, const sysconfig::SysConfig& c);

// Names written for the bits of LogLevel and Audio, in the order tested.
std::span<const BitName> LogLevelNames();
std::span<const BitName> AudioNames();

}  // namespace configexport
