/*
 * Holds pictures as rows of 32-bit pixels and converts them from and to JPEG through libjpeg. Both
 * directions keep their working data in a heap struct, and a libjpeg error jumps back into the
 * function that started the work, which then returns false or an empty array. Decoding builds the
 * new picture aside and replaces the old one only after the last row. Texts are kept as a list of
 * marks next to the pixels, so drawing one picture into another must carry both.
 */
#include "maps/geo/geo_bitmap.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <jpeglib.h>

namespace {

// mgr has to stay the first member: libjpeg hands back only a pointer to it, and onJpegError casts
// that to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return; its default one ends the process. The jump
// lands at the setjmp of the running function.
void onJpegError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Replaces the default output to stderr. Warnings do not stop the decoding, so slightly damaged
// data can still give a picture.
void quietMessage(j_common_ptr) {}

} // namespace

void TGBitmap::SetSize(int width, int height)
{
    // One bad edge makes the whole picture empty, so width and height never disagree with the
    // pixel count.
    if (width < 0 || height < 0 || width > MaxEdge || height > MaxEdge)
        width = height = 0;
    FWidth = width;
    FHeight = height;
    FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
}

uint32_t TGBitmap::Pixel(int x, int y) const
{
    // Outside the picture the result is 0, which is fully transparent, while SetSize and Fill
    // leave opaque pixels.
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return 0;
    return FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)];
}

void TGBitmap::SetPixel(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return;
    FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)] = argb;
}

void TGBitmap::Fill(uint32_t color)
{
    // Swaps red and blue and makes the result opaque: 0x00804000 becomes 0xFF004080.
    const uint32_t argb = 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00)
                          | ((color >> 16) & 0xFF);
    std::fill(FPixels.begin(), FPixels.end(), argb);
    FTexts.clear();
}

bool TGBitmap::LoadFromJPEG(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    // libjpeg reports errors by a long jump: everything that changes after
    // the jump target lives on the heap, and no object with a destructor is
    // created after it.
    struct Work {
        jpeg_decompress_struct cinfo;
        JpegError err;
        std::vector<uint32_t> pixels;
        std::vector<unsigned char> row;
        int w = 0, h = 0;
    };
    auto work = std::make_unique<Work>();
    Work *const k = work.get();
    k->cinfo.err = jpeg_std_error(&k->err.mgr);
    k->err.mgr.error_exit = onJpegError;
    k->err.mgr.output_message = quietMessage;
    jpeg_create_decompress(&k->cinfo);
    if (setjmp(k->err.jump)) {
        jpeg_destroy_decompress(&k->cinfo);
        return false;
    }
    jpeg_mem_src(&k->cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    // Checked before decompression starts, so no pixel memory is requested for refused sizes. 5000
    // x 5000 passes the edge limit but has 25000000 pixels, more than the 16777216 allowed.
    if (jpeg_read_header(&k->cinfo, TRUE) != JPEG_HEADER_OK
        || k->cinfo.image_width > static_cast<JDIMENSION>(MaxEdge)
        || k->cinfo.image_height > static_cast<JDIMENSION>(MaxEdge)
        || int64_t(k->cinfo.image_width) * int64_t(k->cinfo.image_height) > MaxJpegPixels) {
        jpeg_destroy_decompress(&k->cinfo);
        return false;
    }
    // These settings belong between reading the header, which resets them to defaults, and
    // starting the decompression. RGB output guarantees the three bytes per pixel that the row
    // buffer counts on, for grey pictures too.
    k->cinfo.out_color_space = JCS_RGB;
    k->cinfo.do_fancy_upsampling = FALSE;
    k->cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&k->cinfo);
    k->w = static_cast<int>(k->cinfo.output_width);
    k->h = static_cast<int>(k->cinfo.output_height);
    k->pixels.assign(static_cast<size_t>(k->w) * static_cast<size_t>(k->h), 0xFF000000u);
    k->row.resize(static_cast<size_t>(k->w) * 3);
    while (k->cinfo.output_scanline < k->cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const size_t y = k->cinfo.output_scanline;
        JSAMPROW rp = k->row.data();
        jpeg_read_scanlines(&k->cinfo, &rp, 1);
        uint32_t *out = k->pixels.data() + y * static_cast<size_t>(k->w);
        const unsigned char *in = k->row.data();
        for (int x = 0; x < k->w; ++x, in += 3)
            out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8)
                     | uint32_t(in[2]);
    }
    jpeg_finish_decompress(&k->cinfo);
    jpeg_destroy_decompress(&k->cinfo);
    // Reached only when every row was decoded; an error before this point leaves the old picture
    // as it was. The old text marks go with the old pixels.
    FWidth = k->w;
    FHeight = k->h;
    FPixels = std::move(k->pixels);
    FTexts.clear();
    return true;
}

bool TGBitmap::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // An empty file fails too, since empty data is refused.
    return LoadFromJPEG(f.readAll());
}

void TGBitmap::Draw(int x, int y, const TGBitmap &source)
{
    for (int sy = 0; sy < source.FHeight; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= FHeight)
            continue;
        // Pixels are copied as they are, without applying Alpha or TransparentColor. With x = -2
        // and a source 5 wide, source columns 2 to 4 land in columns 0 to 2.
        for (int sx = 0; sx < source.FWidth; ++sx) {
            const int tx = x + sx;
            if (tx >= 0 && tx < FWidth)
                FPixels[size_t(ty) * size_t(FWidth) + size_t(tx)] =
                    source.FPixels[size_t(sy) * size_t(source.FWidth) + size_t(sx)];
        }
    }
    // Marks are shifted but not clipped, so they can lie outside this picture.
    for (const TextMark &t : source.FTexts)
        FTexts.append({t.X + x, t.Y + y, t.Text});
}

QByteArray EncodeJPEG(const TGBitmap &bitmap, int quality)
{
    if (bitmap.Empty())
        return {};
    struct Work {
        jpeg_compress_struct cinfo;
        JpegError err;
        unsigned char *buf = nullptr;
        unsigned long size = 0;
        std::vector<unsigned char> row;
    };
    auto work = std::make_unique<Work>();
    Work *const k = work.get();
    k->cinfo.err = jpeg_std_error(&k->err.mgr);
    k->err.mgr.error_exit = onJpegError;
    k->err.mgr.output_message = quietMessage;
    jpeg_create_compress(&k->cinfo);
    if (setjmp(k->err.jump)) {
        jpeg_destroy_compress(&k->cinfo);
        std::free(k->buf);
        return {};
    }
    jpeg_mem_dest(&k->cinfo, &k->buf, &k->size);
    k->cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width());
    k->cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height());
    k->cinfo.input_components = 3;
    k->cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality follows because the
    // defaults would overwrite it.
    jpeg_set_defaults(&k->cinfo);
    jpeg_set_quality(&k->cinfo, quality, TRUE);
    jpeg_start_compress(&k->cinfo, TRUE);
    k->row.resize(static_cast<size_t>(bitmap.Width()) * 3);
    while (k->cinfo.next_scanline < k->cinfo.image_height) {
        const int y = static_cast<int>(k->cinfo.next_scanline);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint32_t p = bitmap.Pixel(x, y);
            // Only the colour bytes are written, as JPEG has no opacity: 0xFF804020 becomes 0x80,
            // 0x40, 0x20.
            k->row[size_t(x) * 3] = static_cast<unsigned char>(p >> 16);
            k->row[size_t(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
            k->row[size_t(x) * 3 + 2] = static_cast<unsigned char>(p);
        }
        JSAMPROW rp = k->row.data();
        jpeg_write_scanlines(&k->cinfo, &rp, 1);
    }
    // Finishing flushes the remaining data and sets the final buffer and size, so both are read
    // only afterwards. Destroying the compressor does not free the buffer; the byte array takes a
    // copy first.
    jpeg_finish_compress(&k->cinfo);
    jpeg_destroy_compress(&k->cinfo);
    QByteArray out(reinterpret_cast<const char *>(k->buf), static_cast<qsizetype>(k->size));
    std::free(k->buf);
    return out;
}
