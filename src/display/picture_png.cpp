// PNG decoding for the picture loader through libpng with a read callback over
// the memory image. libpng reports errors by longjmp back into this file; the
// functions that set the jump point hold no object with a destructor.
#include "display/picture_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "display/picture_limits.h"

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->size - reader->offset < length) png_error(png, "read past the end of the picture");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// libpng runs user transforms after its own, so by then every 2-bit row it
// would widen has already become 8-bit; only a row still at 2 bits is touched.
void expand2to4Transform(png_structp, png_row_infop row, png_bytep data) {
    if (row->bit_depth != 2 || row->channels != 1) return;
    PNGexpand2to4(data, row->width);
    row->bit_depth = 4;
    row->pixel_depth = 4;
    row->rowbytes = (static_cast<size_t>(row->width) + 1) / 2;
}

bool hasSignature(const uint8_t* data, size_t size) {
    return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

// libpng's allocations: none may exceed the chunk cap. libpng only warns of a
// chunk longer than its own limit and then allocates for it, so the cap is
// kept here; a refused allocation is a decoding error.
png_voidp cappedAlloc(png_structp, png_alloc_size_t size) {
    return size <= PngChunkMaxBytes ? std::malloc(size) : nullptr;
}
void cappedFree(png_structp, png_voidp block) { std::free(block); }

// The ancillary chunks decoding never uses; skipped unread, never allocated for.
constexpr png_byte UnusedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                    "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

// A reader that refuses, as a decoding error, a header wider or taller than
// the picture limits before libpng allocates its rows.
png_structp createReader() {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning, nullptr,
                                               cappedAlloc, cappedFree);
    if (!png) return nullptr;
    png_set_user_limits(png, static_cast<png_uint_32>(PictureMaxSide), static_cast<png_uint_32>(PictureMaxSide));
    png_set_chunk_malloc_max(png, PngChunkMaxBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, UnusedChunks, static_cast<int>(sizeof UnusedChunks / 5));
    return png;
}

}  // namespace

void PNGexpand2to4(uint8_t* row, size_t width) {
    static constexpr uint8_t widen[16] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13,
                                          0x20, 0x21, 0x22, 0x23, 0x30, 0x31, 0x32, 0x33};
    const size_t outBytes = (width + 1) / 2;
    if (outBytes == 0) return;
    size_t in = (width + 3) / 4;  // input bytes
    size_t out = outBytes;
    // From the end backwards, so the wider output never overwrites unread input.
    if (outBytes % 2 == 1) {
        --in;
        row[--out] = widen[row[in] >> 4];
    }
    while (in > 0) {
        --in;
        const uint8_t b = row[in];
        row[--out] = widen[b & 15];
        row[--out] = widen[b >> 4];
    }
}

int PNGinfo(const uint8_t* data, size_t size, int* bits, int* width, int* height) {
    if (!hasSignature(data, size)) return 0;
    png_structp png = createReader();
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, readFromMemory);
    png_uint_32 w = 0, h = 0;
    int ok = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_read_info(png, info);
        w = png_get_image_width(png, info);
        h = png_get_image_height(png, info);
        ok = PICwithinLimits(w, h) ? 1 : 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return 0;
    if (bits) *bits = 32;
    if (width) *width = static_cast<int>(w);
    if (height) *height = static_cast<int>(h);
    return 1;
}

int PNGdecode(uint8_t* pixels, int bytesPerPixel, int pitch, const uint8_t* data, size_t size) {
    if (!pixels || bytesPerPixel != 4 || pitch <= 0 || !hasSignature(data, size)) return 0;
    png_structp png = createReader();
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, readFromMemory);
    png_bytep* volatile rows = nullptr;
    volatile int ok = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        const int colourType = png_get_color_type(png, info);
        const int depth = png_get_bit_depth(png, info);
        if (!PICwithinLimits(width, height) || static_cast<uint64_t>(pitch) < static_cast<uint64_t>(width) * 4)
            png_error(png, "picture does not fit its rows");
        rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
        if (!rows) png_error(png, "no memory for the row table");
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);

        if (colourType & PNG_COLOR_MASK_PALETTE) png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
        if (!(colourType & PNG_COLOR_MASK_COLOR) && depth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
            // Widened grey still needs its three colour bytes to fill 4-byte pixels.
            png_set_gray_to_rgb(png);
        } else {
            png_set_gray_to_rgb(png);
        }
        if (depth == 2) png_set_read_user_transform_fn(png, expand2to4Transform);
        if (depth == 16) png_set_strip_16(png);
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "rows are not 4-byte pixels");
        png_read_image(png, rows);
        png_read_end(png, nullptr);
        ok = 1;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return ok;
}
