// Layer spool file: a sequence of tagged blocks kept in a temporary file and played back, in
// order, into a block writer. The layer files of white and metallic printing store one coded
// line per block.
//
// File layout (32-bit words in the writing machine's byte order; only that machine reads it):
//   header, 32 bytes: "QZRPLUS\0", 0x01020304, version 2, marker flag 1, 12 zero bytes;
//   blocks: "qzrp", a word (tag bits 31..28 | data length, at most 0x3FFFFFF), the data;
//   the end block: tag 0xF0000000, length 0.
//
// The file is created exclusively (it must not exist; a symbolic link is not followed) with
// owner-only access, so a name planted by another process cannot redirect or truncate anything.
// Every operation answers a small result code (below) and never logs.
#pragma once

#include <cstdint>

// Result codes of the spool file.
enum : int {
    kSpoolOk = 0,
    kSpoolEnd = 1,       // ReadBlock: the end block; DestroySpoolfileTemp: no object
    kSpoolFile = 3,      // the file cannot be created, written, flushed or read into a buffer
    kSpoolAlloc = 4,     // the object cannot be created
    kSpoolArgument = 5,  // a missing or already set reference, no path, a length without data
    kSpoolTag = 6,       // Write: tag bits below bit 26 or tag nibble 0xD; ReadBlock: tag nibble 0xD
    kSpoolLength = 8,    // Write: length above kSpoolMaxBlock
    kSpoolMarker = 12,   // ReadBlock: the block does not begin with "qzrp"
    kSpoolShort = 16,    // the header or a block ends early (also a length the file cannot hold)
    kSpoolState = 20,    // ReadBlock before Rewind; Write once the file is being read
};

constexpr unsigned long kSpoolMaxBlock = 0x3FFFFFFul;
constexpr unsigned int kSpoolEndTag = 0xF0000000u;
constexpr unsigned long kSpoolHeaderBytes = 32;
constexpr unsigned long kSpoolBufferBytes = 32768;  // stdio buffer of the file

// A block writer: 0 on success.
class ISPOOL_FILE_WRITER {
public:
    virtual int Write(unsigned int tag, const void* data, unsigned long length) = 0;
    virtual ~ISPOOL_FILE_WRITER() = default;
};

class SPOOL_FILE_TEMP : public ISPOOL_FILE_WRITER {
public:
    // Rewinds and hands every block but the end block to writer, in order, until the end block
    // (0), a writer result of 1 (0), or another result of the file or the writer (returned).
    // kSpoolArgument without a writer.
    virtual int Playback(ISPOOL_FILE_WRITER* writer) = 0;
    // Appends the end block the first time, flushes and goes back to the first block.
    virtual int Rewind() = 0;
    // Reads the next block after Rewind: 0, kSpoolEnd for the end block, or a failure code. The
    // data stay valid until the next ReadBlock; position is the byte offset after the block.
    virtual int ReadBlock(const void*& data, unsigned long& length, unsigned long long& position,
                          unsigned int& tag) = 0;
};

// Creates the spool file at path (out must be null on entry). The object is handed out in out
// even when the result is not 0, and must then be destroyed by the caller. With
// deleteOnDestroy the file is removed when the object is destroyed, only if this object
// created it.
int CreateSpoolfileTemp(SPOOL_FILE_TEMP*& out, const char* path, bool deleteOnDestroy);
// Destroys the object (closing the file, removing it when so asked) and clears ref: 0, or
// kSpoolEnd when ref holds no object.
int DestroySpoolfileTemp(SPOOL_FILE_TEMP*& ref);

// Callback of PFN_WRITEPRNDATA_WRAPPER: (context, tag, data, length) -> result.
using PFN_SPOOLWRITE = unsigned (*)(void* context, unsigned int tag, const void* data, unsigned long length);

// A writer that forwards every block to a callback.
class PFN_WRITEPRNDATA_WRAPPER : public ISPOOL_FILE_WRITER {
public:
    PFN_WRITEPRNDATA_WRAPPER(PFN_SPOOLWRITE callback, void* context)
        : m_callback(callback), m_context(context) {}
    // kSpoolAlloc without callback or context; else the callback's result, capped at 64.
    int Write(unsigned int tag, const void* data, unsigned long length) override;

private:
    PFN_SPOOLWRITE m_callback;
    void* m_context;
};
