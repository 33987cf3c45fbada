// SPDX-License-Identifier: MIT
#include "metadata/HeifDates.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <vector>

#include "metadata/ImageDates.h"

namespace {

// A TIFF header is eight bytes (byte order, magic, first IFD offset), so fewer than eight left
// never counts, even when the first four match.
bool isTiffHeader(const unsigned char* at, std::size_t left) {
    return left >= 8 && (std::memcmp(at, "II*\0", 4) == 0 || std::memcmp(at, "MM\0*", 4) == 0);
}

// Deleters for unique_ptr, so the context and the handle are freed on every early return of
// dateOfHeif.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

std::vector<unsigned char> metadataOf(heif_image_handle* handle, heif_item_id id) {
    // A size of 0 or a failed read gives an empty vector; callers then find no TIFF header and no
    // XMP date in it.
    std::vector<unsigned char> data(heif_image_handle_get_metadata_size(handle, id));
    if (data.empty() ||
        heif_image_handle_get_metadata(handle, id, data.data()).code != heif_error_Ok) {
        return {};
    }
    return data;
}

}  // namespace

std::size_t tiffHeaderInExifItem(const unsigned char* data, std::size_t size) {
    if (size >= 4) {
        // The offset is big-endian: the bytes 00 00 00 06 followed by "Exif\0\0" and "II*\0" give
        // offset 6, and the header starts at 4 + 6 = 10.
        const std::size_t offset = (std::size_t(data[0]) << 24) | (std::size_t(data[1]) << 16) |
                                   (std::size_t(data[2]) << 8) | std::size_t(data[3]);
        // `offset < size - 4` keeps the pointer inside the item; the remaining length lets
        // isTiffHeader demand all eight header bytes.
        if (offset < size - 4 && isTiffHeader(data + 4 + offset, size - 4 - offset)) {
            return 4 + offset;
        }
    }
    // Fallback scan from the first byte, the four offset bytes included, one byte at a time.
    for (std::size_t at = 0; at + 8 <= size; ++at) {
        if (isTiffHeader(data + at, size - at)) {
            return at;
        }
    }
    return size;
}

std::int64_t dateOfHeif(const std::string& path,
                        std::array<std::string, readerFieldCount>* fields) {
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    // A null context or a failed read gives 0 like a file without a date; the caller cannot tell
    // them apart.
    if (!context ||
        heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok) {
        return 0;
    }
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
        return 0;
    }
    // Owned only once the call has succeeded, so a failed call releases nothing.
    std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    if (fields != nullptr) {
        const int width = heif_image_handle_get_width(primary);
        const int height = heif_image_handle_get_height(primary);
        // Width and height are written before any metadata is looked at, so they come back even
        // from a file without a date; both must be positive.
        if (width > 0 && height > 0) {
            (*fields)[readerWidth] = std::to_string(width);
            (*fields)[readerHeight] = std::to_string(height);
        }
    }
    // With a null type filter every metadata block of the primary image is counted.
    const int count = heif_image_handle_get_number_of_metadata_blocks(primary, nullptr);
    if (count <= 0) {
        return 0;
    }
    std::vector<heif_item_id> ids(std::size_t(count), 0);
    heif_image_handle_get_list_of_metadata_block_IDs(primary, nullptr, ids.data(), count);
    // An XMP date is only kept: an Exif date found later in the list still wins, and the first
    // Exif item with a date ends the loop.
    std::int64_t fromXmp = 0;
    for (const heif_item_id id : ids) {
        const char* type = heif_image_handle_get_metadata_type(primary, id);
        const char* contentType = heif_image_handle_get_metadata_content_type(primary, id);
        // Exif is recognised by the item type, XMP by its content type. Each Exif item decoded
        // rewrites the camera fields, so a later item without a date can replace what an earlier
        // one gave.
        if (type != nullptr && std::strcmp(type, "Exif") == 0) {
            const std::vector<unsigned char> item = metadataOf(primary, id);
            const std::size_t tiff = tiffHeaderInExifItem(item.data(), item.size());
            if (tiff < item.size()) {
                if (const std::int64_t stamp =
                        dateOfTiffExif(item.data() + tiff, item.size() - tiff, fields);
                    stamp > 0) {
                    return stamp;
                }
            }
        } else if (fromXmp == 0 && contentType != nullptr &&
                   std::strcmp(contentType, "application/rdf+xml") == 0) {
            const std::vector<unsigned char> item = metadataOf(primary, id);
            fromXmp = dateOfXmpPacket(std::string(item.begin(), item.end()));
        }
    }
    return fromXmp;
}
