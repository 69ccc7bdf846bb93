/*
 * Writes the bytes to a temporary file, rewinds it for the reader, and closes it on destruction,
 * which also deletes it.
 */
#include "support/ByteFile.h"

ByteFile::ByteFile(const std::vector<std::uint8_t>& bytes) : m_file(std::tmpfile())
{
    if (m_file == nullptr)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    std::rewind(m_file);
}

ByteFile::ByteFile(const std::string& text) : ByteFile(std::vector<std::uint8_t>(text.begin(), text.end())) {}

ByteFile::~ByteFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}
