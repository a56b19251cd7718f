// The compiled-script assembler used by the tests.
#include "gsx_assembler.h"

#include "host/bytes.h"
#include "script/command_table.h"
#include "script/script_slots.h"

namespace {

// Collects a script's text, labels, markers and code in four byte buffers and joins them into one
// image. Calls append in order, so label() marks the instruction added next. Text is referred to
// by its pool offset, which stays valid because the pool only grows. build() changes none of the
// buffers, so it can be called repeatedly, with more added in between.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    storeU32(b, v);
    out.insert(out.end(), b, b + 4);
}

// Operands and commands share this 8-byte form, with the kind stored low byte first. After three
// of them here() returns 24.
void putEntry(std::vector<uint8_t>& out, uint8_t flags, uint8_t count, uint16_t kind, uint32_t value) {
    out.push_back(flags);
    out.push_back(count);
    out.push_back(static_cast<uint8_t>(kind));
    out.push_back(static_cast<uint8_t>(kind >> 8));
    putU32(out, value);
}

}  // namespace

int GSXcommandIndex(std::string_view name) {
    for (int i = 0; i < CommandCount; ++i)
        if (name == CommandTable[static_cast<size_t>(i)].name) return i;
    return -1;
}

// Equal strings are not merged; each call adds its own copy and returns a new offset.
uint32_t GsxAssembler::text(std::string_view s) {
    const auto at = static_cast<uint32_t>(pool_.size());
    pool_.insert(pool_.end(), s.begin(), s.end());
    pool_.push_back(0);
    return at;
}

GsxAssembler& GsxAssembler::label(std::string_view name) { return labelAt(name, here()); }

// A label record is four 32-bit words, with the name's pool offset second and the code position
// last.
GsxAssembler& GsxAssembler::labelAt(std::string_view name, uint32_t at) {
    putU32(labels_, 0);
    putU32(labels_, text(name));
    putU32(labels_, 0);
    putU32(labels_, at);
    return *this;
}

GsxAssembler& GsxAssembler::marker(int16_t depth, uint16_t kind, uint32_t at) {
    uint8_t b[4];
    storeU16(b, static_cast<uint16_t>(depth));
    storeU16(b + 2, kind);
    markers_.insert(markers_.end(), b, b + 4);
    putU32(markers_, at);
    return *this;
}

GsxAssembler& GsxAssembler::operand(uint16_t kind, uint32_t value, uint8_t flags) {
    putEntry(code_, flags, 0, kind, value);
    return *this;
}

GsxAssembler& GsxAssembler::integer(int32_t value) { return operand(KindInt, static_cast<uint32_t>(value)); }
GsxAssembler& GsxAssembler::string(std::string_view s) { return operand(KindString, text(s), EntryPoolOffset); }
GsxAssembler& GsxAssembler::global(uint32_t n) { return operand(KindGlobal, n); }
GsxAssembler& GsxAssembler::local(uint32_t n) { return operand(KindLocal, n); }

// The table index goes where an operand has its kind. The count is narrowed to one byte, so it
// must lie between 0 and 255.
GsxAssembler& GsxAssembler::command(int index, int argCount) {
    putEntry(code_, EntrySourceOffset, static_cast<uint8_t>(argCount), static_cast<uint16_t>(index), GsxNone);
    return *this;
}

GsxAssembler& GsxAssembler::command(std::string_view name, int argCount) {
    return command(GSXcommandIndex(name), argCount);
}

std::vector<uint8_t> GsxAssembler::build() const { return build(CMDsignature()); }

std::vector<uint8_t> GsxAssembler::build(uint32_t signature) const {
    // Padding a copy at its end moves no text: a 13-byte pool becomes 16 bytes and its offsets
    // still hold.
    std::vector<uint8_t> pool = pool_;
    while (pool.size() % 8) pool.push_back(0);
    const auto poolSize = static_cast<uint32_t>(pool.size());
    // Each section starts where the previous one ends, so these sums must match the order of the
    // inserts below. They also rely on GsxHeaderSize being the 40 bytes of the ten words written
    // first.
    const auto labelOffset = GsxHeaderSize + poolSize;
    const auto markerOffset = labelOffset + static_cast<uint32_t>(labels_.size());
    const auto codeOffset = markerOffset + static_cast<uint32_t>(markers_.size());
    std::vector<uint8_t> out;
    putU32(out, GsxMagic);
    putU32(out, signature);
    putU32(out, GsxHeaderSize);
    putU32(out, poolSize);
    putU32(out, labelOffset);
    putU32(out, static_cast<uint32_t>(labels_.size()));
    putU32(out, markerOffset);
    putU32(out, static_cast<uint32_t>(markers_.size()));
    putU32(out, codeOffset);
    putU32(out, static_cast<uint32_t>(code_.size()));
    out.insert(out.end(), pool.begin(), pool.end());
    out.insert(out.end(), labels_.begin(), labels_.end());
    out.insert(out.end(), markers_.begin(), markers_.end());
    out.insert(out.end(), code_.begin(), code_.end());
    return out;
}
