#include "base/TextFileWriter.h"

#include <wx/crt.h>

#include <cerrno>

namespace {

void AppendTranslated(std::string& out, std::string_view utf8, TextFileWriter::LineEnds ends)
{
    if (ends == TextFileWriter::LineEnds::LF) {
        out.append(utf8.data(), utf8.size());
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t lineFeed = utf8.find('\n', start);
        if (lineFeed == std::string_view::npos) {
            out.append(utf8.data() + start, utf8.size() - start);
            return;
        }
        out.append(utf8.data() + start, lineFeed - start);
        out += "\r\n";
        start = lineFeed + 1;
    }
}

} // namespace

TextFileWriter::~TextFileWriter()
{
    // A created file is removed by the part file's own destructor, which reports nothing.
    if (m_append && m_file)
        std::fclose(m_file);
}

bool TextFileWriter::Open(const wxString& path, Mode mode, bool bom, LineEnds ends)
{
    // A file still open was never closed by its writer: it is no finished file.
    Discard();
    m_failed = false;
    m_closedOk = false;
    m_ends = ends;
    m_append = mode == Mode::Append;
    m_appendError = 0;
    // Binary mode on every platform: line ends are translated here, explicitly.
    if (m_append) {
        errno = 0;
        m_file = wxFopen(path, "ab");
        if (!m_file)
            m_appendError = errno;
    } else if (m_part.Open(path)) {
        m_file = m_part.File();
    }
    if (!m_file) {
        m_failed = true;
        return false;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
    if (bom)
        WriteRaw("\xEF\xBB\xBF");
    return IsOk();
}

bool TextFileWriter::WriteRaw(std::string_view bytes)
{
    if (!m_file || m_failed)
        return false;
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        Failed(errno);
    return !m_failed;
}

bool TextFileWriter::WriteUTF8(std::string_view utf8)
{
    if (m_ends == LineEnds::LF)
        return WriteRaw(utf8);
    // Translated into one block and written at once: a write per line costs more than the
    // copy when a writer hands over megabytes of short lines.
    m_translated.clear();
    AppendTranslated(m_translated, utf8, m_ends);
    return WriteRaw(m_translated);
}

std::string TextFileWriter::Translated(std::string_view utf8) const
{
    std::string translated;
    AppendTranslated(translated, utf8, m_ends);
    return translated;
}

bool TextFileWriter::Write(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (!text.empty() && utf8.length() == 0) {
        // The text could not be converted (a lone surrogate): never write a silent gap.
        m_failed = true;
        return false;
    }
    return WriteUTF8(std::string_view(utf8.data(), utf8.length()));
}

bool TextFileWriter::Close()
{
    if (!m_file)
        return m_closedOk;
    bool ok = !m_failed;
    if (m_append) {
        errno = 0;
        if (std::fflush(m_file) != 0 || std::ferror(m_file))
            Failed(errno);
        errno = 0;
        if (std::fclose(m_file) != 0)
            Failed(errno);
        ok = !m_failed;
    } else if (ok) {
        ok = m_part.Commit();
    } else {
        m_part.Discard();
    }
    m_file = nullptr;
    m_failed = !ok;
    m_closedOk = ok;
    return ok;
}

bool TextFileWriter::Discard()
{
    m_closedOk = false;
    if (!m_file)
        return true;
    std::FILE* file = m_file;
    m_file = nullptr;
    m_failed = true;
    if (m_append) {
        std::fclose(file);
        return true;
    }
    return m_part.Discard();
}

void TextFileWriter::Failed(int error)
{
    if (m_append) {
        if (!m_failed)
            m_appendError = error;
    } else {
        m_part.WriteFailed(error);
    }
    m_failed = true;
}

wxString TextFileWriter::ReportLines() const
{
    return m_append ? PartFile::CauseLine(m_appendError) : m_part.ReportLines();
}

bool TextFileWriter::WriteFile(const wxString& path, const wxString& text, bool bom, LineEnds ends)
{
    TextFileWriter writer;
    if (!writer.Open(path, Mode::Create, bom, ends))
        return false;
    writer.Write(text);
    return writer.Close();
}
