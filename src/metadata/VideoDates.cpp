// SPDX-License-Identifier: MIT
#include "metadata/VideoDates.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "metadata/DateTexts.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace {

// Containers write 1904 or 1970 when the camera's clock was never set.
constexpr std::int64_t earliestStamp = 19710101000000;
// Size of the buffer libavformat reads the file through.
constexpr int bufferSize = 1 << 15;

// Read callback over the raw descriptor. It retries on EINTR and reports errno as an AVERROR. End
// of file is returned as AVERROR_EOF rather than 0.
int readFromFile(void* opaque, std::uint8_t* buffer, int size) {
    const int fd = *static_cast<int*>(opaque);
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, std::size_t(size));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return AVERROR(errno);
    }
    return got == 0 ? AVERROR_EOF : int(got);
}

// AVSEEK_SIZE asks for the size, answered by fstat without moving. AVSEEK_FORCE is masked off, so
// lseek gets a plain SEEK_SET, SEEK_CUR or SEEK_END.
std::int64_t seekInFile(void* opaque, std::int64_t offset, int whence) {
    const int fd = *static_cast<int*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? std::int64_t(info.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : std::int64_t(at);
}

// Demuxers that follow references to other files or URLs (a MOV's data references, playlists)
// are refused every one of them.
int openNothing(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// Kinds without a demuxer here make readVideo return 0 at once.
const char* demuxerOf(FileKind kind) {
    switch (kind) {
        case FileKind::QuickTime:
            return "mov";
        case FileKind::Avi:
            return "avi";
        case FileKind::Matroska:
            return "matroska";
        case FileKind::Asf:
            return "asf";
        default:
            return nullptr;
    }
}

// 0 when the key is absent or its date is earlier than earliestStamp, the unset clocks.
std::int64_t stampOfEntry(const AVDictionary* metadata, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);
    if (entry == nullptr || entry->value == nullptr) {
        return 0;
    }
    const std::int64_t stamp = isoDateStamp(entry->value);
    return stamp >= earliestStamp ? stamp : 0;
}

// The first of: Apple's key, the container's creation_time, the creation_time of the first stream
// holding one.
std::int64_t dateOfContainer(const AVFormatContext* context) {
    if (const std::int64_t apple =
            stampOfEntry(context->metadata, "com.apple.quicktime.creationdate");
        apple > 0) {
        return apple;
    }
    if (const std::int64_t created = stampOfEntry(context->metadata, "creation_time");
        created > 0) {
        return created;
    }
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (const std::int64_t created =
                stampOfEntry(context->streams[i]->metadata, "creation_time");
            created > 0) {
            return created;
        }
    }
    return 0;
}

}  // namespace

// Neither size pointer given, so only the date is read.
std::int64_t dateOfVideo(int fd, FileKind kind) {
    return readVideo(fd, kind, nullptr, nullptr);
}

std::int64_t readVideo(int fd, FileKind kind, int* width, int* height) {
    const char* demuxer = demuxerOf(kind);
    const AVInputFormat* format = demuxer != nullptr ? av_find_input_format(demuxer) : nullptr;
    if (format == nullptr) {
        return 0;
    }
    AVFormatContext* context = avformat_alloc_context();
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    // The callbacks get this local copy's address, which is valid because io is used and freed
    // before return.
    int file = fd;
    AVIOContext* io = buffer != nullptr ? avio_alloc_context(buffer, bufferSize, 0, &file,
                                                             readFromFile, nullptr, seekInFile)
                                        : nullptr;
    // Either allocation may have failed; both frees accept null.
    if (context == nullptr || io == nullptr) {
        avformat_free_context(context);
        av_free(buffer);
        return 0;
    }
    // With AVFMT_FLAG_CUSTOM_IO the context does not own pb, so io and its buffer are freed below
    // by hand.
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Any nested open fails, so no other file or URL is read.
    context->io_open = openNothing;
    std::int64_t stamp = 0;
    // On failure the context is freed by avformat_open_input itself.
    if (avformat_open_input(&context, "", format, nullptr) == 0) {
        stamp = dateOfContainer(context);
        // The size is taken from the first video stream with a positive size. Attached pictures
        // such as cover art are skipped, so a cover image never gives the video's size.
        if (width != nullptr && height != nullptr) {
            for (unsigned i = 0; i < context->nb_streams; ++i) {
                const AVCodecParameters* codec = context->streams[i]->codecpar;
                if (codec->codec_type == AVMEDIA_TYPE_VIDEO && codec->width > 0 &&
                    codec->height > 0 &&
                    (context->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0) {
                    *width = codec->width;
                    *height = codec->height;
                    break;
                }
            }
        }
        avformat_close_input(&context);
    }
    // io->buffer is freed rather than `buffer`, since libavformat may have replaced it while
    // reading.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return stamp;
}
