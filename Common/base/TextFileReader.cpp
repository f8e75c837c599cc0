#include "base/TextFileReader.h"

#include "base/Platform.h"
#include "base/TextDecoding.h"

#include <wx/crt.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstring>

namespace {

// The largest block read at once, and the smallest buffer: a small file gets a buffer of
// its own size, so opening a short map or contour file costs no megabyte of zeros.
const size_t BlockSize = 1 << 20;
const size_t MinBlockSize = 1 << 12;
// The largest block of a reader of one piece of a file.
const size_t PieceBlockSize = 1 << 18;
// The blocks read past the end of a reader's span: enough for the rest of a row.
const size_t TailBlockSize = 1 << 16;

} // namespace

TextFileReader::~TextFileReader()
{
    Close();
}

void TextFileReader::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool TextFileReader::Open(const wxString& path)
{
    return OpenWithBlocks(path, BlockSize);
}

bool TextFileReader::OpenWithBlocks(const wxString& path, size_t largestBlock)
{
    Close();
    m_begin = m_end = 0;
    m_eof = m_failed = m_hadBom = false;
    m_lineEnded = true;
    m_encoding = Encoding::UTF8;
    m_rawRead = m_rawConsumed = 0;
    m_readLimit = 0;
    m_partial.clear();
    m_highSurrogate = 0;
    const wxULongLong size = wxFileName::GetSize(path);
    m_size = size == wxInvalidSize ? 0 : size.GetValue();
    // The whole file and the one byte that tells its end, when that fits in a block.
    m_blockSize = static_cast<size_t>(std::clamp<uint64_t>(m_size + 1, MinBlockSize, largestBlock));
    // A reader opened again keeps its buffer.
    if (m_buffer.size() < m_blockSize)
        m_buffer.resize(m_blockSize);
    m_file = wxFopen(path, "rb");
    if (!m_file)
        return false;

    unsigned char mark[4] = {0, 0, 0, 0};
    const size_t got = std::fread(mark, 1, 4, m_file);
    size_t markLength = 0;
    if (got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
        markLength = 3;
    } else if (got >= 4 && mark[0] == 0xFF && mark[1] == 0xFE && mark[2] == 0 && mark[3] == 0) {
        m_encoding = Encoding::UTF32LE;
        markLength = 4;
    } else if (got >= 4 && mark[0] == 0 && mark[1] == 0 && mark[2] == 0xFE && mark[3] == 0xFF) {
        m_encoding = Encoding::UTF32BE;
        markLength = 4;
    } else if (got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        m_encoding = Encoding::UTF16LE;
        markLength = 2;
    } else if (got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
        m_encoding = Encoding::UTF16BE;
        markLength = 2;
    }
    m_hadBom = markLength > 0;
    m_rawRead = got;
    m_rawConsumed = markLength;
    // Bytes read past the mark start the text.
    const unsigned char* rest = mark + markLength;
    const size_t restLength = got - markLength;
    if (m_encoding == Encoding::UTF8) {
        std::memcpy(m_buffer.data(), rest, restLength);
        m_end = restLength;
    } else {
        ConvertWide(rest, restLength);
    }
    if (std::ferror(m_file)) {
        m_failed = true;
    } else if (got < 4) {
        m_eof = true;
        EndWideText();
    }
    return !m_failed;
}

bool TextFileReader::OpenAt(const wxString& path, uint64_t offset, uint64_t span)
{
    // A piece is read in smaller blocks: many readers may be open at once.
    if (!OpenWithBlocks(path, PieceBlockSize))
        return false;
    if (m_encoding != Encoding::UTF8) {
        Close();
        return false;
    }
    // Past the start of the text, the rest of the line that holds the byte before offset
    // is passed over: a line end there means offset itself starts a line.
    const bool inText = offset > m_rawConsumed;
    if (inText) {
        if (!Platform::SeekFile(m_file, offset - 1)) {
            Close();
            return false;
        }
        m_begin = m_end = 0;
        m_eof = false;
        m_rawRead = m_rawConsumed = offset - 1;
    }
    m_readLimit = span > 0 ? offset + span : 0;
    std::string_view passed;
    if (inText && !ReadLine(passed) && m_failed) {
        Close();
        return false;
    }
    m_lineEnded = true;
    return true;
}

void TextFileReader::ConvertWide(const unsigned char* bytes, size_t length)
{
    m_converted.clear();
    const size_t unitSize = m_encoding == Encoding::UTF32LE || m_encoding == Encoding::UTF32BE ? 4 : 2;
    const bool little = m_encoding == Encoding::UTF16LE || m_encoding == Encoding::UTF32LE;
    auto unitAt = [unitSize, little](const unsigned char* u) -> uint32_t {
        uint32_t value = 0;
        for (size_t k = 0; k < unitSize; ++k)
            value |= static_cast<uint32_t>(u[little ? k : unitSize - 1 - k]) << (8 * k);
        return value;
    };
    auto emit = [this](uint32_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (m_highSurrogate)
                TextDecoding::AppendCodePoint(m_converted, 0xFFFD);
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_highSurrogate)
                TextDecoding::AppendCodePoint(m_converted, 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            else
                TextDecoding::AppendCodePoint(m_converted, 0xFFFD);
            m_highSurrogate = 0;
            return;
        }
        if (m_highSurrogate) {
            TextDecoding::AppendCodePoint(m_converted, 0xFFFD);
            m_highSurrogate = 0;
        }
        TextDecoding::AppendCodePoint(m_converted, unit > 0x10FFFF ? 0xFFFD : unit);
    };
    size_t i = 0;
    // Complete a code unit split across two blocks.
    while (!m_partial.empty() && i < length) {
        m_partial.push_back(bytes[i++]);
        if (m_partial.size() == unitSize) {
            emit(unitAt(m_partial.data()));
            m_partial.clear();
        }
    }
    for (; i + unitSize <= length; i += unitSize)
        emit(unitAt(bytes + i));
    m_partial.insert(m_partial.end(), bytes + i, bytes + length);
    AppendConverted();
}

void TextFileReader::AppendConverted()
{
    if (m_end + m_converted.size() > m_buffer.size())
        m_buffer.resize(m_end + m_converted.size());
    std::memcpy(m_buffer.data() + m_end, m_converted.data(), m_converted.size());
    m_end += m_converted.size();
}

void TextFileReader::EndWideText()
{
    if (m_encoding == Encoding::UTF8 || (m_partial.empty() && !m_highSurrogate))
        return;
    m_converted.clear();
    TextDecoding::AppendCodePoint(m_converted, 0xFFFD);
    AppendConverted();
    m_partial.clear();
    m_highSurrogate = 0;
}

bool TextFileReader::Fill()
{
    if (!m_file || m_eof || m_failed)
        return false;
    // Keep the unread part at the front; grow when one line fills the whole buffer.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_buffer.size() - m_end < m_blockSize / 2)
        m_buffer.resize(m_buffer.size() + m_blockSize);
    size_t got;
    if (m_encoding == Encoding::UTF8) {
        size_t wanted = m_buffer.size() - m_end;
        if (m_readLimit > 0)
            wanted = static_cast<size_t>(
                std::min<uint64_t>(wanted, m_rawRead < m_readLimit ? m_readLimit - m_rawRead : TailBlockSize));
        got = std::fread(m_buffer.data() + m_end, 1, wanted, m_file);
        m_end += got;
    } else {
        m_raw.resize(m_blockSize);
        got = std::fread(m_raw.data(), 1, m_raw.size(), m_file);
        ConvertWide(m_raw.data(), got);
    }
    m_rawRead += got;
    if (std::ferror(m_file)) {
        m_failed = true;
        return false;
    }
    if (std::feof(m_file)) {
        m_eof = true;
        EndWideText();
    }
    return got > 0 || m_eof;
}

bool TextFileReader::ReadLine(std::string_view& utf8)
{
    if (!m_file || m_failed)
        return false;
    for (;;) {
        const char* base = m_buffer.data();
        const char* first = base + m_begin;
        const char* last = base + m_end;
        const char* lineFeed = static_cast<const char*>(std::memchr(first, '\n', static_cast<size_t>(last - first)));
        const char* stop = lineFeed ? lineFeed : last;
        const char* carriage = static_cast<const char*>(std::memchr(first, '\r', static_cast<size_t>(stop - first)));
        const char* lineEnd = carriage ? carriage : lineFeed;
        if (!lineEnd) {
            if (!m_eof) {
                if (!Fill() && m_failed)
                    return false;
                continue;
            }
            if (first == last)
                return false;
            lineEnd = last;
        }
        // A CR at the end of the bytes read may be the first half of CR LF: the next
        // block tells, so that the line's end is consumed whole and the position after
        // it is where the next line starts.
        if (lineEnd + 1 == last && *lineEnd == '\r' && !m_eof) {
            if (!Fill() && m_failed)
                return false;
            continue;
        }
        size_t consumed = static_cast<size_t>(lineEnd - first);
        m_lineEnded = lineEnd < last;
        if (lineEnd < last) {
            ++consumed;
            if (*lineEnd == '\r' && lineEnd + 1 < last && lineEnd[1] == '\n')
                ++consumed;
        }
        const size_t length = static_cast<size_t>(lineEnd - first);
        m_begin += consumed;
        if (m_encoding == Encoding::UTF8) {
            m_rawConsumed += consumed;
            if (!TextDecoding::IsValidUTF8(first, length)) {
                m_converted.clear();
                TextDecoding::AppendCP1252AsUTF8(m_converted, first, length);
                utf8 = m_converted;
                return true;
            }
        } else {
            // Converted text has no one-to-one byte count; report the share of the file read.
            const uint64_t buffered = m_end - m_begin;
            const uint64_t estimate = m_rawRead > buffered * 2 ? m_rawRead - buffered * 2 : 0;
            m_rawConsumed = std::max(m_rawConsumed, estimate);
        }
        utf8 = std::string_view(first, length);
        return true;
    }
}

bool TextFileReader::ReadLine(std::string& utf8)
{
    std::string_view view;
    if (!ReadLine(view))
        return false;
    utf8.assign(view.data(), view.size());
    return true;
}
