// FBX decoding and the container loaders of the file layer. A malformed
// container is refused as a whole: the caller never sees a partly unpacked or
// uninitialised block.
#include "platform/fbx.h"

#include <cstring>
#include <string>

#include "host/bytes.h"
#include "platform/file_layer.h"
#include "platform/scrambler.h"

namespace {
// Unpacks containers into new blocks or caller buffers and serves a window of the plain bytes.
// Loading and reading take the same path: readPacked fetches the stored bytes, unpackedSizeOf vets
// the header, FBXdecode runs FBXdecodeBlock until the promised size is reached, and the window is
// then moved to the front. Names given as char16_t are converted to CP932 before they join that
// path. Failures of the named calls are reported through FileErrorCode, and the size is written
// only on success.
constexpr uint8_t FbxSignature[4] = {'F', 'B', 'X', 0x01};
// No operation produces more than 2083 bytes from its 3 input bytes, so a
// container can never unpack to more than this many bytes per packed byte.
constexpr uint64_t FbxMaxRatio = 1024;

// The packed bytes of a lookup: read whole, unscrambled when flagged.
struct Packed {
    // Owned by this struct: the destructor frees it on every early return of load and read, so
    // hand a Packed on by reference.
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ~Packed() { MEMfree(bytes); }
};

bool readPacked(const std::string& name, Packed& packed) {
    uint32_t size = 0;
    FileHandle handle = FILEopenCp932(name, &size);
    if (!handle.isOpen()) {
        FileErrorCode = 32;
        return false;
    }
    // The block needs no zeroing because the read below must fill all of it or the lookup fails.
    packed.bytes = static_cast<uint8_t*>(MEMalloc(0, size));
    if (!packed.bytes) {
        FileErrorCode = 34;
        return false;
    }
    if (!handle.readAt(0, std::span<uint8_t>(packed.bytes, size))) {
        FileErrorCode = 33;
        return false;
    }
    packed.size = size;
    // Unscrambling works in place and may change packed.size, so later steps use that field and
    // not the local size.
    if (handle.scrambled()) SCRAMBLEdecode(packed.bytes, &packed.size);
    return true;
}

// Checks the header and the plausibility of its unpacked size.
uint32_t unpackedSizeOf(const Packed& packed) {
    const uint32_t unpacked = FBXgetSize(std::span<const uint8_t>(packed.bytes, packed.size));
    // A nonzero size proves that the 16 header bytes are there, so the subtraction cannot wrap;
    // the 64-bit ratio keeps the product from overflowing. A 116-byte container may claim at most
    // 100 x 1024 = 102400 bytes, which bounds the allocation in load.
    if (unpacked == 0 || unpacked > (packed.size - FbxHeaderSize) * FbxMaxRatio) return 0;
    return unpacked;
}

// The delivered window [start, start + count) of `total` bytes, clamped.
void window(uint32_t total, uint32_t offset, uint32_t length, uint32_t& start, uint32_t& count) {
    // An offset past the end gives an empty window, and a length of 0 means up to the end: of 100
    // bytes, offset 40 and length 0 give start 40 and count 60.
    start = offset < total ? offset : total;
    const uint32_t left = total - start;
    count = (length != 0 && length < left) ? length : left;
}

void* load(const std::string& name, uint32_t* size, uint32_t offset, uint32_t length) {
    FileErrorCode = 0;
    Packed packed;
    if (!readPacked(name, packed)) return nullptr;
    const uint32_t unpacked = unpackedSizeOf(packed);
    auto* out = unpacked ? static_cast<uint8_t*>(MEMalloc(HEAP_ZERO_MEMORY, unpacked)) : nullptr;
    // A refused header, a failed allocation and bad contents all end here with code 1; MEMfree
    // accepts the null of the first two.
    if (!out || !FBXdecode(std::span<uint8_t>(out, unpacked), std::span<const uint8_t>(packed.bytes, packed.size))) {
        MEMfree(out);
        FileErrorCode = 1;
        return nullptr;
    }
    uint32_t start = 0, count = 0;
    window(unpacked, offset, length, start, count);
    // The block must still begin at the pointer MEMalloc gave, so the window moves down to it;
    // memmove is needed because the two ranges can overlap.
    if (start != 0) std::memmove(out, out + start, count);
    if (size) *size = count;
    return out;
}

void read(const std::string& name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
          uint32_t length) {
    FileErrorCode = 0;
    Packed packed;
    if (!readPacked(name, packed)) return;
    const uint32_t unpacked = unpackedSizeOf(packed);
    if (unpacked == 0) {
        FileErrorCode = 1;
        return;
    }
    // Unpacking happens directly in the caller's buffer, and matches refer back to earlier output,
    // so even a small window needs room for everything.
    if (!buffer || capacity < unpacked) {
        FileErrorCode = 33;
        return;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    if (!FBXdecode(std::span<uint8_t>(out, unpacked), std::span<const uint8_t>(packed.bytes, packed.size))) {
        FileErrorCode = 1;
        return;
    }
    uint32_t start = 0, count = 0;
    window(unpacked, offset, length, start, count);
    if (start != 0) std::memmove(out, out + start, count);
    if (size) *size = count;
}
}  // namespace

uint32_t FBXgetSize(std::span<const uint8_t> data) {
    // The length check comes first, since the size field fills the last four of the 16 header
    // bytes.
    if (data.size() < FbxHeaderSize || std::memcmp(data.data(), FbxSignature, 4) != 0) return 0;
    return loadU32(data.data() + 12);
}

// Each control byte holds four 2-bit codes, lowest bits first: 0xE4 gives 0, 1, 2, 3. Code 0
// copies one literal byte, 1 a short literal run, 2 a short match, and 3 reads another byte whose
// top two bits choose a long form or an end marker.
uint32_t FBXdecodeBlock(std::span<uint8_t> out, uint32_t outPos, std::span<const uint8_t> in,
                        uint32_t* consumed, int32_t* fault) {
    size_t ip = 0;
    // Keeping op within out.size() means the room computed as out.size() - op never wraps.
    size_t op = outPos <= out.size() ? outPos : out.size();
    const size_t opStart = op;
    int ends = 0;
    bool bad = false;
    auto need = [&](size_t inBytes) { return in.size() - ip >= inBytes; };
    auto literal = [&](size_t n) {
        if (!need(n) || out.size() - op < n) return false;
        std::memcpy(out.data() + op, in.data() + ip, n);
        ip += n;
        op += n;
        return true;
    };
    auto match = [&](size_t len, size_t dist) {
        // Callers pass a distance of at least 1, so the source lies behind the target; a distance
        // of 1 repeats the last byte.
        if (dist > op || out.size() - op < len) return false;
        FBXcopyMatch(out.data() + op, out.data() + op - dist, static_cast<uint32_t>(len));
        op += len;
        return true;
    };
    bool done = false;
    while (!done && !bad) {
        if (!need(1)) {
            bad = true;
            break;
        }
        const uint8_t control = in[ip++];
        for (int k = 0; k < 4 && !done && !bad; ++k) {
            const int code = (control >> (2 * k)) & 3;
            if (code == 0) {
                bad = !literal(1);
                ends = 0;
            } else if (code == 1) {
                if (!need(1)) { bad = true; break; }
                // Runs of 2 to 257 bytes; the long form below carries on at 258.
                const size_t n = in[ip++] + 2u;
                bad = !literal(n);
                ends = 0;
            } else if (code == 2) {
                if (!need(2)) { bad = true; break; }
                const unsigned w = (in[ip] << 8) | in[ip + 1];
                ip += 2;
                // Low five bits give a length of 4 to 35, the other eleven a distance of 1 to
                // 2048. Bytes 0x01 0x43 make w = 323: length 3 + 4 = 7, distance 10 + 1 = 11.
                bad = !match((w & 31u) + 4u, (w >> 5) + 1u);
                ends = 0;
            } else {
                if (!need(1)) { bad = true; break; }
                const uint8_t b = in[ip++];
                const int form = b >> 6;
                if (form == 0) {
                    if (!need(1)) { bad = true; break; }
                    const size_t n = (b & 63u) * 256u + in[ip++] + 258u;
                    bad = !literal(n);
                    ends = 0;
                } else if (form == 1) {
                    if (!need(2)) { bad = true; break; }
                    const unsigned w = (in[ip] << 8) | in[ip + 1];
                    ip += 2;
                    // The six bits of b extend the length to 36 to 2083: b = 0x41 with w = 323
                    // gives 32 + 3 + 36 = 71 at distance 11.
                    bad = !match((b & 63u) * 32u + (w & 31u) + 36u, (w >> 5) + 1u);
                    ends = 0;
                } else if (form == 3) {
                    const size_t skip = b & 63u;
                    if (!need(skip)) { bad = true; break; }
                    ip += skip;
                    // Two markers with no literal or match between them end the block. As the
                    // first drops its control byte's remaining codes, the second needs a new one:
                    // 03 C0 03 C0 is a complete empty block.
                    if (++ends == 2) done = true;
                    break;  // the rest of this control byte is dropped
                }
                // form 2: no operation; the end-marker count stays
            }
        }
    }
    if (consumed) *consumed = static_cast<uint32_t>(ip);
    if (fault) *fault = bad ? 1 : 0;
    return static_cast<uint32_t>(op - opStart);
}

int32_t FBXdecode(std::span<uint8_t> out, std::span<const uint8_t> data) {
    if (data.size() < FbxHeaderSize || std::memcmp(data.data(), FbxSignature, 4) != 0) return 0;
    const uint32_t unpacked = FBXgetSize(data);
    if (out.size() < unpacked) return 0;
    // Cutting the target to the promised size turns any surplus output into a fault, so produced
    // can never pass unpacked.
    const std::span<uint8_t> target = out.first(unpacked);
    size_t ip = FbxHeaderSize;
    uint32_t produced = 0;
    while (produced < unpacked) {
        uint32_t used = 0;
        int32_t fault = 0;
        const uint32_t made = FBXdecodeBlock(target, produced, data.subspan(ip), &used, &fault);
        // A block that produces nothing still uses its input, so the loop ends
        // when the input does; only a fault stops it early.
        if (fault || used == 0) return 0;
        produced += made;
        ip += used;
    }
    return 1;
}

void* FBXload(const char* name, uint32_t* size, uint32_t offset, uint32_t length) {
    if (!name) {
        FileErrorCode = 32;
        return nullptr;
    }
    return load(name, size, offset, length);
}

void* FBXloadW(const char16_t* name, uint32_t* size, uint32_t offset, uint32_t length) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) {
        FileErrorCode = 32;
        return nullptr;
    }
    return load(cp932, size, offset, length);
}

void FBXread(const char* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
             uint32_t length) {
    if (!name) {
        FileErrorCode = 32;
        return;
    }
    read(name, buffer, capacity, size, offset, length);
}

void FBXreadW(const char16_t* name, void* buffer, uint32_t capacity, uint32_t* size, uint32_t offset,
              uint32_t length) {
    std::string cp932;
    if (!FILEnameToCp932(name, cp932)) {
        FileErrorCode = 32;
        return;
    }
    read(cp932, buffer, capacity, size, offset, length);
}
