#include "formats/picture/metafileimage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

// libwmf's headers define names (U8, U16) that Qt uses: they come last.
extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace {

// Larger pictures are drawn smaller: a metafile may ask for any size.
constexpr unsigned MaxSide = 4000;

struct ApiDeleter
{
    void operator()(wmfAPI *api) const { wmf_api_destroy(api); }
};

} // namespace

bool IsWindowsMetafile(const QByteArray &bytes)
{
    // The placeable header's key, or a memory or disk metafile's header of nine words.
    return bytes.startsWith("\xD7\xCD\xC6\x9A") || bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4))
        || bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4));
}

QImage MetafileImage(const QByteArray &wmf, QSize size)
{
    if (!IsWindowsMetafile(wmf) || wmf.size() < 18)
        return QImage();
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    wmfAPI *created = nullptr;
    // Errors are returned, never printed: a broken picture is no message.
    if (wmf_api_create(&created, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR, &options) != wmf_E_None)
        return QImage();
    std::unique_ptr<wmfAPI, ApiDeleter> api(created);
    QByteArray bytes = wmf;
    wmfD_Rect box{};
    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) != wmf_E_None)
        return QImage();
    unsigned width = 0;
    unsigned height = 0;
    const bool drawn = wmf_scan(api.get(), 0, &box) == wmf_E_None
                    && wmf_display_size(api.get(), &width, &height, 96, 96) == wmf_E_None;
    if (drawn && size.width() > 0 && size.height() > 0) {
        width = unsigned(size.width());
        height = unsigned(size.height());
    }
    if (!drawn || width == 0 || height == 0) {
        wmf_mem_close(api.get());
        return QImage();
    }
    const double scale = std::min(1.0, double(MaxSide) / std::max(width, height));
    width = std::max(1u, unsigned(width * scale));
    height = std::max(1u, unsigned(height * scale));
    wmf_gd_t *device = WMF_GD_GetData(api.get());
    if (!(device->flags & WMF_GD_SUPPORTS_PNG)) {
        wmf_mem_close(api.get());
        return QImage();
    }
    // Drawn to PNG in a memory stream: libwmf frees its own image then,
    // which it would leave to us (with no way to free it) when handing it
    // over. The PNG is written when the device closes, with the API.
    char *png = nullptr;
    size_t pngSize = 0;
    FILE *stream = open_memstream(&png, &pngSize);
    if (!stream) {
        wmf_mem_close(api.get());
        return QImage();
    }
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_FILE;
    device->file = stream;
    device->width = width;
    device->height = height;
    device->bbox = box;
    const bool played = wmf_play(api.get(), 0, &box) == wmf_E_None;
    wmf_mem_close(api.get());
    api.reset();
    std::fclose(stream);
    QImage image;
    if (played)
        image.loadFromData(reinterpret_cast<const uchar *>(png), int(pngSize), "PNG");
    std::free(png);
    return image;
}
