/*
 * Holds a UTF-8 text in a fixed byte array. A short text sits inline after a tag byte whose low
 * bit is set and whose upper bits hold the length. A longer text lives in a heap block of a 4-byte
 * length followed by the bytes, and the block's pointer fills the array. All-zero bytes, with no
 * block, stand for the empty text.
 */
#include "CompactText.h"

#include "TextDecoding.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// The pointer is stored least significant byte first whatever the host's byte order, so
// byte 0 always holds its lowest bit, the inline tag.
void StorePointer(unsigned char* bytes, const char* pointer)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    for (size_t i = 0; i < sizeof(uintptr_t); ++i) {
        bytes[i] = static_cast<unsigned char>(value & 0xFFu);
        value >>= 8;
    }
}

const size_t LengthBytes = sizeof(uint32_t);

} // namespace

// Reads the pointer back least significant byte first, the reverse of StorePointer.
char* CompactText::HeapBlock() const noexcept
{
    uintptr_t value = 0;
    for (size_t i = sizeof(uintptr_t); i-- > 0;)
        value = (value << 8) | m_bytes[i];
    return reinterpret_cast<char*>(value);
}

void CompactText::Release() noexcept
{
    // An inline text owns no memory; a heap text frees its block, and the zeroed bytes then read
    // as the empty text.
    if (!IsInline())
        delete[] HeapBlock();
    std::memset(m_bytes, 0, sizeof m_bytes);
}

CompactText::CompactText(CompactText&& other) noexcept
{
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    // The source is zeroed so it no longer names the block, which this object now owns alone.
    std::memset(other.m_bytes, 0, sizeof other.m_bytes);
}

CompactText& CompactText::operator=(const CompactText& other)
{
    if (this != &other)
        Assign(other.View());
    return *this;
}

CompactText& CompactText::operator=(CompactText&& other) noexcept
{
    if (this != &other) {
        Release();
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memset(other.m_bytes, 0, sizeof other.m_bytes);
    }
    return *this;
}

void CompactText::Assign(std::string_view utf8)
{
    // The source may lie inside this text (Assign(View())), so build the new value first.
    unsigned char fresh[8] = {};
    // A longer text would not fit the block's 4-byte length, so it is refused as a failed
    // allocation.
    if (utf8.size() > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    // An empty text takes neither branch and leaves fresh all zero.
    if (utf8.size() > 0 && utf8.size() <= InlineCapacity) {
        // The tag holds the length shifted up with the low bit set: 3 bytes give 7.
        fresh[0] = static_cast<unsigned char>((utf8.size() << 1) | 1u);
        std::memcpy(fresh + 1, utf8.data(), utf8.size());
    } else if (utf8.size() > InlineCapacity) {
        char* block = new char[LengthBytes + utf8.size()];
        const uint32_t length = static_cast<uint32_t>(utf8.size());
        // The length is stored in host byte order, and size() and View() read it back the same
        // way.
        std::memcpy(block, &length, LengthBytes);
        std::memcpy(block + LengthBytes, utf8.data(), utf8.size());
        StorePointer(fresh, block);
    }
    // The old value is released only after the source has been copied.
    Release();
    std::memcpy(m_bytes, fresh, sizeof m_bytes);
}

void CompactText::Assign(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    Assign(std::string_view(utf8.data(), utf8.length()));
}

void CompactText::Append(std::string_view utf8)
{
    if (utf8.empty())
        return;
    // The joined text is stored whole through Assign, which chooses inline or heap storage for the
    // new length.
    std::string joined;
    joined.reserve(size() + utf8.size());
    joined.append(View());
    joined.append(utf8);
    Assign(joined);
}

void CompactText::clear() noexcept
{
    Release();
}

size_t CompactText::size() const noexcept
{
    if (IsInline())
        return m_bytes[0] >> 1;
    const char* block = HeapBlock();
    if (!block)
        return 0;
    uint32_t length;
    std::memcpy(&length, block, LengthBytes);
    return length;
}

std::string_view CompactText::View() const noexcept
{
    if (IsInline())
        return std::string_view(reinterpret_cast<const char*>(m_bytes + 1), m_bytes[0] >> 1);
    const char* block = HeapBlock();
    if (!block)
        return {};
    uint32_t length;
    std::memcpy(&length, block, LengthBytes);
    return std::string_view(block + LengthBytes, length);
}

wxString CompactText::ToWx() const
{
    const std::string_view text = View();
    return TextDecoding::Decode(text.data(), text.size());
}
