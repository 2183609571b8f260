#pragma once
// orvanta --top [--since 24h|7d] [--count N]: prints the table of the hall set in the settings
// (rank, name, score, level, id), for a player without the page. Exit code 0 printed, 1 the
// hall refused the ask, 2 for an error (one line on stderr).

namespace orvanta {

struct Options;

int PrintTop(const Options& options);

}  // namespace orvanta
