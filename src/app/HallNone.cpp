// The page sends its games itself (through the exports) and has no command line to submit
// from or print the table with: its program links no HTTP client.

#include "app/CommandLine.h"
#include "app/HallLink.h"
#include "app/SubmitCommand.h"
#include "app/TopCommand.h"

namespace orvanta {

std::unique_ptr<HallLink> ConnectHall(const std::string&, const std::string&, const Game&) { return nullptr; }

int SubmitRecording(const Options&) { return ReportFailure("--submit needs the desktop game"); }

int PrintTop(const Options&) { return ReportFailure("--top needs the desktop game"); }

}  // namespace orvanta
