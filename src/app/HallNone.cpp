// The page sends its games itself (through the exports) and has no command line to submit
// from: its program links no HTTP client.

#include "app/CommandLine.h"
#include "app/HallLink.h"
#include "app/SubmitCommand.h"

namespace orvanta {

std::unique_ptr<HallLink> ConnectHall(const std::string&, const std::string&, const Game&) { return nullptr; }

int SubmitRecording(const Options&) { return ReportFailure("--submit needs the desktop game"); }

}  // namespace orvanta
