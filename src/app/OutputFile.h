#pragma once
// A file the run writes as it goes: the state file, a recording, a screenshot. The first
// failure is kept with the system's reason, so that the run can end with one line saying why;
// whatever was written before it stays.

#include <string>
#include <string_view>

namespace orvanta {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or empties the file. A pipe with no reader is refused rather than waited for.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Buffered; false once anything has failed.
    bool Write(std::string_view bytes);
    bool Flush();
    bool Close();

    bool Failed() const { return !why_.empty(); }
    const std::string& Path() const { return path_; }
    const std::string& Why() const { return why_; }

    // Writes a whole file at once; why says what went wrong.
    static bool WriteWhole(const std::string& path, std::string_view bytes, std::string& why);

private:
    bool Fail(int error);

    int fd_ = -1;
    std::string path_, buffer_, why_;
};

}  // namespace orvanta
