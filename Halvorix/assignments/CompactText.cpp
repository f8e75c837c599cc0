/*
 * Holds UTF-8 text in a fixed byte array. A short text lies inline after a first byte that holds
 * its length shifted left with the low bit set. A longer text goes in a heap block of a 32-bit
 * length and then the bytes, and the block's address is stored a byte at a time. Append rebuilds
 * the value through Assign, and ToWx decodes the view.
 */
#include "assignments/CompactText.h"

#include "base/TextDecoding.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

// The counterpart of HeapBlock.
void StorePointer(unsigned char* bytes, const char* pointer)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    // The address is written lowest byte first, one byte per step.
    for (size_t i = 0; i < sizeof(uintptr_t); ++i) {
        bytes[i] = static_cast<unsigned char>(value & 0xFFu);
        value >>= 8;
    }
}

const size_t LengthBytes = sizeof(uint32_t);

} // namespace

CompactText& CompactText::operator=(const CompactText& other)
{
    if (this != &other)
        Assign(other.View());
    return *this;
}

void CompactText::Assign(std::string_view utf8)
{
    // The source may lie inside this text (Assign(View())), so build the new value first.
    unsigned char fresh[8] = {};
    // The heap block keeps the length in 32 bits, so a longer text throws.
    if (utf8.size() > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    if (utf8.size() > 0 && utf8.size() <= InlineCapacity) {
        // For example, 3 bytes give a first byte of 7, and an empty text leaves every byte zero.
        fresh[0] = static_cast<unsigned char>((utf8.size() << 1) | 1u);
        std::memcpy(fresh + 1, utf8.data(), utf8.size());
    } else if (utf8.size() > InlineCapacity) {
        char* block = new char[LengthBytes + utf8.size()];
        const uint32_t length = static_cast<uint32_t>(utf8.size());
        std::memcpy(block, &length, LengthBytes);
        std::memcpy(block + LengthBytes, utf8.data(), utf8.size());
        StorePointer(fresh, block);
    }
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
    // The text is joined in a string of its own first, since Assign releases the current value.
    std::string joined;
    joined.reserve(size() + utf8.size());
    joined.append(View());
    joined.append(utf8);
    Assign(joined);
}

wxString CompactText::ToWx() const
{
    const std::string_view text = View();
    return TextDecoding::Decode(text.data(), text.size());
}
