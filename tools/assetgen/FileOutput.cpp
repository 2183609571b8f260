/*
 * Saves a buffer by filling a neighbouring .tmp file and renaming it only after the stream has
 * reported success. On a reported failure the temporary is removed and an exception is thrown.
 */
#include "FileOutput.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace assetgen {

void WriteFileAtomically(const std::filesystem::path& target, const Bytes& bytes) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check below also catches errors that
        // appear only then.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        // The error_code overload keeps a failed cleanup from replacing the exception thrown next.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot replace " + target.string());
    }
}

void WriteFileIfMissing(const std::filesystem::path& target, const Bytes& bytes) {
    if (!std::filesystem::exists(target)) WriteFileAtomically(target, bytes);
}

}  // namespace assetgen
