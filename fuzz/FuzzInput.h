#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The fuzzer's bytes as a few option bytes followed by a text. The text is UTF-8 or, when the
// first option byte is odd, raw UTF-16 code units, so lone surrogates and NULs are reached too.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(data), m_size(size)
    {
    }

    uint8_t option()
    {
        if (m_pos >= m_size)
            return 0;
        return m_data[m_pos++];
    }

    QString text(bool utf16)
    {
        const auto *rest = reinterpret_cast<const char *>(m_data + m_pos);
        const size_t length = m_size - m_pos;
        if (!utf16)
            return QString::fromUtf8(rest, qsizetype(length));
        QString result;
        for (size_t i = 0; i + 1 < length; i += 2)
            result.append(QChar(char16_t(uint8_t(rest[i]) | (uint8_t(rest[i + 1]) << 8))));
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A broken invariant: report it and stop, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);  \
            std::abort();                                                                           \
        }                                                                                           \
    } while (false)
