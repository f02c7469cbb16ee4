/*
 * Buffers tagged blocks on disk and later feeds them to a block writer in the same order.
 * CreateSpoolfileTemp builds the object and opens its file, after which blocks are appended with
 * Write. Rewind closes the sequence with an end block and moves the state from writing to reading,
 * which is one way: ReadBlock works from then on, and further blocks are refused. Playback runs
 * Rewind and then loops over ReadBlock, so the same file can be played more than once.
 */
#include "backend/surecolor/layer_spool_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr unsigned char kMarker[4] = {'q', 'z', 'r', 'p'};
constexpr unsigned int kTagMask = 0xF0000000u;
constexpr unsigned int kTagLowBits = 0x03FFFFFFu;  // bits 27 and 26 are dropped, not refused
constexpr unsigned int kRefusedNibble = 0xD0000000u;

void PutWord(unsigned char* at, uint32_t value) {
    std::memcpy(at, &value, 4);
}
uint32_t GetWord(const unsigned char* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

class SPOOL_FILE_TEMP_IMP final : public SPOOL_FILE_TEMP {
public:
    SPOOL_FILE_TEMP_IMP(const char* path, bool deleteOnDestroy)
        : m_path(path), m_deleteOnDestroy(deleteOnDestroy) {}
    ~SPOOL_FILE_TEMP_IMP() override {
        if (m_file) std::fclose(m_file);
        // Only a file this object created is removed: a name that already existed belongs to
        // someone else.
        if (m_deleteOnDestroy && m_created && !m_path.empty()) ::unlink(m_path.c_str());
        std::free(m_buffer);
    }
    SPOOL_FILE_TEMP_IMP(const SPOOL_FILE_TEMP_IMP&) = delete;
    SPOOL_FILE_TEMP_IMP& operator=(const SPOOL_FILE_TEMP_IMP&) = delete;

    int Open();
    int Write(unsigned int tag, const void* data, unsigned long length) override;
    int Playback(ISPOOL_FILE_WRITER* writer) override;
    int Rewind() override;
    int ReadBlock(const void*& data, unsigned long& length, unsigned long long& position,
                  unsigned int& tag) override;

private:
    enum State { kCreated = 0, kWriting = 1, kReading = 2 };

    std::string m_path;
    bool m_deleteOnDestroy;
    bool m_markers = true;
    int m_state = kCreated;
    std::FILE* m_file = nullptr;
    unsigned long long m_position = 0;
    unsigned long m_capacity = 0;
    unsigned char* m_buffer = nullptr;
    bool m_created = false;
};

int SPOOL_FILE_TEMP_IMP::Open() {
    const int fd =
        ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return kSpoolFile;
    // Set before fdopen, so that the destructor still removes the new file if the stream cannot be
    // made.
    m_created = true;
    m_file = ::fdopen(fd, "w+b");
    if (!m_file) {
        ::close(fd);
        return kSpoolFile;
    }
    // setvbuf has to come before the first read or write on the stream.
    std::setvbuf(m_file, nullptr, _IOFBF, kSpoolBufferBytes);
    m_state = kWriting;

    unsigned char header[kSpoolHeaderBytes] = {};
    std::memcpy(header, "QZRPLUS", 8);
    PutWord(header + 8, 0x01020304u);
    PutWord(header + 12, 2);
    PutWord(header + 16, m_markers ? 1 : 0);
    if (std::fwrite(header, 1, sizeof header, m_file) != sizeof header) {
        // Blocks after a broken header would be lost at playback: no further writes.
        std::fclose(m_file);
        m_file = nullptr;
        return kSpoolFile;
    }
    return kSpoolOk;
}

int SPOOL_FILE_TEMP_IMP::Write(unsigned int tag, const void* data, unsigned long length) {
    if (length != 0 && !data) return kSpoolArgument;
    if (length > kSpoolMaxBlock) return kSpoolLength;
    // A block the reader would refuse is not written: it would be lost at playback, and every
    // block after it with it.
    if ((tag & kTagLowBits) || (tag & kTagMask) == kRefusedNibble) return kSpoolTag;
    if (!m_file) return kSpoolFile;
    // Once the end block is written nothing after it is ever played back.
    if (m_state == kReading) return kSpoolState;

    unsigned char head[8];
    std::memcpy(head, kMarker, 4);
    // Tag and length share one word: tag 0x10000000 with 300 bytes gives 0x1000012C. The length
    // check above keeps the length out of the tag bits.
    PutWord(head + 4, (tag & kTagMask) | static_cast<uint32_t>(length));
    if (std::fwrite(head, 1, sizeof head, m_file) != sizeof head) return kSpoolFile;
    if (length != 0 && std::fwrite(data, 1, length, m_file) != length) return kSpoolFile;
    return kSpoolOk;
}

int SPOOL_FILE_TEMP_IMP::Rewind() {
    if (!m_file) return kSpoolFile;
    // A repeated call finds the state at kReading and adds no second end block.
    if (m_state == kWriting) {
        const int rc = Write(kSpoolEndTag, nullptr, 0);
        if (rc != kSpoolOk) return rc;
    }
    // Flushing brings late write errors to light here and makes the size that ReadBlock gets from
    // fstat cover the buffered blocks too.
    if (std::fflush(m_file) != 0) return kSpoolFile;
    if (::fseeko(m_file, 0, SEEK_SET) != 0) return kSpoolFile;
    std::clearerr(m_file);
    m_position = 0;
    m_state = kReading;
    unsigned char header[kSpoolHeaderBytes];
    if (std::fread(header, 1, sizeof header, m_file) != sizeof header) return kSpoolShort;
    m_position = kSpoolHeaderBytes;
    return kSpoolOk;
}

// Fills the outputs from the 8-byte block head and the data after it. data points into m_buffer,
// which the next call may overwrite or replace, and can be null for an empty block. For a first
// block of 100 bytes, position becomes 32 + 8 + 100 = 140.
int SPOOL_FILE_TEMP_IMP::ReadBlock(const void*& data, unsigned long& length, unsigned long long& position,
                                   unsigned int& tag) {
    if (m_state != kReading || !m_file) return kSpoolState;
    unsigned char head[8];
    if (std::fread(head, 1, sizeof head, m_file) != sizeof head) return kSpoolShort;
    if (m_markers && std::memcmp(head, kMarker, 4) != 0) return kSpoolMarker;
    const uint32_t word = GetWord(head + 4);
    tag = word & kTagMask;
    if (tag == kRefusedNibble) return kSpoolTag;
    const bool end = tag == kSpoolEndTag;
    length = end ? 0 : word & kSpoolMaxBlock;
    if (length > m_capacity) {
        // A damaged length word must not make us allocate what the file cannot hold.
        struct stat info {};
        if (::fstat(::fileno(m_file), &info) != 0) return kSpoolFile;
        const unsigned long long after = m_position + sizeof head;
        const unsigned long long size = info.st_size > 0 ? static_cast<unsigned long long>(info.st_size) : 0;
        // The first test keeps the subtraction from wrapping below zero. In a file of 140 bytes
        // with the head ending at 40, a length of 100 passes and 101 is refused.
        if (size < after || size - after < length) return kSpoolShort;
        std::free(m_buffer);
        // Capacity drops to 0 with the old buffer, so after a failed malloc no later block is read
        // into a null buffer.
        m_capacity = 0;
        m_buffer = static_cast<unsigned char*>(std::malloc(length));
        if (!m_buffer) return kSpoolFile;
        m_capacity = length;
    }
    if (length != 0 && std::fread(m_buffer, 1, length, m_file) != length) return kSpoolShort;
    m_position += sizeof head + length;
    data = m_buffer;
    position = m_position;
    return end ? kSpoolEnd : kSpoolOk;
}

// Each block is handed over straight from the read buffer, so the writer has to use or copy the
// data before it returns. Passing this object as its own writer ends with kSpoolState at the first
// data block, since it is already reading.
int SPOOL_FILE_TEMP_IMP::Playback(ISPOOL_FILE_WRITER* writer) {
    if (!writer) return kSpoolArgument;
    int rc = Rewind();
    if (rc != kSpoolOk) return rc;
    for (;;) {
        const void* data = nullptr;
        unsigned long length = 0;
        unsigned long long position = 0;
        unsigned int tag = 0;
        rc = ReadBlock(data, length, position, tag);
        if (rc != kSpoolOk) break;
        rc = writer->Write(tag, data, length);
        if (rc != kSpoolOk) break;
    }
    return rc == kSpoolEnd ? kSpoolOk : rc;
}

}  // namespace

int CreateSpoolfileTemp(SPOOL_FILE_TEMP*& out, const char* path, bool deleteOnDestroy) {
    if (out || !path) return kSpoolArgument;
    SPOOL_FILE_TEMP_IMP* file = nullptr;
    try {
        file = new SPOOL_FILE_TEMP_IMP(path, deleteOnDestroy);
    } catch (const std::bad_alloc&) {
        return kSpoolAlloc;
    }
    // Handed out before Open, so the caller can destroy the object whatever Open answers.
    out = file;
    return file->Open();
}

int DestroySpoolfileTemp(SPOOL_FILE_TEMP*& ref) {
    if (!ref) return kSpoolEnd;
    delete ref;
    ref = nullptr;
    return kSpoolOk;
}

int PFN_WRITEPRNDATA_WRAPPER::Write(unsigned int tag, const void* data, unsigned long length) {
    if (!m_callback || !m_context) return kSpoolAlloc;
    // The cap is applied while the value is unsigned, so a callback's -1 converted to unsigned
    // yields 64 and not a negative result.
    const unsigned result = m_callback(m_context, tag, data, length);
    return static_cast<int>(result > 64 ? 64 : result);
}
