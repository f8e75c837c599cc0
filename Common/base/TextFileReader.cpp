#include "base/TextFileReader.h"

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
    Close();
    m_begin = m_end = 0;
    m_eof = m_failed = m_skipLineFeed = m_hadBom = false;
    m_lineEnded = true;
    m_encoding = Encoding::UTF8;
    m_rawRead = m_rawConsumed = 0;
    m_partial.clear();
    m_highSurrogate = 0;
    const wxULongLong size = wxFileName::GetSize(path);
    m_size = size == wxInvalidSize ? 0 : size.GetValue();
    // The whole file and the one byte that tells its end, when that fits in a block.
    m_blockSize = static_cast<size_t>(std::clamp<uint64_t>(m_size + 1, MinBlockSize, BlockSize));
    m_buffer.assign(m_blockSize, '\0');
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
        got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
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
        if (m_skipLineFeed) {
            if (m_begin == m_end && !m_eof) {
                if (!Fill())
                    return false;
                continue;
            }
            if (m_begin < m_end && m_buffer[m_begin] == '\n') {
                ++m_begin;
                if (m_encoding == Encoding::UTF8)
                    ++m_rawConsumed;
            }
            m_skipLineFeed = false;
        }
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
        size_t consumed = static_cast<size_t>(lineEnd - first);
        m_lineEnded = lineEnd < last;
        if (lineEnd < last) {
            ++consumed;
            if (*lineEnd == '\r') {
                if (lineEnd + 1 < last) {
                    if (lineEnd[1] == '\n')
                        ++consumed;
                } else {
                    m_skipLineFeed = true;
                }
            }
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
