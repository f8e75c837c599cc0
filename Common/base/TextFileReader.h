// Reads a text file line by line in large blocks. The encoding is taken from the
// byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order); without one each line is UTF-8 when
// valid and Windows-1252 otherwise, so a stray 8-bit byte costs nothing else in the file.
// Lines end at LF, CR LF or a lone CR; a last line without an end is still a line.
// A large UTF-8 file can be read in pieces, each by a reader of its own (OpenAt).
// One object belongs to one thread.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class TextFileReader {
public:
    enum class Encoding {
        UTF8,    // UTF-8 with byte-order mark, or no mark (Windows-1252 fallback per line)
        UTF16LE, // byte-order mark FF FE
        UTF16BE, // byte-order mark FE FF
        UTF32LE, // byte-order mark FF FE 00 00
        UTF32BE, // byte-order mark 00 00 FE FF
    };

    TextFileReader() = default;
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool Open(const wxString& path);
    // Opens the file as Open does and reads on from the first line that starts at or
    // after offset (the text starts a line, and so does the byte after each line end).
    // span, when not 0, is about how many bytes from offset on the reader is meant to
    // read: its blocks stop there and are small after it, so a reader of one piece of a
    // file reads little of the next. Position() is then where that line starts (the
    // file's size when none does). For UTF-8 files only, whose offsets are the text's own:
    // false, with nothing open, for a file whose byte-order mark is UTF-16 or UTF-32.
    bool OpenAt(const wxString& path, uint64_t offset, uint64_t span = 0);
    bool IsOpen() const { return m_file != nullptr; }
    void Close();

    // The next line as UTF-8 without its line end; false at the end of the file or after a
    // read error (tell them apart with Failed()). The view is valid until the next call.
    bool ReadLine(std::string_view& utf8);
    bool ReadLine(std::string& utf8);

    bool Failed() const { return m_failed; }
    // Whether the line read last ended with a line end; false only for a last line that
    // runs to the end of the file (one cut short, or a file written without a final end).
    bool LineEnded() const { return m_lineEnded; }
    Encoding GetEncoding() const { return m_encoding; }
    bool HadByteOrderMark() const { return m_hadBom; }
    // Bytes of the file consumed so far and the file's size, for progress reports. In a
    // UTF-8 file, the position after a line is exactly where the next line starts.
    uint64_t Position() const { return m_rawConsumed; }
    uint64_t Size() const { return m_size; }

private:
    // Open, reading blocks of at most largestBlock bytes.
    bool OpenWithBlocks(const wxString& path, size_t largestBlock);
    bool Fill();
    void ConvertWide(const unsigned char* bytes, size_t length);
    // Moves m_converted to the end of the buffer.
    void AppendConverted();
    // At the end of a UTF-16 or UTF-32 file: a code unit cut short or a high surrogate
    // left alone becomes U+FFFD.
    void EndWideText();

    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    size_t m_blockSize = 0; // bytes read at once: the file's size, within limits
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_eof = false;
    bool m_failed = false;
    bool m_hadBom = false;
    bool m_lineEnded = true;
    Encoding m_encoding = Encoding::UTF8;
    uint64_t m_size = 0;
    uint64_t m_readLimit = 0; // OpenAt's offset plus span; 0: none
    uint64_t m_rawRead = 0;
    uint64_t m_rawConsumed = 0;
    std::vector<unsigned char> m_raw;
    std::vector<unsigned char> m_partial;
    uint32_t m_highSurrogate = 0;
    std::string m_converted;
};
