#include "base/TextFileWriter.h"

#include <wx/crt.h>
#include <wx/filefn.h>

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
    Close();
}

bool TextFileWriter::Open(const wxString& path, Mode mode, bool bom, LineEnds ends)
{
    Close();
    m_failed = false;
    m_closedOk = false;
    m_ends = ends;
    m_path = path;
    // Binary mode on every platform: line ends are translated here, explicitly.
    m_file = wxFopen(path, mode == Mode::Append ? "ab" : "wb");
    if (!m_file) {
        // Nothing of this writer's is there for Discard to remove.
        m_path.clear();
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
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        m_failed = true;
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
    if (std::fflush(m_file) != 0 || std::ferror(m_file))
        ok = false;
    if (std::fclose(m_file) != 0)
        ok = false;
    m_file = nullptr;
    m_failed = !ok;
    m_closedOk = ok;
    return ok;
}

bool TextFileWriter::Discard()
{
    Close();
    m_closedOk = false;
    // Only a file of data: a pipe or a device written to (/dev/null) is not the writer's to
    // remove.
    if (m_path.empty() || !wxFileExists(m_path))
        return true;
    return wxRemoveFile(m_path);
}

bool TextFileWriter::WriteFile(const wxString& path, const wxString& text, bool bom, LineEnds ends)
{
    TextFileWriter writer;
    if (!writer.Open(path, Mode::Create, bom, ends))
        return false;
    writer.Write(text);
    return writer.Close();
}
