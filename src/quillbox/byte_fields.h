// The record fields the converters take from the BBS and tosser files.
#pragma once

#include "common/record_fields.h"

namespace quillbox {

using record::ByteAt;
using record::ByteSpan;
using record::FieldAt;
using record::LongAt;
using record::PTextAt;
using record::WordAt;
using record::ZTextAt;

}  // namespace quillbox
