// The five sections drawn from FD.Sys, in the order the export writes them.
#pragma once

#include "common/sysconfig.h"
#include "scrivane/render.h"

namespace scrivane {

// The export's first four lines, with the date of the run.
void AppendHeader(Text& out, std::string_view longDate);

void AppendMailerSection(Text& out, const sysconfig::SysConfig& c);
void AppendEditorSection(Text& out, const sysconfig::SysConfig& c);
void AppendSharedSection(Text& out, const sysconfig::SysConfig& c);
void AppendTerminalSection(Text& out, const sysconfig::SysConfig& c);
void AppendPrinterSection(Text& out, const sysconfig::SysConfig& c);

// Names written for the bits of LogLevel and Audio, in the order tested.
std::span<const BitName> LogLevelNames();
std::span<const BitName> AudioNames();

}  // namespace scrivane
