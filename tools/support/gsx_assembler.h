// A small assembler of compiled scripts ("GSX1" images) for tests and tools:
// operands, commands by name or index, labels and block markers, written
// field by field in the loader's layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GsxAssembler {
public:
    // Adds NUL-terminated text to the pool; its pool offset.
    uint32_t text(std::string_view s);
    // A label at the current code position (or at code offset `at`).
    GsxAssembler& label(std::string_view name);
    GsxAssembler& labelAt(std::string_view name, uint32_t at);
    // A block marker.
    GsxAssembler& marker(int16_t depth, uint16_t kind, uint32_t at);
    // Operands.
    GsxAssembler& integer(int32_t value);
    GsxAssembler& string(std::string_view s);
    GsxAssembler& global(uint32_t n);
    GsxAssembler& local(uint32_t n);
    GsxAssembler& operand(uint16_t kind, uint32_t value, uint8_t flags = 0);
    // A command by index or by its first record with that name, with its
    // right-operand count (the name must exist).
    GsxAssembler& command(int index, int argCount);
    GsxAssembler& command(std::string_view name, int argCount);
    // Byte offset of the next instruction from the code start.
    uint32_t here() const { return static_cast<uint32_t>(code_.size()); }
    // The image; the signature defaults to the running table's.
    std::vector<uint8_t> build() const;
    std::vector<uint8_t> build(uint32_t signature) const;

private:
    std::vector<uint8_t> pool_, labels_, markers_, code_;
};

// Index of the first command record with this name, or -1.
int GSXcommandIndex(std::string_view name);
