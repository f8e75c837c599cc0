// A text member of a register record, held as UTF-8 in the space of one pointer: up to 7
// bytes inside the object itself, longer texts in one heap block of their exact length.
// The register has millions of rows with some thirty mostly short texts each, so a
// general string (32 to 48 bytes before any text) would triple a record's size.
// A value type: copies are deep, moves steal. One object belongs to one thread at a time.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class CompactText {
public:
    CompactText() noexcept = default;
    CompactText(std::string_view utf8) { Assign(utf8); }
    CompactText(const char* utf8) { Assign(std::string_view(utf8)); }
    CompactText(const std::string& utf8) { Assign(std::string_view(utf8)); }
    explicit CompactText(const wxString& text) { Assign(text); }
    CompactText(const CompactText& other) { Assign(other.View()); }
    CompactText(CompactText&& other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memset(other.m_bytes, 0, sizeof other.m_bytes);
    }
    CompactText& operator=(const CompactText& other);
    CompactText& operator=(CompactText&& other) noexcept
    {
        if (this != &other) {
            Release();
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
            std::memset(other.m_bytes, 0, sizeof other.m_bytes);
        }
        return *this;
    }
    CompactText& operator=(std::string_view utf8)
    {
        Assign(utf8);
        return *this;
    }
    CompactText& operator=(const char* utf8)
    {
        Assign(std::string_view(utf8));
        return *this;
    }
    CompactText& operator=(const std::string& utf8)
    {
        Assign(std::string_view(utf8));
        return *this;
    }
    CompactText& operator=(const wxString& text)
    {
        Assign(text);
        return *this;
    }
    ~CompactText() { Release(); }

    // Replaces the text with these UTF-8 bytes.
    void Assign(std::string_view utf8);
    void Assign(const std::string& utf8) { Assign(std::string_view(utf8)); }
    void Assign(const char* utf8) { Assign(std::string_view(utf8)); }
    void Assign(const wxString& text);
    // Appends UTF-8 bytes.
    void Append(std::string_view utf8);
    void clear() noexcept { Release(); }

    bool empty() const noexcept { return size() == 0; }
    size_t size() const noexcept { return View().size(); }
    // The UTF-8 bytes; valid until the text is next changed or destroyed.
    std::string_view View() const noexcept
    {
        if (IsInline())
            return std::string_view(reinterpret_cast<const char*>(m_bytes + 1), m_bytes[0] >> 1);
        const char* block = HeapBlock();
        if (!block)
            return {};
        uint32_t length;
        std::memcpy(&length, block, sizeof length);
        return std::string_view(block + sizeof length, length);
    }
    std::string ToStd() const { return std::string(View()); }
    // The text as a toolkit string (bytes that are not UTF-8 are taken as Windows-1252).
    wxString ToWx() const;

    friend bool operator==(const CompactText& a, const CompactText& b) { return a.View() == b.View(); }
    friend bool operator!=(const CompactText& a, const CompactText& b) { return a.View() != b.View(); }
    friend bool operator==(const CompactText& a, std::string_view b) { return a.View() == b; }
    friend bool operator!=(const CompactText& a, std::string_view b) { return a.View() != b; }
    friend bool operator==(const CompactText& a, const char* b) { return a.View() == std::string_view(b); }
    friend bool operator!=(const CompactText& a, const char* b) { return a.View() != std::string_view(b); }

private:
    // Byte 0 with its lowest bit set marks an inline text: length = byte 0 >> 1 (1 to 7),
    // bytes 1 to 7 the text. Otherwise the bytes hold a pointer (heap blocks are at least
    // 2-aligned, so its lowest bit is clear) to a block of a 32-bit length and the bytes;
    // a null pointer is the empty text.
    static constexpr size_t InlineCapacity = 7;

    bool IsInline() const noexcept { return (m_bytes[0] & 1u) != 0; }
    // The pointer is kept least significant byte first whatever the host's byte order,
    // so byte 0 always holds its lowest bit, the inline tag.
    char* HeapBlock() const noexcept
    {
        uintptr_t value = 0;
        for (size_t i = sizeof(uintptr_t); i-- > 0;)
            value = (value << 8) | m_bytes[i];
        return reinterpret_cast<char*>(value);
    }
    void Release() noexcept
    {
        if (!IsInline())
            delete[] HeapBlock();
        std::memset(m_bytes, 0, sizeof m_bytes);
    }

    alignas(void*) unsigned char m_bytes[8] = {};
};

static_assert(sizeof(CompactText) == 8, "a record text takes the room of one pointer");
